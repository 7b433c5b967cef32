// The older download manager screen as the earlier module service's delegate. Reports come on
// the download queue; each is handed to the main queue, in arrival order, before it touches a
// list, a model or the view. A report's book is the selected one when its book id is.
#include "download/screens/DonwloadManagerController_2.h"
#include "library/DownloadTaskState.h"
#include "library/Resource_RecordOfKindsDownload.h"

namespace parlivo {

void DonwloadManagerController_2::bookUnitUrlLocation_bookId_bookEid_unit(const std::string& url,
                                                                          const std::string& bookId,
                                                                          const std::string& bookEid,
                                                                          const std::string& unit) {
    (void)url;
    requests().onMain([this, book = BookKey{bookId, bookEid}, unit] { unitAddressArrived(book, unit); });
}

void DonwloadManagerController_2::bookUnitGetUrlLocationFailed_bookEid_unit_response(
    const std::string& bookId, const std::string& bookEid, const std::string& unit,
    const std::optional<HttpError>& error) {
    (void)error;
    requests().onMain([this, book = BookKey{bookId, bookEid}, unit] { unitStoppedRunning(book, unit); });
}

void DonwloadManagerController_2::bookUnitDownloadFailedOfBook_bookEid_unit_response(
    const std::string& bookId, const std::string& bookEid, const std::string& unit,
    const std::optional<HttpError>& error) {
    bookUnitGetUrlLocationFailed_bookEid_unit_response(bookId, bookEid, unit, error);
}

void DonwloadManagerController_2::bookUnitProgressOfBook_bookEid_unit_downProgressObj(
    const std::string& bookId, const std::string& bookEid, const std::string& unit,
    const DownloadProgress& progress) {
    requests().onMain(
        [this, book = BookKey{bookId, bookEid}, unit, progress] { unitProgressed(book, unit, progress); });
}

void DonwloadManagerController_2::bookUnitCacheSuccessOfBook_bookEid_unit_response(
    const std::string& bookId, const std::string& bookEid, const std::string& unit,
    const std::string& response) {
    (void)response;
    requests().onMain([this, book = BookKey{bookId, bookEid}, unit] {
        unitFinished(book, unit);
        if (!isSelectedBook(book)) {
            return;
        }
        if (const auto row = rowOfUnit(unit)) {
            // Local state 1: the unit is on the device, in the older rows' numbering.
            viewDownloadManager()->detailUnitCellReload_localState_downloadState(*row, 1,
                                                                                 DownloadTaskStateDown);
        }
        downloadTheNext();
    });
}

void DonwloadManagerController_2::certainResumeDataWithIdentity(const std::string& identity) {
    requests().onMain([this, identity] {
        const std::string unitName = Resource_RecordOfKindsDownload::moduleOfUnitsWithIdentity(identity);
        if (unitName.empty()) {
            return;
        }
        resumeUnit(
            {selectedBook().bookId, Resource_RecordOfKindsDownload::eidOfUnitsWithIdentity(identity)},
            unitName, [this] { reloadDetailView(); },
            [this] {
                reloadDetailView();
                downloadTheNext();
            });
    });
}

}  // namespace parlivo
