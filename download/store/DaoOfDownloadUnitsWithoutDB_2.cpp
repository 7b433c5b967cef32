/*
 * Looks up, writes and deletes the shared and per-user rows behind a module download, and builds
 * the paths of its files in the books folder. Queries on user rows are narrowed to the login user,
 * except one delete that clears a module for all users. Whether a module is local is answered from
 * a third table, ModelBookRecordOfDownloadUnit. Clearing a module's request data removes its
 * shared rows, resume data and zip, and leaves the user rows alone.
 */
#include "download/store/DaoOfDownloadUnitsWithoutDB_2.h"

#include "download/store/Util_RecordOfKindsDownload.h"
#include "foundation/ConfigGlobal.h"
#include "library/BookFolder.h"
#include "library/ModelBookRecordOfDownloadUnit.h"
#include "platform/core/Text.h"
#include "platform/net/HttpClient.h"

namespace parlivo {

namespace {

using EarlierDao = DaoOfDownloadUnitsWithoutDB_2;
using Util = Util_RecordOfKindsDownload;

// Code "B1" and unit "U2" give "B1_U2". Inserts and lookups both build the key here, so a stored
// row is found again only while this format stays the same.
std::string identityOfUnits(const std::string& bookCode, const std::string& unit) {
    return bookCode + "_" + unit;
}

// Read anew on each call, so queries follow a change of login instead of keeping an earlier user's
// id.
Value loginUser() {
    return ConfigGlobal::loginUserId();
}

std::vector<EarlierDao::UserRow> loginUserRows(const std::string& bookCode, const std::string& unit) {
    return BookUnitRerocdOfUserDao::selectByPropertyMaps(
        {{"userId", loginUser()}, {"identityOfUnits", identityOfUnits(bookCode, unit)}});
}

std::vector<EarlierDao::DownloadRow> downloadRows(const std::string& bookCode, const std::string& unit) {
    return BookUnitDownloadRecord::selectByPropertyMaps({{"bookCode", bookCode}, {"unitName", unit}});
}

// A template, so that it takes the rows of either table; an empty result deletes nothing.
template <class Rows>
void deleteRows(const Rows& rows) {
    for (const auto& row : rows) {
        row->delete_();
    }
}

// A code or module name as it may name a file: "null" is none, and white space around it
// does not count.
std::string usable(const std::string& text) {
    // The test comes before the trimming, so only the exact text "null" is dropped; " A1 " becomes
    // "A1".
    return text == "null" ? std::string() : text::trimmed(text);
}

// A piece of a module's file name: empty (a "null" code names no piece), or a text that could
// name an entry by itself, so that ".." and texts holding "/" stay refused.
bool isSafeNamePiece(const std::string& piece) {
    return piece.empty() || bookfolder::isSafePathComponent(piece);
}

// Pieces are cleaned before they are checked, so the check sees the very text that enters the
// name. Code "A1" and module "M2" give the name "book_unit_A1_M2"; a "null" code gives
// "book_unit__M2". A refused piece gives an empty path.
std::string moduleFile(const std::string& eid, const std::string& module, std::string_view suffix) {
    const std::string code = usable(eid);
    const std::string name = usable(module);
    if (!isSafeNamePiece(code) || !isSafeNamePiece(name)) {
        return {};
    }
    return bookfolder::entryInBooksFolder("book_unit_" + code + "_" + name, suffix);
}

}  // namespace

// Decided by a row for this book id and module name alone: the code is ignored, no user is asked
// for, and the disk is not looked at.
bool EarlierDao::bookUnitIsInLocal_eid_unitName(const std::string& bookId, const std::string&,
                                                const std::string& unitName) {
    return !ModelBookRecordOfDownloadUnit::selectByPropertyMaps(
                {{"bookId", bookId}, {"moduleName", unitName}})
                .empty();
}

// A shared row counts whatever its downloadState holds; the book id plays no part.
bool EarlierDao::bookUnitIsInDownloadingProgress_eid_unitName(const std::string&, const std::string& eid,
                                                              const std::string& unitName) {
    return !downloadRows(eid, unitName).empty();
}

bool EarlierDao::bookUnitIsInUserListOfToDownload_eid_unitName(const std::string&, const std::string& eid,
                                                               const std::string& unitName) {
    return !BookUnitRerocdOfUserDao::selectByPropertyMaps(
                {{"userId", loginUser()}, {"bookCode", eid}, {"unitName", unitName}})
                .empty();
}

// Gives the first matching row of the login user, or null when there is none, so callers must test
// the result.
EarlierDao::UserRow EarlierDao::bookUnitOfUserRecord_eid_unitName(const std::string&, const std::string& eid,
                                                                  const std::string& unitName) {
    const auto rows = loginUserRows(eid, unitName);
    return rows.empty() ? nullptr : rows.front();
}

EarlierDao::DownloadRow EarlierDao::bookUnitOfDownloadRecord_eid_unitName(const std::string&,
                                                                          const std::string& eid,
                                                                          const std::string& unitName) {
    const auto rows = downloadRows(eid, unitName);
    return rows.empty() ? nullptr : rows.front();
}

std::vector<EarlierDao::UserRow> EarlierDao::bookUnitsOfAllUserRecord_eid(const std::string& bookId,
                                                                          const std::string& eid) {
    return BookUnitRerocdOfUserDao::selectByPropertyMaps(
        {{"userId", loginUser()}, {"bookId", bookId}, {"bookCode", eid}});
}

// The book id is ignored; code and module alone decide the path. It is also the path whose resume
// data deleteBookUnitHasRequestData_eid_unit deletes.
std::string EarlierDao::bookModuleCacheDirectoryOfLocalWithBookId_eid_module(const std::string&,
                                                                             const std::string& eid,
                                                                             const std::string& module) {
    return moduleFile(eid, module, "_temp");
}

std::string EarlierDao::bookModuleCacheDownZipOfLocalWithBookId_eid_module(const std::string&,
                                                                           const std::string& eid,
                                                                           const std::string& module) {
    return moduleFile(eid, module, ".zip");
}

// Inserts without looking for an earlier row, unlike the insert of user rows below. Both counts
// start at zero and are filled by the progress update.
void EarlierDao::insertRecordOfDownloadBookUnit_bookCode_unit_stateDown_downloadUrl_time(
    const std::string& bookId, const std::string& bookCode, const std::string& unit, std::int64_t state,
    const std::string& downloadUrl, double time) {
    BookUnitDownloadRecord row;
    row.setIdentityOfUnits(identityOfUnits(bookCode, unit));
    row.setBookId(bookId);
    row.setBookCode(bookCode);
    row.setUnitName(unit);
    row.setCurrentMeta(0);
    row.setTotalMeta(0);
    // The state comes in signed but the column is unsigned, so it must not be negative: -1 would
    // be stored as the largest 64-bit value.
    row.setDownloadState(static_cast<std::uint64_t>(state));
    row.setDownloadStr(downloadUrl);
    row.setTimeStampDownload(time);
    row.insert();
}

void EarlierDao::updateRecordOfBookUnitState_unit_stateDown(const std::string& bookCode,
                                                            const std::string& unit, std::int64_t state) {
    BookUnitDownloadRecord::updateByPropertyMaps_updatePropertyMaps(
        {{"bookCode", bookCode}, {"unitName", unit}}, {{"downloadState", state}});
}

void EarlierDao::updateRecordOfBookUnitState_unit_progress(const std::string& bookCode,
                                                           const std::string& unit,
                                                           const DownloadProgress& progress) {
    // The counts are narrowed to 32 bits for their columns, which hold at most 2147483647. Nothing
    // is inserted here, so the row has to exist already.
    BookUnitDownloadRecord::updateByPropertyMaps_updatePropertyMaps(
        {{"bookCode", bookCode}, {"unitName", unit}},
        {{"currentMeta", static_cast<std::int32_t>(progress.completedUnitCount)},
         {"totalMeta", static_cast<std::int32_t>(progress.totalUnitCount)}});
}

// Deletes the module's shared rows, whatever their state; it starts no download and touches no
// file.
void EarlierDao::downLoadTheBookUnit_bookCode_unit(const std::string& bookId, const std::string& bookCode,
                                                   const std::string& unit) {
    deleteRows(BookUnitDownloadRecord::selectByPropertyMaps(
        {{"bookId", bookId}, {"bookCode", bookCode}, {"unitName", unit}}));
}

void EarlierDao::insertRecordOfUserDownloadBookUnit_bookCode_unit_stateDown(const std::string& bookId,
                                                                            const std::string& bookCode,
                                                                            const std::string& unit,
                                                                            std::int64_t state) {
    // Keeps one row per user and module: a repeated insert only changes the state of the row
    // already there, and its stored book id stays as it was.
    if (!loginUserRows(bookCode, unit).empty()) {
        updateRecordOfUserBookUnit_unit_stateDown(bookCode, unit, state);
        return;
    }
    BookUnitRerocdOfUserDao row;
    row.setUserId(ConfigGlobal::loginUserId());
    row.setIdentityOfUnits(identityOfUnits(bookCode, unit));
    row.setBookId(bookId);
    row.setBookCode(bookCode);
    row.setUnitName(unit);
    row.setDownloadState(static_cast<std::uint64_t>(state));
    row.insert();
}

void EarlierDao::updateRecordOfUserBookUnit_unit_stateDown(const std::string& bookCode,
                                                           const std::string& unit, std::int64_t state) {
    BookUnitRerocdOfUserDao::updateByPropertyMaps_updatePropertyMaps(
        {{"userId", loginUser()}, {"identityOfUnits", identityOfUnits(bookCode, unit)}},
        {{"downloadState", state}});
}

// Removes the login user's rows only, so other users keep theirs for the same module.
void EarlierDao::deleteRecordOfUseBookUnit_unit(const std::string& bookCode, const std::string& unit) {
    deleteRows(BookUnitRerocdOfUserDao::selectByPropertyMaps(
        {{"userId", loginUser()}, {"bookCode", bookCode}, {"unitName", unit}}));
}

// Has no userId in its filter, so it deletes the module's rows of every user, not just those of
// the login user.
void EarlierDao::downLoadTheBook_bookCode_unit(const std::string& bookId, const std::string& bookCode,
                                               const std::string& unit) {
    deleteRows(BookUnitRerocdOfUserDao::selectByPropertyMaps(
        {{"bookId", bookId}, {"bookCode", bookCode}, {"unitName", unit}}));
}

// The same three values pick the shared rows and both files, so pass the code and unit the
// download was recorded with. User rows stay, and the module remains in each user's list.
void EarlierDao::deleteBookUnitHasRequestData_eid_unit(const std::string& bookId, const std::string& eid,
                                                       const std::string& unit) {
    downLoadTheBookUnit_bookCode_unit(bookId, eid, unit);
    Util::deleteResumeDataFile(bookModuleCacheDirectoryOfLocalWithBookId_eid_module(bookId, eid, unit));
    Util::deleteFile(bookModuleCacheDownZipOfLocalWithBookId_eid_module(bookId, eid, unit));
}

}  // namespace parlivo
