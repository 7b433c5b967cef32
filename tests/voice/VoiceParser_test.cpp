// A voice item's roles, sentences and texts read from book packages built on disk, and the
// paths of its files and recordings.
#include "voice/data/VoiceParser.h"

#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "fixtures/BookPackageBuilder.h"
#include "platform/core/Sandbox.h"
#include "tests/support/SandboxTest.h"
#include "voice/RecordingFolders.h"
#include "voice/data/ModelVoiceCell.h"
#include "voice/data/VoiceActionNames.h"

namespace parlivo {
namespace {

namespace fs = std::filesystem;
using testing::Menu;
using testing::VoiceData;

// What a row shows: its role's index and name, and its text.
struct VoiceRow {
    // Kept even when it points at no role in the list: the expected rows hold ids 1 and -1 with an
    // empty name for a list of one role.
    std::int32_t roleId;
    std::string roleName;
    std::string text;
    // Compares all three fields, so a whole vector of rows can be checked at once, order included.
    bool operator==(const VoiceRow&) const = default;
};

// GoogleTest finds this through argument-dependent lookup, so it must stay in the same namespace
// as VoiceRow; without it a failed comparison would print raw bytes.
void PrintTo(const VoiceRow& row, std::ostream* out) {
    *out << "{" << row.roleId << ", \"" << row.roleName << "\", \"" << row.text << "\"}";
}

// The action and the book on disk have to name the same place: kUnit joins the "MODULE 1" and
// "Unit 1" that writeBook uses with " - ", and the action's file name is the folder in
// "m1u1_a1/voice.xml". Change one side alone and the parser looks in a folder that the builder did
// not fill.
class VoiceParserTest : public testing::SandboxTest {
  protected:
    static constexpr const char* kUnit = "MODULE 1 - Unit 1";
    static constexpr const char* kUnitFolder = "c3d39a8ace973d80";  // MD5String16 of kUnit

    // The default name is the mode with index 2, and that index is part of the key from which
    // recording file names are digested. The book code is passed on unchecked, so tests can hand
    // over codes that must be refused.
    static ModelContentMenuAction voiceAction(std::string bid, std::string name = "对话") {
        ModelContentMenuAction action;
        action.action = "RolePlay";
        action.name = std::move(name);
        action.bid = std::move(bid);
        action.moduleName = kUnit;
        action.fileName = "m1u1_a1";
        return action;
    }

    std::string caches() const { return Sandbox::current().cachesPath(); }

    // A book whose page 3 offers the voice item.
    static void writeBook(const std::string& bookCode, const VoiceData& voice) {
        testing::BookPackageBuilder book(bookCode);
        book.contentPages(3).module("MODULE 1", 1, 3).unit("Unit 1", 1, 3);
        book.page(3).menu(Menu("m301", 900, 80).voice("RolePlay", "对话", "m1u1_a1/voice.xml", voice));
        book.write();
    }

