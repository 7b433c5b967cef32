/*
 * Runs the static functions of EarlierDao against the download rows, the user rows and the books
 * folder, then compares what is left. Two helpers flatten each table into strings, so a single
 * comparison covers row count, order and fields. The first test is one continuous scenario in
 * which every step starts from the rows of the step before; the others seed their own rows to
 * check lookups, path building and removal. The signed-in user is shared state that the user-row
 * functions read, so switching it changes which rows they find or write.
 */
#include <filesystem>

#include "download/store/DaoOfDownloadUnitsWithoutDB_2.h"
#include "foundation/ConfigGlobal.h"
#include "library/UtilBooksOnLocal.h"
#include "platform/core/FileIo.h"
#include "platform/net/HttpClient.h"
#include "tests/support/packages/DownloadTest.h"

namespace parlivo::testing {
namespace {

namespace fs = std::filesystem;
using EarlierDao = DaoOfDownloadUnitsWithoutDB_2;
using Rows = std::vector<std::string>;

class EarlierModuleRecordsTest : public DownloadTest {
  protected:
    // "<code>_<module>=<state> <current>/<total> <address>" of every download row, in row order.
    static Rows downloadRows() {
        Rows lines;
        for (const auto& row : BookUnitDownloadRecord::all()) {
            lines.push_back(row->identityOfUnits() + "=" + std::to_string(row->downloadState()) + " " +
                            std::to_string(row->currentMeta()) + "/" + std::to_string(row->totalMeta()) +
                            " " + row->downloadStr());
        }
        return lines;
    }
    // "<user>:<code>_<module>=<state>" of every user row, in row order.
    static Rows userRows() {
        Rows lines;
        for (const auto& row : BookUnitRerocdOfUserDao::all()) {
            lines.push_back(std::to_string(row->userId()) + ":" + row->identityOfUnits() + "=" +
                            std::to_string(row->downloadState()));
        }
        return lines;
    }
};

// The expected lists grow from step to step, so a step cannot be moved, dropped or run alone
// without changing the lists after it.
TEST_F(EarlierModuleRecordsTest, DownloadRowsPerModuleAndUserRowsPerUser) {
    // User 0 stands for nobody signed in. The two lists are the whole contents of both tables
    // after the step, not just its change.
    struct Step {
        const char* name;
        std::int32_t user;
        std::function<void()> run;
        Rows downloads;
        Rows users;
    };
    const Step steps[] = {
        {"a download row starts with no bytes",
         0,
         [] {
             // The book id "b1" and the time 5 do not appear in the text built by downloadRows, so
             // these steps do not check them.
             EarlierDao::insertRecordOfDownloadBookUnit_bookCode_unit_stateDown_downloadUrl_time(
                 "b1", "7A1", "M 1", 1, "http://a", 5);
         },
         {"7A1_M 1=1 0/0 http://a"},
         {}},
        {"a second address is a second row",
         0,
         [] {
             // Code and module are the same as before and only the address differs, which is
             // enough to get a row of its own.
             EarlierDao::insertRecordOfDownloadBookUnit_bookCode_unit_stateDown_downloadUrl_time(
                 "b1", "7A1", "M 1", 1, "http://b", 6);
         },
         {"7A1_M 1=1 0/0 http://a", "7A1_M 1=1 0/0 http://b"},
         {}},
        {"states and bytes reach both",
         0,
         [] {
             // Neither update takes an address, so both rows of the module change: 1 0/0 becomes 4
             // 300/900 in each.
             EarlierDao::updateRecordOfBookUnitState_unit_stateDown("7A1", "M 1", 4);
             EarlierDao::updateRecordOfBookUnitState_unit_progress("7A1", "M 1", DownloadProgress{300, 900});
         },
         {"7A1_M 1=4 300/900 http://a", "7A1_M 1=4 300/900 http://b"},
         {}},
        {"the signed-out user's row",
         0,
         [] {
             // No user id is passed: the row goes to the current login user, which is 0 while
             // nobody is signed in.
             EarlierDao::insertRecordOfUserDownloadBookUnit_bookCode_unit_stateDown("b1", "7A1", "M 1", 2);
         },
         {"7A1_M 1=4 300/900 http://a", "7A1_M 1=4 300/900 http://b"},
         {"0:7A1_M 1=2"}},
        {"inserted again: one row, the new state",
         0,
         [] {
             // Same user, code and module as the row already there, so its state goes from 2 to 4
             // and no second row appears.
             EarlierDao::insertRecordOfUserDownloadBookUnit_bookCode_unit_stateDown("b1", "7A1", "M 1", 4);
         },
         {"7A1_M 1=4 300/900 http://a", "7A1_M 1=4 300/900 http://b"},
         {"0:7A1_M 1=4"}},
        {"another user's row, changed alone",
         9,
         [] {
             // User 9 has no row yet, so the insert adds one beside user 0's. The update to 5 then
             // reaches the new row alone, and user 0 stays at 4.
             EarlierDao::insertRecordOfUserDownloadBookUnit_bookCode_unit_stateDown("b1", "7A1", "M 1", 2);
             EarlierDao::updateRecordOfUserBookUnit_unit_stateDown("7A1", "M 1", 5);
         },
         {"7A1_M 1=4 300/900 http://a", "7A1_M 1=4 300/900 http://b"},
         {"0:7A1_M 1=4", "9:7A1_M 1=5"}},
        {"the login user's delete",
         9,
         [] { EarlierDao::deleteRecordOfUseBookUnit_unit("7A1", "M 1"); },
         {"7A1_M 1=4 300/900 http://a", "7A1_M 1=4 300/900 http://b"},
         {"0:7A1_M 1=4"}},
        {"the finished module's rows of every kind",
         9,
         [] {
             // Between them these two calls empty both tables. User 9's row is already gone, so
             // the row that disappears here is user 0's: finishing a module is not limited to the
             // login user, unlike the delete in the step before.
             EarlierDao::downLoadTheBookUnit_bookCode_unit("b1", "7A1", "M 1");
             EarlierDao::downLoadTheBook_bookCode_unit("b1", "7A1", "M 1");
         },
         {},
         {}},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.name);
        // The login is set before every step, because the user-row functions take it from the
        // shared configuration. Signing out means a null login user, whose rows carry user id 0.
        if (step.user != 0) {
            signInLocally(step.user);
        } else {
            ConfigGlobal::sharedCofigGlobal()->setLoginUser(nullptr);
        }
        step.run();
        // Both tables are compared after each step, so a step meant for one of them also shows
        // that the other was left alone.
        EXPECT_EQ(downloadRows(), step.downloads);
        EXPECT_EQ(userRows(), step.users);
    }
}

TEST_F(EarlierModuleRecordsTest, QuestionsReadTheRowsTheyName) {
    // Two rows of one module that differ in state and address, so the answers below show which of
    // them was read.
    EarlierDao::insertRecordOfDownloadBookUnit_bookCode_unit_stateDown_downloadUrl_time("b1", "7A1", "M 1", 1,
                                                                                        "http://a", 5);
    EarlierDao::insertRecordOfDownloadBookUnit_bookCode_unit_stateDown_downloadUrl_time("b1", "7A1", "M 1", 4,
                                                                                        "http://b", 6);
    EarlierDao::insertRecordOfUserDownloadBookUnit_bookCode_unit_stateDown("b1", "7A1", "M 1", 2);
    UtilBooksOnLocal::insertBookOnLocalRecordWithId_moduleName_downloadTime("b1", "M 2", 1.0);

    // With two matching rows the first one inserted is returned. The book id "any" matches no row,
    // which shows that this lookup goes by code and module name.
    EXPECT_EQ(EarlierDao::bookUnitOfDownloadRecord_eid_unitName("any", "7A1", "M 1")->downloadStr(),
              "http://a");
    EXPECT_TRUE(EarlierDao::bookUnitIsInDownloadingProgress_eid_unitName("any", "7A1", "M 1"));
    EXPECT_FALSE(EarlierDao::bookUnitIsInDownloadingProgress_eid_unitName("b1", "7A2", "M 1"));
    EXPECT_TRUE(EarlierDao::bookUnitIsInUserListOfToDownload_eid_unitName("any", "7A1", "M 1"));
    EXPECT_EQ(EarlierDao::bookUnitOfUserRecord_eid_unitName("any", "7A1", "M 1")->userId(), 0);
    // Here the book id does count: "b2" finds nothing although the code "7A1" matches.
    EXPECT_EQ(EarlierDao::bookUnitsOfAllUserRecord_eid("b1", "7A1").size(), 1u);
    EXPECT_TRUE(EarlierDao::bookUnitsOfAllUserRecord_eid("b2", "7A1").empty());
    // Presence on the device goes by book id and module name, and the code is not compared. It is
    // also separate from the download rows: "M 1" has those but is not local.
    EXPECT_TRUE(EarlierDao::bookUnitIsInLocal_eid_unitName("b1", "any", "M 2"));
    EXPECT_FALSE(EarlierDao::bookUnitIsInLocal_eid_unitName("b1", "7A1", "M 1"));

    // For user 9 the same lookups find nothing, since the only user row belongs to user 0.
    signInLocally(9);
    EXPECT_FALSE(EarlierDao::bookUnitIsInUserListOfToDownload_eid_unitName("b1", "7A1", "M 1"));
    EXPECT_FALSE(EarlierDao::bookUnitOfUserRecord_eid_unitName("b1", "7A1", "M 1"));
}

TEST_F(EarlierModuleRecordsTest, ModulePathsTakeTrimmedNamesAndRefuseOnesThatCannotNameAFile) {
    const std::string books = ConfigGlobal::cachePathBooks();
    struct Case {
        std::string code;
        std::string module;
        std::string name;  // the files' name in the books folder, less "_temp" or ".zip"; empty: no path
    };
    // Names are trimmed first, so " 7A1\n" gives "7A1". The text "null" counts as an empty name
    // but still yields a path, hence the two underscores in "book_unit__M 1". A name of ".." or
    // one with a slash cannot be a single file name and gets an empty string from both functions.
    const Case cases[] = {
        {"7A1", "M 1", "book_unit_7A1_M 1"},
        {" 7A1\n", " M 1 ", "book_unit_7A1_M 1"},
        {"null", "M 1", "book_unit__M 1"},
        {"7A1", "null", "book_unit_7A1_"},
        {"..", "M 1", ""},
        {"7A1", "..", ""},
        {"7A1", "a/b", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.code + "|" + c.module);
        const std::string temp =
            EarlierDao::bookModuleCacheDirectoryOfLocalWithBookId_eid_module("b1", c.code, c.module);
        const std::string zip =
            EarlierDao::bookModuleCacheDownZipOfLocalWithBookId_eid_module("b1", c.code, c.module);
        if (c.name.empty()) {
            EXPECT_EQ(temp, "");
            EXPECT_EQ(zip, "");
        } else {
            // Comparing as fs::path goes element by element, so a doubled separator between folder
            // and name makes no difference.
            EXPECT_EQ(fs::path(temp), fs::path(books) / (c.name + "_temp"));
            EXPECT_EQ(fs::path(zip), fs::path(books) / (c.name + ".zip"));
        }
    }
    EXPECT_TRUE(fs::is_directory(books));
}

TEST_F(EarlierModuleRecordsTest, DeletingADownloadRemovesItsRowsAndWhateverFilesItHas) {
    EarlierDao::insertRecordOfDownloadBookUnit_bookCode_unit_stateDown_downloadUrl_time("b1", "7A1", "M 1", 5,
                                                                                        "http://a", 5);
    // No file was written for this module yet, so the delete has to remove the row without finding
    // a resume file or a package.
    EarlierDao::deleteBookUnitHasRequestData_eid_unit("b1", "7A1", "M 1");
    EXPECT_TRUE(downloadRows().empty());

    EarlierDao::insertRecordOfDownloadBookUnit_bookCode_unit_stateDown_downloadUrl_time("b1", "7A1", "M 1", 5,
                                                                                        "http://a", 5);
    // "M 2" shares code and address with "M 1", so its row survives only if the delete also
    // compares the module name.
    EarlierDao::insertRecordOfDownloadBookUnit_bookCode_unit_stateDown_downloadUrl_time("b1", "7A1", "M 2", 5,
                                                                                        "http://a", 5);
    const std::string temp =
        EarlierDao::bookModuleCacheDirectoryOfLocalWithBookId_eid_module("b1", "7A1", "M 1");
    const std::string zip =
        EarlierDao::bookModuleCacheDownZipOfLocalWithBookId_eid_module("b1", "7A1", "M 1");
    fileio::writeFileAtomically(temp, "resume", 0644);
    fileio::writeFileAtomically(zip, "zip", 0644);
    EarlierDao::deleteBookUnitHasRequestData_eid_unit("b1", "7A1", "M 1");
    EXPECT_EQ(downloadRows(), (Rows{"7A1_M 2=5 0/0 http://a"}));
    EXPECT_FALSE(exists(temp));
    EXPECT_FALSE(exists(zip));
    // The books folder is shared by other downloads, so the delete takes the module's files and
    // leaves the folder.
    EXPECT_TRUE(fs::is_directory(ConfigGlobal::cachePathBooks()));
}

}  // namespace
}  // namespace parlivo::testing
