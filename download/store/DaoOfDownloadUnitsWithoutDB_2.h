#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "download/store/BookUnitDownloadRecord.h"
#include "download/store/BookUnitRerocdOfUserDao.h"

namespace parlivo {

struct DownloadProgress;

// The rows of the earlier module downloads: one download row per module download, shared by
// every user (BookUnitDownloadRecord), and one row per user and module (BookUnitRerocdOfUserDao,
// keyed by the login user, 0 when signed out, and "<code>_<module>"); also a module's
// resume-data and package paths. Class operations only; each returns once the record store
// has run it. A missing row makes a question answer false or none and a change do nothing.
class DaoOfDownloadUnitsWithoutDB_2 {
  public:
    using DownloadRow = std::shared_ptr<BookUnitDownloadRecord>;
    using UserRow = std::shared_ptr<BookUnitRerocdOfUserDao>;

    // By the book id and the module name; the code is not read.
    static bool bookUnitIsInLocal_eid_unitName(const std::string& bookId, const std::string& eid,
                                               const std::string& unitName);
    // The questions below read the code and the module; the book id is not read.
    static bool bookUnitIsInDownloadingProgress_eid_unitName(const std::string& bookId,
                                                             const std::string& eid,
                                                             const std::string& unitName);
    static bool bookUnitIsInUserListOfToDownload_eid_unitName(const std::string& bookId,
                                                              const std::string& eid,
                                                              const std::string& unitName);
    static UserRow bookUnitOfUserRecord_eid_unitName(const std::string& bookId, const std::string& eid,
                                                     const std::string& unitName);
    // The first download row of the module.
    static DownloadRow bookUnitOfDownloadRecord_eid_unitName(const std::string& bookId,
                                                             const std::string& eid,
                                                             const std::string& unitName);
    // The login user's rows of the book, in table order.
    static std::vector<UserRow> bookUnitsOfAllUserRecord_eid(const std::string& bookId,
                                                             const std::string& eid);

    // "book_unit_<code>_<module>_temp" and "book_unit_<code>_<module>.zip" in the books folder, the
    // code and the module trimmed ("null" is none). Empty when either cannot name a file there,
    // or the folder cannot be made. The book id is not read.
    static std::string bookModuleCacheDirectoryOfLocalWithBookId_eid_module(const std::string& bookId,
                                                                            const std::string& eid,
                                                                            const std::string& module);
    static std::string bookModuleCacheDownZipOfLocalWithBookId_eid_module(const std::string& bookId,
                                                                          const std::string& eid,
                                                                          const std::string& module);

    // A new download row with both byte counts 0; rows already there are not looked at.
    static void insertRecordOfDownloadBookUnit_bookCode_unit_stateDown_downloadUrl_time(
        const std::string& bookId, const std::string& bookCode, const std::string& unit, std::int64_t state,
        const std::string& downloadUrl, double time);
    static void updateRecordOfBookUnitState_unit_stateDown(const std::string& bookCode,
                                                           const std::string& unit, std::int64_t state);
    // Both byte counts, each cut to 32 bits.
    static void updateRecordOfBookUnitState_unit_progress(const std::string& bookCode,
                                                          const std::string& unit,
                                                          const DownloadProgress& progress);
    // The module's download rows.
    static void downLoadTheBookUnit_bookCode_unit(const std::string& bookId, const std::string& bookCode,
                                                  const std::string& unit);
    // Sets the state of the login user's rows of the module, or inserts one.
    static void insertRecordOfUserDownloadBookUnit_bookCode_unit_stateDown(const std::string& bookId,
                                                                           const std::string& bookCode,
                                                                           const std::string& unit,
                                                                           std::int64_t state);
    static void updateRecordOfUserBookUnit_unit_stateDown(const std::string& bookCode,
                                                          const std::string& unit, std::int64_t state);
    static void deleteRecordOfUseBookUnit_unit(const std::string& bookCode, const std::string& unit);
    // The module's rows of every user.
    static void downLoadTheBook_bookCode_unit(const std::string& bookId, const std::string& bookCode,
                                              const std::string& unit);
    // The download rows, then the resume-data and package files where they exist.
    static void deleteBookUnitHasRequestData_eid_unit(const std::string& bookId, const std::string& eid,
                                                      const std::string& unit);
};

}  // namespace parlivo
