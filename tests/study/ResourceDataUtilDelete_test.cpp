/*
 * Builds a book with two unpacked modules, download marks, working takes and best scores, then
 * checks the two deletions that act on one module. One empties the module's folder and removes its
 * download marks, the other empties its best recordings folder, the working takes and the module's
 * scores for that book. Each test first makes calls that are refused and checks that the state is
 * unchanged, then makes the accepted call and compares what is gone with what stays. Each deletion
 * has to leave the records of the other alone.
 */
#include "study/ResourceDataUtilDelete.h"

#include <filesystem>

#include "library/BookPackageInstaller.h"
#include "library/ModelBookRecordOfDownloadUnit.h"
#include "library/Resource_RecordOfKindsDownload.h"
#include "library/UtilBooksOnLocal.h"
#include "platform/core/FileIo.h"
#include "tests/support/packages/ModuleDownloadTest.h"
#include "voice/ModelScore.h"
#include "voice/RecordingFolders.h"

namespace parlivo::testing {
namespace {

namespace fs = std::filesystem;
using Names = std::vector<std::string>;

// The book 7A1 with its modules "MODULE 2" and "WORD" (recorded) unpacked and marked present,
// working takes of several books, and best scores of two modules in each of two books.
class ResourceDataUtilDeleteTest : public ModuleDownloadTest {
  protected:
    void SetUp() override {
        ModuleDownloadTest::SetUp();
        installBook();
        for (const auto& name : {"MODULE 2", kRecordedModule.c_str()}) {
            // Both packages pass through the same m.zip, so each has to be unpacked before the
            // next one is written over it.
            const std::string zip = Resource_RecordOfKindsDownload::bookCacheLocalLocation() + "m.zip";
            fileio::writeFileAtomically(zip, moduleZip(name), 0644);
            ASSERT_TRUE(BookPackageInstaller::unpackModule(zip, folderOf(kCode)));
            UtilBooksOnLocal::insertBookOnLocalRecordWithId_moduleName_downloadTime(kBookId, name, 1.0);
        }
        fs::create_directories(working());
        fileio::writeFileAtomically(working() + "/take-a.wav", "a", 0644);
        fileio::writeFileAtomically(working() + "/take-b.wav", "b", 0644);
        // The second book has the same module names, so a deletion that matched scores by module
        // name alone would also take "8B2 WORD" and be noticed.
        for (const auto& book : {kCode, std::string("8B2")}) {
            for (const auto& module : {"MODULE 2", kRecordedModule.c_str()}) {
                ModelScore score;
                score.setBid(book);
                score.setModuleName(module);
                score.setBestScore(80);
                ASSERT_TRUE(score.insert());
            }
        }
    }
    static std::string working() { return recordingfolders::workingRecordingsFolder(); }
    static ModelBookDownloadEnableModuleUnit unit(const std::string& name) {
        ModelBookDownloadEnableModuleUnit model;
        model.setName(name);
        return model;
    }
    static Names scores() {
        Names found;
        for (const auto& score : ModelScore::all()) {
            found.push_back(score->bid() + " " + score->moduleName());
        }
        return found;
    }
    // A module marked twice is listed twice, which lets the tests see whether one mark or both
    // were removed.
    static Names marks() {
        Names found;
        for (const auto& mark : ModelBookRecordOfDownloadUnit::all()) {
            found.push_back(mark->moduleName());
        }
        return found;
    }
};

TEST_F(ResourceDataUtilDeleteTest, ModuleFilesGoWithEveryMarkOfTheModule) {
    const auto before = bookFiles();
    // Never unpacked, or a code that is no folder name: nothing changes.
    EXPECT_FALSE(ResourceDataUtilDelete::deleteModuleUnitWithBookId_withEid_unitModel(
        kBookId, kCode, unit("MODULE 1 - Unit 1")));
    // The module is unpacked and marked here, so the refusal comes from the book code alone.
    EXPECT_FALSE(
        ResourceDataUtilDelete::deleteModuleUnitWithBookId_withEid_unitModel(kBookId, "..", unit("WORD")));
    EXPECT_EQ(bookFiles(), before);
    EXPECT_EQ(marks(), (Names{"MODULE 2", "WORD"}));

    // A second mark of the same module, as two finished downloads leave.
    UtilBooksOnLocal::insertBookOnLocalRecordWithId_moduleName_downloadTime(kBookId, "WORD", 2.0);
    // The marks go from "MODULE 2", "WORD", "WORD" to just "MODULE 2" in one call.
    EXPECT_TRUE(
        ResourceDataUtilDelete::deleteModuleUnitWithBookId_withEid_unitModel(kBookId, kCode, unit("WORD")));
    EXPECT_TRUE(fs::is_directory(moduleFolderOf("WORD")));
    EXPECT_TRUE(fs::is_empty(moduleFolderOf("WORD")));
    EXPECT_FALSE(fs::is_empty(moduleFolderOf("MODULE 2")));
    EXPECT_TRUE(exists(folderOf(kCode) + "/book.xml"));
    EXPECT_EQ(marks(), (Names{"MODULE 2"}));
    EXPECT_EQ(scores().size(), 4u);  // best scores are the other operation's
}

TEST_F(ResourceDataUtilDeleteTest, RecordingsGoOnlyWhenTheModuleHasBestRecordings) {
    // "MODULE 2" has no "yypc": nothing goes, not even the working takes.
    EXPECT_FALSE(ResourceDataUtilDelete::deleteYypcWithBookCode_unitModel(kCode, unit("MODULE 2")));
    EXPECT_FALSE(ResourceDataUtilDelete::deleteYypcWithBookCode_unitModel("a/b", unit("WORD")));
    EXPECT_FALSE(fs::is_empty(working()));
    EXPECT_EQ(scores().size(), 4u);

    EXPECT_TRUE(ResourceDataUtilDelete::deleteYypcWithBookCode_unitModel(kCode, unit("WORD")));
    EXPECT_TRUE(fs::is_empty(working()));
    // The folder itself stays: is_empty throws for a path that does not exist, so this also fails
    // if the folder was removed.
    EXPECT_TRUE(fs::is_empty(*recordingfolders::bestRecordingsFolder(kCode, "WORD")));
    // Of the four scores only "7A1 WORD" matches both book and module.
    EXPECT_EQ(scores(), (Names{"7A1 MODULE 2", "8B2 MODULE 2", "8B2 WORD"}));
    EXPECT_EQ(marks(), (Names{"MODULE 2", "WORD"}));

    // An empty "yypc" still clears the working takes and the module's scores.
    fileio::writeFileAtomically(working() + "/take-c.wav", "c", 0644);
    ModelScore again;
    again.setBid(kCode);
    again.setModuleName("WORD");
    // Puts the fourth score back, so that the list below shows a second removal and not the result
    // of the first.
    ASSERT_TRUE(again.insert());
    EXPECT_TRUE(ResourceDataUtilDelete::deleteYypcWithBookCode_unitModel(kCode, unit("WORD")));
    EXPECT_TRUE(fs::is_empty(working()));
    EXPECT_EQ(scores(), (Names{"7A1 MODULE 2", "8B2 MODULE 2", "8B2 WORD"}));
}

}  // namespace
}  // namespace parlivo::testing
