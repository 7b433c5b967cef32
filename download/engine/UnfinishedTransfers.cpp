#include "download/engine/UnfinishedTransfers.h"

#include "download/engine/DownloadChecks.h"
#include "download/engine/NetworkOfDownload.h"
#include "download/store/RecordOfModelKindsDownload.h"
#include "download/store/Util_RecordOfKindsDownload.h"

namespace parlivo {

namespace {

// The row that should go on with a transfer of this address: one loading it, without resume
// data of its own (those are newer than a transfer cut by a kill).
std::shared_ptr<RecordOfModelKindsDownload> rowLoading(const std::string& url) {
    for (const auto& row :
         RecordOfModelKindsDownload::selectByProperty_propertyValue("onlineLocationUrl", url)) {
        if (!row->tempLocation().empty() && !downloadchecks::readableResumeData(row->tempLocation())) {
            return row;
        }
    }
    return nullptr;
}

}  // namespace

void keepUnfinishedTransfersForTheirRows() {
    const auto client = NetworkOfDownload::sharedDownloadNetworkService()->serviceManagerOfDownLoad();
    for (const auto& unfinished : client->unfinishedDownloadsOfEarlierRuns()) {
        if (const auto row = rowLoading(unfinished.url)) {
            Util_RecordOfKindsDownload::writeResumeDataFile(row->tempLocation(), unfinished.resumeData);
        } else {
            client->discardResumeData(unfinished.resumeData);
        }
    }
}

}  // namespace parlivo
