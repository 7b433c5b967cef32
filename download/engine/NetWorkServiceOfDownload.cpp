#include "download/engine/NetWorkServiceOfDownload.h"

#include "download/store/Util_RecordOfKindsDownload.h"
#include "library/DownloadTaskState.h"
#include "library/UserDownloadRunningRecord.h"
#include "library/UtilBooksOnLocal.h"
#include "platform/core/SingleInstance.h"

namespace parlivo {

namespace {

constexpr double kServiceRequestTimeoutSeconds = 10;

UserDownloadRunningRecord::Records rowsOfBook(const std::string& bookId) {
    return UserDownloadRunningRecord::selectByProperty_propertyValue("bookId", bookId);
}

}  // namespace

std::shared_ptr<NetWorkServiceOfDownload> NetWorkServiceOfDownload::sharedNetworkServiceOfDownload() {
    return SingleInstance<NetWorkServiceOfDownload>::get();
}

NetWorkServiceOfDownload::NetWorkServiceOfDownload() {
    HttpClientConfiguration configuration;
    configuration.timeoutSeconds = kServiceRequestTimeoutSeconds;
    auto client = std::make_shared<HttpClient>(configuration);
    client->setOnRedirect([](const HttpTask&, const HttpResponse&) { return false; });
    serviceDownloadManager_ = std::move(client);
}

std::shared_ptr<HttpClient> NetWorkServiceOfDownload::serviceDownloadManager() const {
    std::lock_guard lock(mutex_);
    return serviceDownloadManager_;
}

void NetWorkServiceOfDownload::setServiceDownloadManager(std::shared_ptr<HttpClient> client) {
    std::lock_guard lock(mutex_);
    serviceDownloadManager_ = std::move(client);
}

void NetWorkServiceOfDownload::pauseAllDownlaodProgress() {
    for (const auto& row : UserDownloadRunningRecord::all()) {
        const std::string bookId = row->bookId();
        if (serviceDownloadManager()->runningDownloads().empty()) {
            if (rowsOfBook(bookId).empty()) {
                continue;
            }
            if (UtilBooksOnLocal::bookIsHasInLocal(bookId)) {
                downloadDoneWithBook(bookId);
            } else {
                updateDownloadBookState_state(bookId, DownloadTaskStateResume);
            }
            continue;
        }
        const auto task = downloadTaskOfTheBook_withUrlLoaction(bookId, row->downloadStr());
        if (!task || rowsOfBook(bookId).empty()) {
            continue;
        }
        if (UtilBooksOnLocal::bookIsHasInLocal(bookId)) {
            downloadDoneWithBook(bookId);
            continue;
        }
        pauseDownloadTask_withBookId(task, bookId);
        updateDownloadBookState_state(bookId, DownloadTaskStateResume);
        return;
    }
}

void NetWorkServiceOfDownload::downloadDoneWithBook(const std::string& bookId) {
    for (const auto& row : rowsOfBook(bookId)) {
        row->delete_();
    }
}

void NetWorkServiceOfDownload::updateDownloadBookState_state(const std::string& bookId, std::int64_t state) {
    for (const auto& row : rowsOfBook(bookId)) {
        if (row->downloadState() != state) {
            row->updateByProperty_propertyValue("downloadState", state);
        }
    }
}

void NetWorkServiceOfDownload::pauseDownloadTask_withBookId(const std::shared_ptr<HttpTask>& task,
                                                            const std::string& bookId) {
    if (!task) {
        return;
    }
    updateDownloadBookState_state(bookId, DownloadTaskStatePause);
    const std::string path = UtilBooksOnLocal::bookCacheDirectoryOfLocalWithBookId(bookId);
    serviceDownloadManager()->pauseDownload(task, [path](const Data& resumeData) {
        Util_RecordOfKindsDownload::writeResumeDataFile(path, resumeData);
    });
}

std::shared_ptr<HttpTask> NetWorkServiceOfDownload::downloadTaskOfTheBook_withUrlLoaction(
    const std::string&, const std::string& url) const {
    for (const auto& task : serviceDownloadManager()->runningDownloads()) {
        if (task->originalUrl() == url) {
            return task;
        }
    }
    return nullptr;
}

}  // namespace parlivo
