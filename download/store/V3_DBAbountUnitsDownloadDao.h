#pragma once

#include <memory>
#include <string>
#include <vector>

#include "download/store/RecordOfUserUnitOfBookDownload.h"

namespace parlivo {

// The per-user module rows: one row per user and module that the user queued or is
// downloading, with the state the download screens show, keyed by the login user (0 when
// signed out) and "<code>_<module>". Also answers whether a module is on the device (its
// ModelBookRecordOfDownloadUnit row) and removes what an interrupted module download left.
// Class operations only; each returns once the record store has run it.
class V3_DBAbountUnitsDownloadDao {
  public:
    using Row = std::shared_ptr<RecordOfUserUnitOfBookDownload>;

    // Sets the state of the login user's row of the module, or inserts one.
    static void insertRecordOfUserDownloadBookUnit_bookCode_unit_stateDown(const std::string& bookId,
                                                                           const std::string& bookCode,
                                                                           const std::string& unit,
                                                                           std::int64_t state);
    static void updateRecordOfUserBookUnit_unit_stateDown(const std::string& bookCode,
                                                          const std::string& unit, std::int64_t state);
    static Row bookUnitOfUserRecordWithEid_unitName(const std::string& bookCode, const std::string& unit);
    // The login user's rows of one book.
    static std::vector<Row> bookUnitsOfAllUserRecord_eid(const std::string& bookId,
                                                         const std::string& bookCode);
    static void deleteRecordOfUseBookUnit_unit(const std::string& bookCode, const std::string& unit);
    // The module has finished: the rows of every user go.
    static void downLoadTheBookCode_unit(const std::string& bookCode, const std::string& unit);
    // By the book id and the module name only; the code is not read.
    static bool bookUnitIsInLocal_eid_unitName(const std::string& bookId, const std::string& bookCode,
                                               const std::string& unit);
    // The module's download row, then its resume-data and package files where they exist.
    static void deleteBookUnitHasRequestData_eid_unit(const std::string& bookId, const std::string& bookCode,
                                                      const std::string& unit);
};

}  // namespace parlivo
