#include "download/V3_BooksOfDownloadManager.h"

#include "platform/net/ReachabilityMonitor.h"

namespace parlivo {

namespace {

std::mutex& managerMutex() {
    static std::mutex mutex;
    return mutex;
}

std::shared_ptr<V3_BooksOfDownloadManager>& managerSlot() {
    static std::shared_ptr<V3_BooksOfDownloadManager> manager;
    return manager;
}

}  // namespace

std::shared_ptr<V3_BooksOfDownloadManager> V3_BooksOfDownloadManager::shareManagerOfDownloadBook() {
    std::lock_guard lock(managerMutex());
    auto& manager = managerSlot();
    if (!manager) {
        manager.reset(new V3_BooksOfDownloadManager());
    }
    return manager;
}

void V3_BooksOfDownloadManager::resetForTesting() {
    std::lock_guard lock(managerMutex());
    managerSlot().reset();
}

bool V3_BooksOfDownloadManager::isShowTipsOfUseWWan() const {
    std::lock_guard lock(mutex_);
    return isShowTipsOfUseWWan_;
}

void V3_BooksOfDownloadManager::setIsShowTipsOfUseWWan(bool show) {
    std::lock_guard lock(mutex_);
    isShowTipsOfUseWWan_ = show;
}

void V3_BooksOfDownloadManager::pauseAllDownloadTask() {
    setIsShowTipsOfUseWWan(false);
}

void V3_BooksOfDownloadManager::checkOnlineStateToResume() {
    if (ReachabilityMonitor::shared().status() == ReachabilityMonitor::kReachableViaWiFi) {
        setIsShowTipsOfUseWWan(true);
    }
}

}  // namespace parlivo
