// The download manager screen as the module download manager's delegate. Reports come on the
// manager's download queue; each is handed to the main queue, in arrival order, before it
// touches a list, a model or the view.
#include "download/screens/V3_DownloadManagerControl.h"
#include "library/DownloadTaskState.h"
#include "library/Resource_RecordOfKindsDownload.h"

namespace parlivo {

// Resolves a module's identity to a book key and a module name, then passes both to the step that
// fits the report: address arrived, stopped, progressed, finished or resumed. A failed download
// takes the path of a failed address request, and a deleted cache task that of a cleared download.
// A finished module also leaves its book's not-downloaded list, and for the selected book the next
// download is started. Responses and errors are dropped; the identity, and the counts for
// progress, are what the steps work from.
void V3_DownloadManagerControl::requestTheBookLocationResult_withIdentity(const std::string& url,
                                                                          const std::string& identity) {
    (void)url;
    requests().onMain([this, identity] {
        unitAddressArrived(bookOfIdentity(identity),
                           Resource_RecordOfKindsDownload::moduleOfUnitsWithIdentity(identity));
    });
}

void V3_DownloadManagerControl::requestTheBookLocationResultFailed_response(
    const std::string& identity, const std::optional<HttpError>& error) {
    (void)error;
    requests().onMain([this, identity] {
        unitStoppedRunning(bookOfIdentity(identity),
                           Resource_RecordOfKindsDownload::moduleOfUnitsWithIdentity(identity));
    });
}

void V3_DownloadManagerControl::downloadFailedOfTheTask_response(const std::string& identity,
                                                                 const std::optional<HttpError>& error) {
    requestTheBookLocationResultFailed_response(identity, error);
}

void V3_DownloadManagerControl::downloadTheProgressOfTheTask_downProgressObj(
    const std::string& identity, const DownloadProgress& progress) {
    // Both values are captured by copy, because the references belong to the caller and may be
    // gone when the block runs.
    requests().onMain([this, identity, progress] {
        unitProgressed(bookOfIdentity(identity),
                       Resource_RecordOfKindsDownload::moduleOfUnitsWithIdentity(identity), progress);
    });
}

void V3_DownloadManagerControl::cacheSuccessOfTheTask_response(const std::string& identity,
                                                               const std::optional<std::string>& response) {
    (void)response;
    requests().onMain([this, identity] {
        const BookKey book = bookOfIdentity(identity);
        const std::string unitName = Resource_RecordOfKindsDownload::moduleOfUnitsWithIdentity(identity);
        unitFinished(book, unitName);
        // A module of another book only leaves that book's entry in the per-book lists, found by
        // index; a code without an index changes no list. The return keeps the row reload, the
        // next start and the tip to the selected book.
        if (!isSelectedBook(book)) {
            if (const auto index = indexOfBookCode(book.bookCode)) {
                listRemove(
                    modelOfDownloadManager()->array_unitsOfUnDownloadBook()[static_cast<std::size_t>(*index)],
                    unitName);
            }
            return;
        }
        const auto notDownloaded = curSelect_Book()->array_book_unDownloadUnits();
        if (notDownloaded) {
            listRemove(notDownloaded, unitName);
        }
        if (const auto row = rowOfUnit(unitName)) {
            viewDownloadManager()->detailUnitCellReload_localState_downloadState(*row, 0,
                                                                                 DownloadTaskStateDown);
        }
        downloadTheNext();
        // The module was removed above, so with one left the list is now empty and the tip shows;
        // with two left it does not. A null list counts as empty.
        if (!notDownloaded || notDownloaded->empty()) {
            requests().onMain([this] {
                showSuccessTips("本书已下载所有资源");
                deselectAllStateButton();
            });
        }
    });
}

// Clears the module as a success does, but removes nothing from the not-downloaded lists and
// starts no next download. Both values of isDelete lead to the same steps.
void V3_DownloadManagerControl::cacheDataIsHasDelete_isDelete(const std::string& identity, bool isDelete) {
    (void)isDelete;
    requests().onMain([this, identity] {
        const BookKey book = bookOfIdentity(identity);
        const std::string unitName = Resource_RecordOfKindsDownload::moduleOfUnitsWithIdentity(identity);
        unitFinished(book, unitName);
        if (isSelectedBook(book)) {
            reloadUnitRow(unitName);
        }
    });
}

void V3_DownloadManagerControl::deleteTaskOfCache(const std::string& identity) {
    // Sent for whole-book downloads only, which this screen does not list; a module identity
    // is handled as a cleared download.
    cacheDataIsHasDelete_isDelete(identity, true);
}

void V3_DownloadManagerControl::cancelResumeDataWithWWan() {
    // The qualified name matters: a bare call would find this method again and recurse without
    // end.
    ModuleManagerScreen::cancelResumeDataWithWWan();
}

void V3_DownloadManagerControl::certainResumeDataWithIdentity(const std::string& identity) {
    requests().onMain([this, identity] {
        const std::string unitName = Resource_RecordOfKindsDownload::moduleOfUnitsWithIdentity(identity);
        // An identity that yields no module name leaves nothing to resume.
        if (unitName.empty()) {
            return;
        }
        // The first callback just reloads the row; the second also starts the next download.
        resumeUnit(
            bookOfIdentity(identity), unitName, [this, unitName] { reloadUnitRow(unitName); },
            [this, unitName] {
                reloadUnitRow(unitName);
                downloadTheNext();
            });
    });
}

}  // namespace parlivo
