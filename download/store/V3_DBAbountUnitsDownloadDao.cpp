/*
 * Keeps the per-user module rows through property-map queries on RecordOfUserUnitOfBookDownload.
 * The login user is read anew in each query, so after a change of user the same call reaches other
 * rows. Inserting, updating and single lookups find a row by user and combined key, while the book
 * list and the deletions match the separate bookId, bookCode and unitName columns that the insert
 * also fills. Presence on the device and the clean-up of an interrupted download are answered from
 * other stores and leave these rows alone.
 */
#include "download/store/V3_DBAbountUnitsDownloadDao.h"

#include "download/store/Util_RecordOfKindsDownload.h"
#include "foundation/ConfigGlobal.h"
#include "library/ModelBookRecordOfDownloadUnit.h"
#include "library/Resource_RecordOfKindsDownload.h"

namespace parlivo {

namespace {

using Resource = Resource_RecordOfKindsDownload;

// The key stored on insert and the key searched for must come from here: code "B12" and module
// "U3" give "B12_U3". A different format would no longer find rows already stored.
std::string identityOfUnits(const std::string& bookCode, const std::string& unit) {
    return bookCode + "_" + unit;
}

std::vector<V3_DBAbountUnitsDownloadDao::Row> loginUserRows(const std::string& bookCode,
                                                            const std::string& unit) {
    return RecordOfUserUnitOfBookDownload::selectByPropertyMaps(
        {{"userId", ConfigGlobal::loginUserId()}, {"identityOfUnits", identityOfUnits(bookCode, unit)}});
}

void deleteRows(const std::vector<V3_DBAbountUnitsDownloadDao::Row>& rows) {
    for (const auto& row : rows) {
        row->delete_();
    }
}

}  // namespace

void V3_DBAbountUnitsDownloadDao::insertRecordOfUserDownloadBookUnit_bookCode_unit_stateDown(
    const std::string& bookId, const std::string& bookCode, const std::string& unit, std::int64_t state) {
    // Checking first keeps one row per user and module when a module is queued again. The existing
    // row only gets the new state; its bookId stays as first stored.
    if (!loginUserRows(bookCode, unit).empty()) {
        updateRecordOfUserBookUnit_unit_stateDown(bookCode, unit, state);
        return;
    }
    RecordOfUserUnitOfBookDownload row;
    row.setUserId(ConfigGlobal::loginUserId());
    row.setIdentityOfUnits(identityOfUnits(bookCode, unit));
    row.setBookId(bookId);
    row.setBookCode(bookCode);
    row.setUnitName(unit);
    // The row holds the state unsigned, so callers must pass a non-negative value; a negative one
    // would wrap to a very large number.
    row.setDownloadState(static_cast<std::uint64_t>(state));
    row.insert();
}

void V3_DBAbountUnitsDownloadDao::updateRecordOfUserBookUnit_unit_stateDown(const std::string& bookCode,
                                                                            const std::string& unit,
                                                                            std::int64_t state) {
    RecordOfUserUnitOfBookDownload::updateByPropertyMaps_updatePropertyMaps(
        {{"userId", ConfigGlobal::loginUserId()}, {"identityOfUnits", identityOfUnits(bookCode, unit)}},
        {{"downloadState", state}});
}

V3_DBAbountUnitsDownloadDao::Row V3_DBAbountUnitsDownloadDao::bookUnitOfUserRecordWithEid_unitName(
    const std::string& bookCode, const std::string& unit) {
    const auto rows = loginUserRows(bookCode, unit);
    // Null tells the caller that the login user has no row for this module.
    return rows.empty() ? nullptr : rows.front();
}

std::vector<V3_DBAbountUnitsDownloadDao::Row> V3_DBAbountUnitsDownloadDao::bookUnitsOfAllUserRecord_eid(
    const std::string& bookId, const std::string& bookCode) {
    return RecordOfUserUnitOfBookDownload::selectByPropertyMaps(
        {{"userId", ConfigGlobal::loginUserId()}, {"bookId", bookId}, {"bookCode", bookCode}});
}

void V3_DBAbountUnitsDownloadDao::deleteRecordOfUseBookUnit_unit(const std::string& bookCode,
                                                                 const std::string& unit) {
    deleteRows(RecordOfUserUnitOfBookDownload::selectByPropertyMaps(
        {{"userId", ConfigGlobal::loginUserId()}, {"bookCode", bookCode}, {"unitName", unit}}));
}

void V3_DBAbountUnitsDownloadDao::downLoadTheBookCode_unit(const std::string& bookCode,
                                                           const std::string& unit) {
    // Leaving userId out of the condition is what widens this beyond
    // deleteRecordOfUseBookUnit_unit, which stops at the login user's rows.
    deleteRows(
        RecordOfUserUnitOfBookDownload::selectByPropertyMaps({{"bookCode", bookCode}, {"unitName", unit}}));
}

bool V3_DBAbountUnitsDownloadDao::bookUnitIsInLocal_eid_unitName(const std::string& bookId,
                                                                 const std::string&,
                                                                 const std::string& unit) {
    // No user is part of the condition, so the answer is the same whoever is signed in.
    return !ModelBookRecordOfDownloadUnit::selectByPropertyMaps({{"bookId", bookId}, {"moduleName", unit}})
                .empty();
}

void V3_DBAbountUnitsDownloadDao::deleteBookUnitHasRequestData_eid_unit(const std::string& bookId,
                                                                        const std::string& bookCode,
                                                                        const std::string& unit) {
    Util_RecordOfKindsDownload::downloadDownTheTaskWithIdentity(
        Resource::identityOfUnitWithBookEid_module(bookCode, unit));
    // Goes through deleteResumeDataFile because the resume data points to a partial download;
    // deleteFile on this path would remove the pointer and leave the partial file behind.
    Util_RecordOfKindsDownload::deleteResumeDataFile(
        Resource::directoryOfCacheBookModuleCacheWithBookId_eid_module(bookId, bookCode, unit));
    Util_RecordOfKindsDownload::deleteFile(
        Resource::directoryOfZipDownloadBookModuleWithBookId_eid_module(bookId, bookCode, unit));
}

}  // namespace parlivo
