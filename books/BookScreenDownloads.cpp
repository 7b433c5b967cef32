#include "books/BookScreenDownloads.h"

#include "download/engine/NetworkOfDownload.h"
#include "download/engine/V3_BooksOfDownloadManager.h"
#include "foundation/BaseViewController.h"
#include "library/Resource_RecordOfKindsDownload.h"
#include "platform/core/DispatchQueue.h"
#include "platform/core/Localization.h"
#include "platform/core/WeakCallback.h"

namespace parlivo::bookscreen {

namespace {

constexpr int kWholeBookMode = 1;

}  // namespace

void runWhenOnline(const std::function<void()>& action) {
    const auto network = NetworkOfDownload::sharedDownloadNetworkService();
    switch (network->onlineState()) {
        case 2:
            action();
            break;
        case 1:
            network->showUseViaWWANAlertWithCancel_withCertainUse([] {}, action);
            break;
        case 0:
        case -1:
            network->showUserCloseTheConnection();
            break;
        default:
            break;
    }
}

bool startWholeBook(V3_BooksOfDownloadManager& manager, const std::string& eid, bool afterFailure) {
    if (Resource_RecordOfKindsDownload::pathIsExistInLocal(
            Resource_RecordOfKindsDownload::directoryOfDownloadBookWithEid(eid))) {
        return false;
    }
    if (afterFailure) {
        manager.reDownloadTheBookOfFailed_model(eid, kWholeBookMode);
    } else {
        manager.requestDownloadTheBookUrl_model(eid, kWholeBookMode);
    }
    return true;
}

std::function<void()> onMainWhileAlive(std::weak_ptr<const void> owner, std::function<void()> work) {
    return [owner = std::move(owner), work = std::move(work)] {
        DispatchQueue::main()->async(weakCallback(owner, work));
    };
}

void showLocationFailureTip(BaseViewController& screen, const std::optional<HttpError>& error) {
    if (!error) {
        screen.showFailedTips(localizedString("获取书本下载地址失败，请稍后重试"));
    } else if (error->statusCode() == 440) {
        screen.showFailedTips(localizedString("请把设备的日期设置成与当前日期一致"));
    }
}

}  // namespace parlivo::bookscreen
