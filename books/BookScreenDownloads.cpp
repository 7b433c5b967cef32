#include "books/BookScreenDownloads.h"

#include "download/engine/V3_BooksOfDownloadManager.h"
#include "foundation/BaseViewController.h"
#include "library/Resource_RecordOfKindsDownload.h"
#include "platform/core/Localization.h"

namespace parlivo::bookscreen {

namespace {

constexpr int kWholeBookMode = 1;

}  // namespace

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

void showLocationFailureTip(BaseViewController& screen, const std::optional<HttpError>& error) {
    if (!error) {
        screen.showFailedTips(localizedString("获取书本下载地址失败，请稍后重试"));
    } else if (error->statusCode() == 440) {
        screen.showFailedTips(localizedString("请把设备的日期设置成与当前日期一致"));
    }
}

}  // namespace parlivo::bookscreen
