/*
 * Keeps one mutex-guarded flag: pausing clears it, and a check that finds Wi-Fi sets it, while
 * other network states leave it alone.
 */
#include "download/V3_BooksOfDownloadManager.h"

#include "platform/core/SingleInstance.h"
#include "platform/net/ReachabilityMonitor.h"

namespace parlivo {

std::shared_ptr<V3_BooksOfDownloadManager> V3_BooksOfDownloadManager::shareManagerOfDownloadBook() {
    // The lambda can reach the private constructor; std::make_shared could not.
    return SingleInstance<V3_BooksOfDownloadManager>::get(
        [] { return std::shared_ptr<V3_BooksOfDownloadManager>(new V3_BooksOfDownloadManager()); });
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
    // The setter locks mutex_ itself, so it must not be held here.
    setIsShowTipsOfUseWWan(false);
}

void V3_BooksOfDownloadManager::checkOnlineStateToResume() {
    if (ReachabilityMonitor::shared().status() == ReachabilityMonitor::kReachableViaWiFi) {
        setIsShowTipsOfUseWWan(true);
    }
}

}  // namespace parlivo
