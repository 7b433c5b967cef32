#include "voice/ModelScore.h"

#include <cmath>
#include <filesystem>
#include <limits>
#include <memory>

#include "foundation/store/DBInit.h"
#include "platform/core/JsonWriter.h"
#include "voice/data/VoiceActionNames.h"
#include "voice/data/VoiceParser.h"
#include "voice/result/EvalResult.h"

namespace parlivo {

namespace {

namespace fs = std::filesystem;

const DBInit::Table modelScoreTable(12, &ModelScore::staticClass);

// The score of a reading from its total × 20. The total comes from the evaluator's answer, so
// one past what a score can hold saturates rather than overflow.
std::int32_t scoreCutTowardZero(float score) {
    constexpr float kBound = 2147483648.0F;  // 2^31
    if (std::isnan(score)) {
        return 0;
    }
    if (score >= kBound) {
        return std::numeric_limits<std::int32_t>::max();
    }
    return score <= -kBound ? std::numeric_limits<std::int32_t>::min() : static_cast<std::int32_t>(score);
}

// The word scores of the reading's first sentence, pretty-printed. Each float is written widened
// to a double, whose shortest text reads back as that very float, so the best-score list colours
// a word as the row did: 2.9999998 stays 59, red, where a rounded text would read 3, blue 60.
// Words the writer refuses (a score that is not finite) are kept as an empty list.
std::string wordsJSONOfResult(const EvalResult& result) {
    Value words = Value::array();
    if (result.sentences && !result.sentences->empty() && result.sentences->front().words) {
        for (const auto& word : *result.sentences->front().words) {
            words.push_back(
                Value{{"total_score", static_cast<double>(word.total_score)}, {"content", word.content}});
        }
    }
    const Data bytes = JsonWriter::prettyPrintedData(words);
    return bytes.empty() ? std::string("[]") : std::string(bytes.begin(), bytes.end());
}

// Writes the best values into the kept row, in one statement, or inserts the row they start.
bool writeBestRow(const ModelScore* kept, const Value& identity, const Value& best) {
    if (kept != nullptr) {
        return ModelScore::updateByPropertyMaps_updatePropertyMaps({{"id", kept->id()}}, best);
    }
    Value values = identity;
    values.update(best);
    ModelScore fresh;
    return fresh.fillWithDictionary(values) && fresh.insert();
}

// Takes back what writeBestRow wrote, as well as the store lets it.
void undoBestRow(const ModelScore* kept, const Value& identity, const Value& best) {
    if (kept == nullptr) {
        for (const auto& added : ModelScore::selectByPropertyMaps(identity)) {
            added->delete_();
        }
        return;
    }
    for (const auto& entry : best.items()) {
        kept->updateByProperty_propertyValue(entry.key(), kept->valueForKey(entry.key()));
    }
}

}  // namespace

void ModelScore::keepBestScoreOfResult_action_row(const EvalResult& result,
                                                  const ModelContentMenuAction& action, std::int32_t row) {
    if (result.is_rejected) {
        return;
    }
    const float score = result.total_score * 20;
    const Value identity = {{"moduleName", action.moduleName},
                            {"fileName", action.fileName},
                            {"bid", action.bid},
                            {"rowIndex", row},
                            {"actionIndex", voiceActionIndex(action.name)}};
    const auto rows = selectByPropertyMaps(identity);
    const ModelScore* kept = rows.empty() ? nullptr : rows.front().get();
    // The cell replays the last reading from its MP3, whatever its score.
    const auto mp3 = VoiceParser::audio_PCMtoMP3(VoiceParser::recordFilePathWithAction_row(action, row));
    if ((kept != nullptr && !(static_cast<float>(kept->bestScore()) < score)) || mp3.empty()) {
        return;
    }
    const auto bestPath = VoiceParser::bestScoreFilePathWithAction_row(action, row);
    if (bestPath.empty()) {
        return;
    }
    const Value best = {{"bestScore", scoreCutTowardZero(score)},
                        {"wordsJSON", wordsJSONOfResult(result)},
                        {"filePath", VoiceParser::bestScoreFileNameWithAction_row(action, row)}};
    // The new recording waits beside the old one until the row holds its score; the rename then
    // replaces the old one in a single step.
    const auto staged = bestPath + ".part";
    std::error_code error;
    fs::copy_file(mp3, staged, fs::copy_options::overwrite_existing, error);
    if (!error && writeBestRow(kept, identity, best)) {
        fs::rename(staged, bestPath, error);
        if (!error) {
            return;
        }
        undoBestRow(kept, identity, best);
    }
    fs::remove(staged, error);
}

std::vector<ModelScore::WordScore> ModelScore::wordScores() const {
    const auto parsed = Value::parse(wordsJSON(), nullptr, false);
    if (!parsed.is_array()) {
        return {};
    }
    std::vector<WordScore> words;
    for (const auto& entry : parsed) {
        if (!entry.is_object() || !entry.contains("total_score") || !entry.contains("content") ||
            !entry.at("total_score").is_number() || !entry.at("content").is_string()) {
            return {};
        }
        words.push_back({entry.at("content").get<std::string>(),
                         static_cast<float>(entry.at("total_score").get<double>())});
    }
    return words;
}

}  // namespace parlivo
