/*
 * Keeps the record of each unfinished download, keyed by an identity text, together with the files
 * it leaves on disk. A download's row is inserted first, then given its paths, states and byte
 * counts, and deleted at the end; updates without a row are dropped. The state questions near the
 * end combine that row with the book's folder and the shelf rows, so an open row is what marks a
 * book as still downloading. The shelf deletions remove user rows and, in the combined form, the
 * book's files.
 */
#include "download/store/Util_RecordOfKindsDownload.h"

#include <spdlog/spdlog.h>

#include "download/engine/NetworkOfDownload.h"
#include "foundation/ConfigGlobal.h"
#include "library/BookFolder.h"
#include "library/ModelBookStoreShare.h"
#include "library/ModelBookStoreUser.h"
#include "library/Resource_RecordOfKindsDownload.h"
#include "library/UtilBooksOnLocal.h"
#include "platform/core/Clock.h"
#include "platform/core/FileIo.h"
#include "platform/net/HttpClient.h"

namespace parlivo {

namespace {

using Resource = Resource_RecordOfKindsDownload;

// Looks the row up again on each call, so setting three paths costs three lookups, and does
// nothing when the row is missing.
void updateRow(const std::string& identity, const std::string& name, const Value& value) {
    if (const auto row = Util_RecordOfKindsDownload::recordOfDownloadStateWithIdentity(identity)) {
        row->updateByProperty_propertyValue(name, value);
    }
}

}  // namespace

void Util_RecordOfKindsDownload::deleteFile(const std::string& path) {
    bookfolder::removeInBooksFolder(path);
}

void Util_RecordOfKindsDownload::writeResumeDataFile(const std::string& path, const Data& resumeData) {
    // Empty resume data does not erase a file saved earlier; it is simply left in place.
    if (path.empty() || resumeData.empty()) {
        return;
    }
    try {
        // Mode 0600 lets only the file's owner read and write it. A failed write is logged and not
        // passed on, so the caller cannot tell that nothing was kept.
        fileio::writeFileAtomically(
            path, std::string_view(reinterpret_cast<const char*>(resumeData.data()), resumeData.size()),
            0600);
    } catch (const std::system_error& error) {
        spdlog::warn("cannot keep resume data: {}", error.what());
    }
}

void Util_RecordOfKindsDownload::deleteResumeDataFile(const std::string& path) {
    if (!Resource::pathIsExistInLocal(path)) {
        return;
    }
    try {
        // The contents must reach the download service before the file is deleted, because the
        // service is given the bytes and not the path.
        if (const auto contents = fileio::readFile(path)) {
            NetworkOfDownload::sharedDownloadNetworkService()->serviceManagerOfDownLoad()->discardResumeData(
                Data(contents->begin(), contents->end()));
        }
    } catch (const std::system_error&) {
        // An unreadable file is removed all the same.
    }
    deleteFile(path);
}

std::shared_ptr<RecordOfModelKindsDownload> Util_RecordOfKindsDownload::recordOfDownloadStateWithIdentity(
    const std::string& identity) {
    const auto rows =
        RecordOfModelKindsDownload::selectByProperty_propertyValue("identityOfDownload", identity);
    return rows.empty() ? nullptr : rows.front();
}

void Util_RecordOfKindsDownload::insertRecordOfDownloadWithResouce_identity(const std::string& url,
                                                                            const std::string& identity) {
    // A repeated insert only replaces the address: the row keeps its byte counts, state, paths and
    // original time, so a download can carry on under a new URL.
    if (const auto row = recordOfDownloadStateWithIdentity(identity)) {
        row->updateByProperty_propertyValue("onlineLocationUrl", url);
        return;
    }
    RecordOfModelKindsDownload row;
    row.setIdentityOfDownload(identity);
    row.setOnlineLocationUrl(url);
    row.setTimeStampDownload(Clock::currentTime());
    row.setDownloadState(DownloadTaskStatePrepare);
    row.insert();
}

void Util_RecordOfKindsDownload::updateRecordOfDownloadState_state(const std::string& identity,
                                                                   std::int64_t state) {
    const auto row = recordOfDownloadStateWithIdentity(identity);
    if (!row) {
        return;
    }
    row->updateByProperty_propertyValue("downloadState", state);
    // Blanking the address also means that updateRecordOfDownloadStateWithLocation_state can no
    // longer find this row by its old URL.
    if (state == DownloadTaskStateFailed) {
        row->updateByProperty_propertyValue("onlineLocationUrl", "");
    }
}

void Util_RecordOfKindsDownload::updateRecordOfDownloadProgress_progress(const std::string& identity,
                                                                         const DownloadProgress& progress) {
    const auto row = recordOfDownloadStateWithIdentity(identity);
    if (!row) {
        return;
    }
    row->updateByProperty_propertyValue("totalMeta", progress.totalUnitCount);
    row->updateByProperty_propertyValue("currentMeta", progress.completedUnitCount);
    // The zero tests avoid dividing by zero and ignore a download that has not begun. The ratio is
    // narrowed to float before comparing, so 99,999,999 of 100,000,000 bytes already rounds to 1
    // and sets the ending state, while 99 of 100 does not.
    if (progress.totalUnitCount != 0 && progress.completedUnitCount != 0 &&
        static_cast<float>(static_cast<double>(progress.completedUnitCount) /
                           static_cast<double>(progress.totalUnitCount)) >= 1.0F) {
        row->updateByProperty_propertyValue("downloadState", DownloadTaskStateEnding);
    }
}

void Util_RecordOfKindsDownload::updateRecordOfDownloadProgress_downloadData_totalData(
    const std::string& identity, std::int64_t downloadData, std::int64_t totalData) {
    const auto row = recordOfDownloadStateWithIdentity(identity);
    if (!row) {
        return;
    }
    // Stores the counts alone: even equal values leave the state unchanged, unlike the
    // DownloadProgress variant above.
    row->updateByProperty_propertyValue("currentMeta", downloadData);
    row->updateByProperty_propertyValue("totalMeta", totalData);
}

void Util_RecordOfKindsDownload::updateRecordOfDownloadStateWithLocation_state(const std::string& url,
                                                                               std::int64_t state) {
    // Several identities may share one URL, so every matching row is updated. A failed state set
    // this way keeps the address.
    for (const auto& row :
         RecordOfModelKindsDownload::selectByProperty_propertyValue("onlineLocationUrl", url)) {
        row->updateByProperty_propertyValue("downloadState", state);
    }
}

// The row must already exist, or the three paths are lost without notice; clearDownloadDataTotally
// later depends on them to find the files.
void Util_RecordOfKindsDownload::updateRecordOfBookPath(const std::string& eid) {
    const std::string identity = Resource::identityOfBookWithEid(eid);
    updateRow(identity, "tempLocation", Resource::directoryOfCacheBookWithEid(eid));
    updateRow(identity, "zipLocation", Resource::directoryOfZipDownloadBookWithEid(eid));
    updateRow(identity, "downloadDownLocation", Resource::directoryOfDownloadBookWithEid(eid));
}

void Util_RecordOfKindsDownload::updateRecordOfModulePath_moduleName(const std::string& eid,
                                                                     const std::string& moduleName) {
    const std::string identity = Resource::identityOfUnitWithBookEid_module(eid, moduleName);
    updateRow(identity, "tempLocation",
              Resource::directoryOfCacheBookModuleCacheWithBookId_eid_module("", eid, moduleName));
    updateRow(identity, "zipLocation",
              Resource::directoryOfZipDownloadBookModuleWithBookId_eid_module("", eid, moduleName));
    // This location is derived from the book code alone, so modules of one book get the same one.
    updateRow(identity, "downloadDownLocation", Resource::directoryOfDownloadBookModuleWithEid(eid));
}

void Util_RecordOfKindsDownload::downloadDownTheTaskWithIdentity(const std::string& identity) {
    if (const auto row = recordOfDownloadStateWithIdentity(identity)) {
        row->delete_();
    }
}

void Util_RecordOfKindsDownload::clearDownloadDataTotally(const std::string& identity) {
    const auto row = recordOfDownloadStateWithIdentity(identity);
    if (!row) {
        return;
    }
    // The paths are read from the row, so this has to run before downloadDownTheTaskWithIdentity
    // deletes it. The row itself survives with its state and URL, and its counts go back to 0.
    deleteResumeDataFile(row->tempLocation());
    deleteFile(row->zipLocation());
    // Only a whole-book download owns its target folder; for a module that location is common to
    // the book's modules, and deleting it would take the others along.
    if (Resource::taskKindOfDownload(identity) == DownloadTaskKindBook) {
        deleteFile(row->downloadDownLocation());
    }
    row->updateByProperty_propertyValue("currentMeta", 0);
    row->updateByProperty_propertyValue("totalMeta", 0);
}

BookPackageState Util_RecordOfKindsDownload::bookStateInLocal(const std::string& eid) {
    // The folder is tested before the row, so a book that is on disk counts as present even while
    // a new download of it is open.
    if (Resource::pathIsExistInLocal(Resource::directoryOfDownloadBookWithEid(eid))) {
        return BookPackageStatePresent;
    }
    return isDownloadStateOfBook(eid) ? BookPackageStateDownloading : BookPackageStateMissing;
}

bool Util_RecordOfKindsDownload::isDownloadStateOfBook(const std::string& eid) {
    return recordOfDownloadStateWithIdentity(Resource::identityOfBookWithEid(eid)) != nullptr;
}

ShelfBookCheck Util_RecordOfKindsDownload::bookOfUserStateInLocal(const std::string& eid) {
    // Here the open row wins over the folder, the reverse of bookStateInLocal: with both there,
    // this answers not yet downloaded while the other answers present.
    if (isDownloadStateOfBook(eid)) {
        return ShelfBookCheckNotYetDownloaded;
    }
    if (!Resource::pathIsExistInLocal(Resource::directoryOfDownloadBookWithEid(eid))) {
        return ShelfBookCheckPackageMissing;
    }
    // A signed-in user needs no shelf row at this point; a signed-out one must have a row under
    // user 0, or the book is reported as missing despite its folder.
    if (ConfigGlobal::loginUserId() != 0) {
        return ShelfBookCheckReady;
    }
    return ModelBookStoreUser::selectByPropertyMaps({{"userId", 0}, {"bookCode", eid}}).empty()
               ? ShelfBookCheckPackageMissing
               : ShelfBookCheckReady;
}

void Util_RecordOfKindsDownload::deleteUserShelfBookWithEid_finishRefreshView(
    const std::string& eid, const std::function<void()>& finish) {
    for (const auto& row : ModelBookStoreUser::selectByPropertyMaps(
             {{"userId", ConfigGlobal::loginUserId()}, {"bookCode", eid}})) {
        row->delete_();
    }
    // Runs before this method returns, and also when no row matched.
    if (finish) {
        finish();
    }
}

void Util_RecordOfKindsDownload::deleteUserShelfBookCombineLocalResourceWithEid_finishRefreshView(
    const std::string& eid, const std::function<void()>& finish) {
    // Null is passed so that the callback waits until the files and records below are dealt with
    // as well.
    deleteUserShelfBookWithEid_finishRefreshView(eid, nullptr);
    for (const auto& row : ModelBookStoreUser::selectByPropertyMaps({{"userId", 0}, {"bookCode", eid}})) {
        row->delete_();
    }
    // Files are removed only if the shared store lists the book. Its row stays, with the cache
    // path blanked, so the book remains known there; the local records are deleted by that row's
    // book id, since only the code was passed in.
    for (const auto& row : ModelBookStoreShare::selectByProperty_propertyValue("bookCode", eid)) {
        UtilBooksOnLocal::bookDeleteLocalFile(Resource::directoryOfDownloadBookWithEid(eid));
        UtilBooksOnLocal::localBookHasRecordDelete(row->bookId());
        row->updateByProperty_propertyValue("bookCachePath", "");
    }
    if (finish) {
        finish();
    }
}

}  // namespace parlivo
