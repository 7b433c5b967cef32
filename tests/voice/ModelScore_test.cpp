// The best score of a sentence row in each mode, its word scores and its recording, kept in the
// application database and the unit's "yypc" folder.
#include "voice/ModelScore.h"

#include <cmath>
#include <filesystem>
#include <limits>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "foundation/store/DBInit.h"
#include "foundation/store/DatabaseManager.h"
#include "platform/core/FileIo.h"
#include "platform/core/Sandbox.h"
#include "tests/support/SandboxTest.h"
#include "tests/support/speech/RawRecording.h"
#include "voice/data/VoiceActionNames.h"
#include "voice/data/VoiceParser.h"
#include "voice/result/EvalResult.h"

namespace parlivo {
namespace {

namespace fs = std::filesystem;
using WordScore = ModelScore::WordScore;

constexpr const char* kBook = "7A1";
constexpr const char* kOldWords = "[{\"total_score\": 4.5, \"content\": \"earlier\"}]";
constexpr const char* kOldTake = "the earlier best take";

// Words around the colour bounds: just under 3 is 59 (red), 4.01 is 80 (green). Silence and
// noise are kept with the words.
const float kJustUnderThree = std::nextafter(3.0F, 0.0F);
const std::vector<WordScore> kReadWords = {
    {"sil", 0}, {"Good", kJustUnderThree}, {"fil", 0.25F}, {"morning", 4.01F}, {"sil", 0}};

class ModelScoreTest : public testing::SandboxTest {
  protected:
    void SetUp() override {
        SandboxTest::SetUp();
        DBInit::dbInit();
    }

    static ModelContentMenuAction voiceAction(const std::string& mode, const std::string& bid = kBook) {
        ModelContentMenuAction action;
        action.action = "RolePlay";
        action.name = mode;
        action.bid = bid;
        action.moduleName = "MODULE 1 - Unit 1";
        action.fileName = "m1u1_a1";
        return action;
    }

    // A scored reading of two sentences: the first holds `words`, the second another word.
    static EvalResultReadSentence reading(float total, const std::vector<WordScore>& words = kReadWords) {
        EvalResultReadSentence result;
        result.total_score = total;
        EvalResultSentence first;
        first.words.emplace();
        for (const auto& word : words) {
            EvalResultWord scored;
            scored.content = word.content;
            scored.total_score = word.total_score;
            first.words->push_back(scored);
        }
        EvalResultSentence second;
        second.words.emplace(1);
        second.words->front().content = "again";
        result.sentences = {first, second};
        return result;
    }

    // The evaluator's recording of the row, as it leaves it for the conversion.
    static std::string record(const ModelContentMenuAction& action, std::int32_t row, double seconds) {
        const auto path = VoiceParser::recordFilePathWithAction_row(action, row);
        const auto bytes = testing::rawRecording(testing::readingSamples(seconds));
        fileio::writeFileAtomically(path, std::string(bytes.begin(), bytes.end()), 0644);
        return path;
    }

    // A kept row of the action with its best recording on disk.
    static void storeBest(const ModelContentMenuAction& action, std::int32_t row, std::int32_t score) {
        ModelScore stored;
        stored.setBid(action.bid);
        stored.setModuleName(action.moduleName);
        stored.setFileName(action.fileName);
        stored.setRowIndex(row);
        stored.setActionIndex(voiceActionIndex(action.name));
        stored.setBestScore(score);
        stored.setWordsJSON(kOldWords);
        stored.setFilePath(VoiceParser::bestScoreFileNameWithAction_row(action, row));
        ASSERT_TRUE(stored.insert());
        fileio::writeFileAtomically(VoiceParser::bestScoreFilePathWithAction_row(action, row), kOldTake,
                                    0644);
    }

    static std::vector<std::shared_ptr<ModelScore>> rowsOf(const ModelContentMenuAction& action,
                                                           std::int32_t row) {
        return ModelScore::selectByPropertyMaps({{"bid", action.bid},
                                                 {"moduleName", action.moduleName},
                                                 {"fileName", action.fileName},
                                                 {"rowIndex", row},
                                                 {"actionIndex", voiceActionIndex(action.name)}});
    }

    static std::optional<std::string> bestTake(const ModelContentMenuAction& action, std::int32_t row) {
        return fileio::readFile(VoiceParser::bestScoreFilePathWithAction_row(action, row));
    }

    static std::set<std::string> yypcFiles() {
        std::set<std::string> names;
        const auto folder = VoiceParser::bestScoreFilePathWithAction_row(voiceAction("跟读"), 0);
        for (const auto& entry : fs::directory_iterator(fs::path(folder).parent_path())) {
            names.insert(entry.path().filename().string());
        }
        return names;
    }

