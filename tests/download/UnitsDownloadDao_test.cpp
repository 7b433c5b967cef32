/*
 * Runs the per-account download rows of book modules through their DAO and compares what the
 * tables hold afterwards. A row belongs to one account and one pair of book code and module, and
 * the DAO calls take the account from the current login, so the tests sign in before they call.
 * Finishing a module is the exception, as it removes the rows of both accounts. The other tests
 * cover the check for a module on the device and the clearing of an interrupted download, which
 * has to leave the neighbouring module alone.
 */
#include "download/store/Util_RecordOfKindsDownload.h"
#include "download/store/V3_DBAbountUnitsDownloadDao.h"
#include "library/Resource_RecordOfKindsDownload.h"
#include "library/UtilBooksOnLocal.h"
#include "platform/core/FileIo.h"
#include "tests/support/packages/ModuleDownloadTest.h"

namespace parlivo::testing {
namespace {

using Dao = V3_DBAbountUnitsDownloadDao;
using Resource = Resource_RecordOfKindsDownload;

class UnitsDownloadDaoTest : public ModuleDownloadTest {
  protected:
    // "<user>:<code>_<module>=<state>" of every module row, in row order.
    static std::vector<std::string> rows() {
        std::vector<std::string> lines;
        for (const auto& row : RecordOfUserUnitOfBookDownload::all()) {
            // The book id follows the state after a space, so a line also shows whether a repeated
            // insert kept the first book id.
            lines.push_back(std::to_string(row->userId()) + ":" + row->identityOfUnits() + "=" +
                            std::to_string(row->downloadState()) + " " + row->bookId());
        }
        return lines;
    }
};

TEST_F(UnitsDownloadDaoTest, RowsPerUserAndModule) {
    using Rows = std::vector<std::string>;
    struct Step {
        const char* name;
        std::int32_t user;
        std::function<void()> run;
        Rows rows;
    };
    // The steps build on each other and cannot be reordered: each one starts from the rows the
    // previous one left, and its list is the whole table afterwards, so a change to the other
    // account's row is caught too.
    const Step steps[] = {
        {"insert",
         7,
         [] { Dao::insertRecordOfUserDownloadBookUnit_bookCode_unit_stateDown("b1", "7A1", "M 1", 2); },
         {"7:7A1_M 1=2 b1"}},
        {"insert again keeps the row and its book id, takes the state",
         7,
         [] { Dao::insertRecordOfUserDownloadBookUnit_bookCode_unit_stateDown("other", "7A1", "M 1", 4); },
         {"7:7A1_M 1=4 b1"}},
        {"the signed-out user's own row",
         0,
         [] { Dao::insertRecordOfUserDownloadBookUnit_bookCode_unit_stateDown("b1", "7A1", "M 1", 2); },
         {"7:7A1_M 1=4 b1", "0:7A1_M 1=2 b1"}},
        {"update touches the login user's row only",
         0,
         [] { Dao::updateRecordOfUserBookUnit_unit_stateDown("7A1", "M 1", 5); },
         {"7:7A1_M 1=4 b1", "0:7A1_M 1=5 b1"}},
        {"update of a missing row does nothing",
         0,
         [] { Dao::updateRecordOfUserBookUnit_unit_stateDown("7A1", "M 9", 5); },
         {"7:7A1_M 1=4 b1", "0:7A1_M 1=5 b1"}},
        {"another module of user 7",
         7,
         [] { Dao::insertRecordOfUserDownloadBookUnit_bookCode_unit_stateDown("b1", "7A1", "M 2", 2); },
         {"7:7A1_M 1=4 b1", "0:7A1_M 1=5 b1", "7:7A1_M 2=2 b1"}},
        {"delete for the login user only",
         0,
         [] { Dao::deleteRecordOfUseBookUnit_unit("7A1", "M 2"); },
         {"7:7A1_M 1=4 b1", "0:7A1_M 1=5 b1", "7:7A1_M 2=2 b1"}},
        {"a finished module goes for every account",
         0,
         [] { Dao::downLoadTheBookCode_unit("7A1", "M 1"); },
         {"7:7A1_M 2=2 b1"}},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.name);
        // The DAO calls have no user argument, so the login has to be in place before the step
        // runs; 0 is the signed-out user.
        signInLocally(step.user);
        step.run();
        EXPECT_EQ(rows(), step.rows);
    }
    // What remains is "7:7A1_M 2=2 b1", so user 7 finds the module and user 0, at the end, does
    // not.
    signInLocally(7);
    ASSERT_TRUE(Dao::bookUnitOfUserRecordWithEid_unitName("7A1", "M 2"));
    EXPECT_EQ(Dao::bookUnitOfUserRecordWithEid_unitName("7A1", "M 2")->unitName(), "M 2");
    EXPECT_EQ(Dao::bookUnitsOfAllUserRecord_eid("b1", "7A1").size(), 1u);
    // This lookup needs the book id to match as well: "b2" with the same code finds nothing.
    EXPECT_TRUE(Dao::bookUnitsOfAllUserRecord_eid("b2", "7A1").empty());
    signInLocally(0);
    EXPECT_FALSE(Dao::bookUnitOfUserRecordWithEid_unitName("7A1", "M 2"));
}

TEST_F(UnitsDownloadDaoTest, PresenceCountsTheBookIdAndModuleNotTheCode) {
    UtilBooksOnLocal::insertBookOnLocalRecordWithId_moduleName_downloadTime("b1", "M 1", 1.0);
    EXPECT_TRUE(Dao::bookUnitIsInLocal_eid_unitName("b1", "7A1", "M 1"));
    // The presence record is made of a book id, a module name and a time, with no code in it, so a
    // different code gives the same answer.
    EXPECT_TRUE(Dao::bookUnitIsInLocal_eid_unitName("b1", "any code", "M 1"));
    EXPECT_FALSE(Dao::bookUnitIsInLocal_eid_unitName("b2", "7A1", "M 1"));
    EXPECT_FALSE(Dao::bookUnitIsInLocal_eid_unitName("b1", "7A1", "M 2"));
}

TEST_F(UnitsDownloadDaoTest, ClearingAnInterruptedModuleRemovesItsRowAndFiles) {
    // Nothing there: nothing happens.
    Dao::deleteBookUnitHasRequestData_eid_unit("b1", "7A1", "M 1");
    EXPECT_TRUE(RecordOfModelKindsDownload::all().empty());

    // The download row is keyed by code and module; the book id has no part in the identity.
    const std::string identity = Resource::identityOfUnitWithBookEid_module("7A1", "M 1");
    Util_RecordOfKindsDownload::insertRecordOfDownloadWithResouce_identity("http://x/m.zip", identity);
    Util_RecordOfKindsDownload::updateRecordOfModulePath_moduleName("7A1", "M 1");
    // "M 2" is the neighbour that has to survive: its row and its zip must still be there after "M
    // 1" is cleared.
    Util_RecordOfKindsDownload::insertRecordOfDownloadWithResouce_identity(
        "", Resource::identityOfUnitWithBookEid_module("7A1", "M 2"));
    fileio::writeFileAtomically(moduleTempOf("M 1"), "resume", 0644);
    fileio::writeFileAtomically(moduleZipOf("M 1"), "zip", 0644);
    fileio::writeFileAtomically(moduleZipOf("M 2"), "zip", 0644);
    Dao::deleteBookUnitHasRequestData_eid_unit("b1", "7A1", "M 1");
    EXPECT_FALSE(Util_RecordOfKindsDownload::recordOfDownloadStateWithIdentity(identity));
    EXPECT_FALSE(exists(moduleTempOf("M 1")));
    EXPECT_FALSE(exists(moduleZipOf("M 1")));
    // The row of "M 1" was just found missing, so the one left is that of "M 2".
    EXPECT_EQ(RecordOfModelKindsDownload::all().size(), 1u);
    EXPECT_TRUE(exists(moduleZipOf("M 2")));
}

}  // namespace
}  // namespace parlivo::testing