    // Every folder under the caches folder, relative to it.
    std::set<std::string> foldersInCaches() const {
        // Iterating a folder that does not exist throws, hence the check first; an untouched
        // sandbox then gives an empty set. Files are left out, so a test that expects no file has
        // to look for it separately.
        std::set<std::string> folders;
        if (fs::exists(caches())) {
            for (const auto& entry : fs::recursive_directory_iterator(caches())) {
                if (entry.is_directory()) {
                    folders.insert(fs::relative(entry.path(), caches()).string());
                }
            }
        }
        return folders;
    }
};

TEST_F(VoiceParserTest, BuiltVoicesReadAsRowsOfRolesAndTexts) {
    struct Case {
        const char* name;
        std::string bid;
        VoiceData voice;
        std::vector<std::string> roleNames;
        std::vector<VoiceRow> rows;
    };
    // The first argument of a sentence is a zero-based index into the roles in the order they were
    // added, so 1 is "Ms Zhou" and 0 is "Li Ming".
    const VoiceData dialogue = VoiceData()
                                   .role("Li Ming")
                                   .role("Ms Zhou")
                                   .sentence(1, "Good morning, Li Ming.")
                                   .sentence(0, "Good morning, Ms Zhou.")
                                   .sentence(1, "How are you?");
    const std::vector<VoiceRow> dialogueRows{{1, "Ms Zhou", "Good morning, Li Ming."},
                                             {0, "Li Ming", "Good morning, Ms Zhou."},
                                             {1, "Ms Zhou", "How are you?"}};
    // Used with three empty sentences, s1 to s3. The carriage return stays part of the first name,
    // so s1 finds no text. For s2 the later block replaces "first take" with "second take". "S3"
    // is not s3, as case counts, and within the s3 block the last text line wins over "draft",
    // giving "final". The block without a file line changes no row.
    const std::string joining =
        "[*file*]s1\r\n[*text*]ended by a carriage return\n[*end*]\n"
        "[*file*]s2\n[*text*]first take\n[*end*]\n"
        "[*text*]a block without a file line\n[*end*]\n"
        "[*file*]S3\n[*text*]another case\n[*end*]\n"
        "[*file*]s2\n[*text*]second take\n[*end*]\n"
        "[*file*]s3\n[*text*]draft\n[*note*]ignored\n[*text*]final\n[*end*]\n";
    // Damage to the two files has different effects. Without a readable Vmain.xml the rows and
    // role names remain and only the texts are empty; one byte that is not UTF-8 is enough to lose
    // the text. Without a usable data.xml there are neither roles nor rows.
    const std::vector<Case> cases{
        {"a dialogue", "V1", dialogue, {"Li Ming", "Ms Zhou"}, dialogueRows},
        {"one role and one sentence",
         "V1",
         VoiceData().role("Tony").sentence(0, "Hello!"),
         {"Tony"},
         {{0, "Tony", "Hello!"}}},
        {"no RoleId, no Name",
         "V1",
         VoiceData().roleWithoutName().role("Amy").sentenceWithoutRoleId("Hi.").sentence(1, "Hi!"),
         {"", "Amy"},
         {{0, "", "Hi."}, {1, "Amy", "Hi!"}}},
        {"roles outside the list",
         "V1",
         VoiceData().role("Amy").sentence(1, "Where?").sentence(-1, "Nowhere."),
         {"Amy"},
         {{1, "", "Where?"}, {-1, "", "Nowhere."}}},
        {"joining texts",
         "V1",
         VoiceData().role("A").sentence(0, "").sentence(0, "").sentence(0, "").vmain(joining),
         {"A"},
         {{0, "A", ""}, {0, "A", "second take"}, {0, "A", "final"}}},
        {"no Vmain.xml",
         "V1",
         VoiceData(dialogue).withoutVmain(),
         {"Li Ming", "Ms Zhou"},
         {{1, "Ms Zhou", ""}, {0, "Li Ming", ""}, {1, "Ms Zhou", ""}}},
        {"Vmain.xml not UTF-8",
         "V1",
         VoiceData().role("A").sentence(0, "").vmain("[*file*]s1\n[*text*]caf\xe9\n[*end*]\n"),
         {"A"},
         {{0, "A", ""}}},
        {"no data.xml", "V1", VoiceData(dialogue).withoutDataXml(), {}, {}},
        {"data.xml cut off", "V1", VoiceData(dialogue).dataXml("<Data><Session><RoleList>"), {}, {}},
        {"data.xml of another kind", "V1", VoiceData(dialogue).dataXml("<Voice><Session/></Voice>"), {}, {}},
        // A backslash would do on this disk, but it is not one plain folder name anywhere.
        {"a refused book code", "V\\1", dialogue, {}, {}},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        // The package is written for the refused code too, so its empty result cannot be put down
        // to a missing book.
        writeBook(test.bid, test.voice);
        const ModelVoice voice = VoiceParser::parseVoice(voiceAction(test.bid));

        std::vector<std::string> roleNames;
        for (const auto& role : voice.roleList) {
            roleNames.push_back(role.name);
            // Checks the path resolved from the role's relative image name, which proves that the
            // lookup reached the file the builder wrote.
            EXPECT_TRUE(fs::is_regular_file(role.imageFilePath)) << role.imageFile;
        }
        EXPECT_EQ(roleNames, test.roleNames);

        std::vector<VoiceRow> rows;
        // The cells join each sentence to its role's name and its text, in sentence order; the
        // voice alone does not show whether that join is right.
        for (const auto& cell : ModelVoiceCell::voiceCellsWithVoice(voice)) {
            EXPECT_FALSE(cell->isOpen);
            EXPECT_TRUE(fs::is_regular_file(cell->soundFilePath));
            rows.push_back({cell->roleId, cell->roleName, cell->text});
        }
        EXPECT_EQ(rows, test.rows);
        // Nearly all cases share the code "V1", so a package left behind could supply the very
        // file that the next case leaves out.
        fs::remove_all(caches() + "/books");
    }
}

TEST_F(VoiceParserTest, SessionTextsAndRelativePathsAreKeptAsWritten) {
    writeBook("V1", VoiceData().role("Li Ming").sentence(0, "Hello!"));
    const ModelVoice voice = VoiceParser::parseVoice(voiceAction("V1"));
    // The test sets none of these three texts; they are what the fixture writes by default.
    EXPECT_EQ(voice.paraContext, "Listen and read.");
    EXPECT_EQ(voice.validation, "none");
    EXPECT_EQ(voice.version, "1.0");
    // The sizes are asserted, not just expected, because indexing an empty list below would be
    // undefined.
    ASSERT_EQ(voice.roleList.size(), 1u);
    ASSERT_EQ(voice.sentenceList.size(), 1u);
    // The relative names keep their backslashes; only the full path further down is built from a
    // name with forward slashes.
    EXPECT_EQ(voice.roleList[0].imageFile, "images\\roles\\r1.png");
    EXPECT_EQ(voice.sentenceList[0].soundFile, "audio\\s1.mp3");
    EXPECT_EQ(voice.sentenceList[0].netFile, "net\\s1");
    // The avatar is looked up with forward slashes: MD5 of
    // "data/MODULE 1 - Unit 1/voice/m1u1_a1/images/roles/r1.png".
    EXPECT_EQ(voice.roleList[0].imageFilePath,
              caches() + "/books/V1/" + kUnitFolder + "/8e433aec3aa79fe6623c1e040aa8629b");
}

TEST_F(VoiceParserTest, RecordingPathsAreKnownDigestsInTheSharedFolders) {
    const auto action = voiceAction("V1");  // "对话", action index 2
    // Computing the voice files' paths makes nothing.
    EXPECT_EQ(VoiceParser::filePathWithAction_suffix(action, "data.xml"),
              caches() + "/books/V1/" + kUnitFolder + "/ddf6adeed57d8967b9377db259b303ca");
    // This has to come before the recording paths are asked for, since those calls do create
    // folders.
    EXPECT_EQ(foldersInCaches(), std::set<std::string>{});

    // MD5 of "m1u1_a1/2/3.pcm" and of "m1u1_a1/2/3".
    const auto raw = VoiceParser::recordFilePathWithAction_row(action, 3);
    EXPECT_EQ(raw, caches() + "/mscRecord/25726a68d1601f59bba7c67fc48d7d78");
    EXPECT_EQ(raw, recordingfolders::workingRecordingsFolder() + "/25726a68d1601f59bba7c67fc48d7d78");
    // Here the extension is added after hashing, while for the raw recording ".pcm" is part of the
    // hashed text. The two digests therefore differ for the same row.
    EXPECT_EQ(VoiceParser::bestScoreFileNameWithAction_row(action, 3),
              "22d38ac38cd6ce12667d80c3d86a5ed2.mp3");
    const auto best = VoiceParser::bestScoreFilePathWithAction_row(action, 3);
    EXPECT_EQ(best, caches() + "/books/V1/" + kUnitFolder + "/yypc/22d38ac38cd6ce12667d80c3d86a5ed2.mp3");
    // This folder already ends in a slash, unlike the working folder above, so the file name is
    // appended directly.
    EXPECT_EQ(best,
              *recordingfolders::bestRecordingsFolder("V1", kUnit) + "22d38ac38cd6ce12667d80c3d86a5ed2.mp3");

    // Only the two folders, with the parents of "yypc"; no file.
    const std::string unitFolder = std::string("books/V1/") + kUnitFolder;
    EXPECT_EQ(foldersInCaches(),
              (std::set<std::string>{"mscRecord", "books", "books/V1", unitFolder, unitFolder + "/yypc"}));
    EXPECT_FALSE(fs::exists(raw));
    EXPECT_FALSE(fs::exists(best));

    // A name outside the modes keys recordings of its own: MD5 of "m1u1_a1/-1/0.pcm".
    EXPECT_EQ(VoiceParser::recordFilePathWithAction_row(voiceAction("V1", "背诵"), 0),
              caches() + "/mscRecord/398513cf650644e0d550e6b76dac13a7");
}

// The index goes into the hashed recording names, as the 2 in "m1u1_a1/2/3.pcm" does. Reordering
// the modes would make existing recordings unreachable under their new names.
TEST_F(VoiceParserTest, ActionIndexFollowsTheFixedOrderOfModes) {
    EXPECT_EQ(voiceActionIndex("跟读"), 0);
    EXPECT_EQ(voiceActionIndex("自读"), 1);
    EXPECT_EQ(voiceActionIndex("对话"), 2);
    EXPECT_EQ(voiceActionIndex("背课文"), 3);
    // Matching is exact: another word, an empty name and a mode with a trailing space all give -1.
    for (const char* outside : {"背诵", "", "跟读 "}) {
        EXPECT_EQ(voiceActionIndex(outside), -1) << outside;
    }
}

TEST_F(VoiceParserTest, RefusedBookCodesGiveEmptyPathsAndCreateNoFolder) {
    // None of these is a single plain folder name: they are empty, point at the folder itself or
    // its parent, or contain a separator of either kind.
    for (const char* bid : {"", ".", "..", "a/b", "a\\b", "../../Documents"}) {
        SCOPED_TRACE(bid);
        const auto action = voiceAction(bid);
        EXPECT_EQ(VoiceParser::filePathWithAction_suffix(action, "data.xml"), "");
        EXPECT_EQ(VoiceParser::bestScoreFilePathWithAction_row(action, 0), "");
        EXPECT_TRUE(VoiceParser::parseVoice(action).sentenceList.empty());
    }
    EXPECT_EQ(foldersInCaches(), std::set<std::string>{});
    // The walk covers the whole home folder, because a code with ".." could lead out of the caches
    // folder, where the check above would not see the new folder.
    for (const auto& entry : fs::recursive_directory_iterator(home())) {
        EXPECT_NE(entry.path().filename(), "yypc") << entry.path();
    }
}

}  // namespace
}  // namespace parlivo