    // Refuses every insert and update of a best score from now on, as a full or failing disk would.
    static void refuseRowWrites() {
        const auto queue = DatabaseManager::sharedInstance()->getDBQueueWithClass(ModelScore::staticClass());
        ASSERT_NE(queue, nullptr);
        queue->inDatabase([](SqliteDatabase& db) {
            for (const char* change : {"INSERT", "UPDATE"}) {
                ASSERT_TRUE(db.executeUpdate(std::string("CREATE TRIGGER refuse") + change + " BEFORE " +
                                             change +
                                             " ON ModelScore BEGIN SELECT RAISE(ABORT, 'refused'); END"));
            }
        });
    }
};

TEST_F(ModelScoreTest, KeepingTheBestReadingOfARow) {
    enum class Take { Recorded, OnlyAnEarlierMp3 };
    struct Case {
        const char* name;
        std::optional<std::int32_t> stored;  // a "对话" row kept before, with its best take
        const char* mode;                    // of the reading
        const char* bid;
        float total;
        Take take;
        bool rejected;
        std::optional<std::int32_t> keptScore;  // of the reading's mode afterwards
        bool becomesBest;                       // its words, file name and take are this reading's
    };
    const float inf = std::numeric_limits<float>::infinity();
    const std::vector<Case> cases = {
        {"first reading", std::nullopt, "对话", kBook, 3.5F, Take::Recorded, false, 70, true},
        {"4.01 beats 80, kept as 80", 80, "对话", kBook, 4.01F, Take::Recorded, false, 80, true},
        {"equal", 80, "对话", kBook, 4.0F, Take::Recorded, false, 80, false},
        {"lower", 80, "对话", kBook, 3.0F, Take::Recorded, false, 80, false},
        {"自读 beside 对话", 80, "自读", kBook, 2.0F, Take::Recorded, false, 40, true},
        {"no new MP3, first reading", std::nullopt, "对话", kBook, 4.5F, Take::OnlyAnEarlierMp3, false,
         std::nullopt, false},
        {"no new MP3 over 80", 80, "对话", kBook, 4.5F, Take::OnlyAnEarlierMp3, false, 80, false},
        {"rejected", 80, "对话", kBook, 4.5F, Take::Recorded, true, 80, false},
        {"book code refused for paths", std::nullopt, "对话", "..", 4.5F, Take::Recorded, false, std::nullopt,
         false},
        {"a total past any score", std::nullopt, "对话", kBook, inf, Take::Recorded, false,
         std::numeric_limits<std::int32_t>::max(), true},
    };

    for (std::size_t index = 0; index < cases.size(); ++index) {
        const auto& c = cases[index];
        SCOPED_TRACE(c.name);
        // Each case reads its own sentence row.
        const auto row = static_cast<std::int32_t>(index);
        const auto dialogue = voiceAction("对话");
        const auto action = voiceAction(c.mode, c.bid);
        if (c.stored) {
            storeBest(dialogue, row, *c.stored);
        }
        const auto raw = VoiceParser::recordFilePathWithAction_row(action, row);
        const std::string earlierMp3 = "an MP3 of an earlier reading";
        if (c.take == Take::Recorded) {
            record(action, row, 1.0 + 0.25 * static_cast<double>(index));
        } else {
            fileio::writeFileAtomically(raw + ".mp3", earlierMp3, 0644);
        }
        auto result = reading(c.total);
        result.is_rejected = c.rejected;

        ModelScore::keepBestScoreOfResult_action_row(result, action, row);

        // The last reading is heard from its MP3 unless it was rejected.
        const auto lastMp3 = fileio::readFile(raw + ".mp3");
        if (c.take == Take::OnlyAnEarlierMp3) {
            EXPECT_EQ(lastMp3, earlierMp3);
        } else {
            EXPECT_EQ(fs::exists(raw), c.rejected);
            EXPECT_EQ(lastMp3.has_value(), !c.rejected);
        }

        const auto rows = rowsOf(action, row);
        ASSERT_EQ(rows.size(), c.keptScore ? 1U : 0U);
        if (c.becomesBest) {
            EXPECT_EQ(rows[0]->bestScore(), *c.keptScore);
            EXPECT_EQ(rows[0]->wordScores(), kReadWords);
            EXPECT_EQ(rows[0]->filePath(), VoiceParser::bestScoreFileNameWithAction_row(action, row));
            ASSERT_TRUE(lastMp3.has_value());
            EXPECT_EQ(bestTake(action, row), lastMp3);
        } else if (c.keptScore) {
            EXPECT_EQ(rows[0]->bestScore(), *c.keptScore);
            EXPECT_EQ(rows[0]->wordsJSON(), kOldWords);
            EXPECT_EQ(bestTake(action, row), kOldTake);
        } else if (std::string(c.bid) == kBook) {
            EXPECT_EQ(bestTake(action, row), std::nullopt);
        }
        // Another mode's row and take are its own.
        if (c.stored && std::string(c.mode) != "对话") {
            const auto dialogueRows = rowsOf(dialogue, row);
            ASSERT_EQ(dialogueRows.size(), 1U);
            EXPECT_EQ(dialogueRows[0]->bestScore(), *c.stored);
            EXPECT_EQ(dialogueRows[0]->wordsJSON(), kOldWords);
            EXPECT_EQ(bestTake(dialogue, row), kOldTake);
        }
    }
    // Nothing was made beside the books for the refused code ("books/../<unit folder>"), and no
    // staged copy is left.
    EXPECT_FALSE(fs::exists(Sandbox::current().cachesPath() + "/c3d39a8ace973d80"));
    for (const auto& name : yypcFiles()) {
        EXPECT_TRUE(name.ends_with(".mp3")) << name;
    }
}

TEST_F(ModelScoreTest, WordScoresAreWrittenPrettyPrintedAndReadBackUnchanged) {
    const auto action = voiceAction("跟读");
    record(action, 0, 1.0);
    const std::vector<WordScore> words = {{"sil", 0}, {"It's", 2.85F}, {"fine", kJustUnderThree}, {"sil", 0}};
    ModelScore::keepBestScoreOfResult_action_row(reading(3.5F, words), action, 0);
    const auto rows = rowsOf(action, 0);
    ASSERT_EQ(rows.size(), 1U);
    // One key a line, the score first, each score written as exactly the float it was.
    EXPECT_NE(rows[0]->wordsJSON().find(
                  "{\n    \"total_score\": 2.8499999046325684,\n    \"content\": \"It's\"\n  }"),
              std::string::npos)
        << rows[0]->wordsJSON();
    EXPECT_EQ(rows[0]->wordScores(), words);

    // A word score the JSON writer refuses leaves the words empty; the score is kept all the same.
    record(action, 1, 1.0);
    ModelScore::keepBestScoreOfResult_action_row(
        reading(3.5F, {{"fine", std::numeric_limits<float>::infinity()}}), action, 1);
    const auto refused = rowsOf(action, 1);
    ASSERT_EQ(refused.size(), 1U);
    EXPECT_EQ(refused[0]->wordsJSON(), "[]");
    EXPECT_EQ(refused[0]->bestScore(), 70);

    // Texts that are not a list of such words read as no words, so the list shows plain text.
    for (const char* stored :
         {"", "not JSON", "3", "{\"total_score\": 3, \"content\": \"a\"}",
          "[{\"total_score\": 3, \"content\": \"a\"}, 3]", "[{\"content\": \"a\"}]",
          "[{\"total_score\": \"3\", \"content\": \"a\"}]", "[{\"total_score\": 3, \"content\": 1}]"}) {
        ModelScore score;
        score.setWordsJSON(stored);
        EXPECT_TRUE(score.wordScores().empty()) << stored;
    }
}

TEST_F(ModelScoreTest, RowAndBestTakeChangeTogetherOrNotAtAll) {
    const auto action = voiceAction("对话");
    const auto rowValues = [&](std::int32_t row) {
        const auto rows = rowsOf(action, row);
        return rows.size() == 1 ? rows[0]->toDictionary() : Value(rows.size());
    };

    // The rename over the best take fails (something else is in its place): rows 0 (new) and 1
    // (kept at 80) take back what was written.
    storeBest(action, 1, 80);
    for (const std::int32_t row : {0, 1}) {
        const auto best = VoiceParser::bestScoreFilePathWithAction_row(action, row);
        fs::remove(best);
        fs::create_directories(best + "/inside");
    }
    const auto keptBefore = rowValues(1);
    for (const std::int32_t row : {0, 1}) {
        record(action, row, 1.0);
        ModelScore::keepBestScoreOfResult_action_row(reading(4.5F), action, row);
        EXPECT_TRUE(fs::exists(VoiceParser::recordFilePathWithAction_row(action, row) + ".mp3"));
    }
    EXPECT_EQ(rowValues(0), Value(0));
    EXPECT_EQ(rowValues(1), keptBefore);

    // The store refuses the row: rows 2 (new) and 3 (kept at 80) keep their takes.
    storeBest(action, 3, 80);
    const auto refusedBefore = rowValues(3);
    refuseRowWrites();
    for (const std::int32_t row : {2, 3}) {
        record(action, row, 1.0);
        ModelScore::keepBestScoreOfResult_action_row(reading(4.5F), action, row);
    }
    EXPECT_EQ(rowValues(2), Value(0));
    EXPECT_EQ(bestTake(action, 2), std::nullopt);
    EXPECT_EQ(rowValues(3), refusedBefore);
    EXPECT_EQ(bestTake(action, 3), kOldTake);

    // No staged copy is left behind.
    for (const auto& name : yypcFiles()) {
        EXPECT_TRUE(name.ends_with(".mp3")) << name;
    }
}

}  // namespace
}  // namespace parlivo
