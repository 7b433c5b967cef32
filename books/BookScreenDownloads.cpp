/*
 * Gathers the steps that several book screens take before, during and after a whole-book download.
 * A start first looks for the book's folder and only then goes to the download manager, and
 * failures come back as tips on the screen that asked. The navigation helpers fill in the next
 * screen before handing it to the stack, and do no navigation when there is none. The last step
 * writes the finished folder into the device's book rows.
 */
#include "books/BookScreenDownloads.h"

#include "api/NetworkServiceBooks.h"
#include "books/BookDetailPanelScreen.h"
#include "download/engine/V3_BooksOfDownloadManager.h"
#include "foundation/BaseViewController.h"
#include "foundation/ConfigGlobal.h"
#include "library/ModelBookInfoDetail.h"
#include "library/ModelBookStoreShare.h"
#include "library/Resource_RecordOfKindsDownload.h"
#include "platform/core/Clock.h"
#include "platform/core/Localization.h"
#include "platform/ui/NavigationController.h"
#include "study/BookStudyController.h"

namespace parlivo::bookscreen {

namespace {

// Passed with a first start and with a restart alike, so both ask for the same mode.
constexpr int kWholeBookMode = 1;

}  // namespace

bool startWholeBook(V3_BooksOfDownloadManager& manager, const std::string& eid, bool afterFailure) {
    // The folder's presence alone decides; its contents are not examined. This check also guards
    // the restart, so a folder left on the device stops that as well.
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

void loadDetail(BaseViewController& screen, const ModelBookInfoDetail& opened,
                std::function<void(std::shared_ptr<ModelBookInfoDetail>)> show) {
    const std::string failed = localizedString("获取书本详情失败");
    screen.requests().send(
        NetworkServiceBooks::requestBookDetailInfoWithUserId_withBookId_withCode_withSuccess_failure,
        ConfigGlobal::loginUserId(), opened.bookId(), opened.code(),
        whenReceived(
            [&screen, failed, show = std::move(show)](const std::shared_ptr<ModelBookInfoDetail>& detail) {
                // An answer can count as received and still carry no detail, so `show` is never
                // called with null.
                if (!detail) {
                    screen.showFailedTips(failed);
                    return;
                }
                show(detail);
            })
            .orTip(failed)
            .refusalTip(failed));
}

void replaceAboveFirstScreen(ui::ViewController& screen, std::shared_ptr<ui::ViewController> next) {
    const auto navigation = screen.navigationController();
    if (!navigation) {
        return;
    }
    next->setHidesBottomBarWhenPushed(true);
    // Keeps the bottom screen and drops all others, including `screen` itself unless it is the
    // bottom one.
    navigation->setViewControllers_animated({navigation->viewControllers().front(), std::move(next)}, false);
}

void pushDetailOfBook(ui::ViewController& screen, std::shared_ptr<BookDetailPanelScreen> detail,
                      const std::string& bookId) {
    detail->setHidesBottomBarWhenPushed(true);
    // The model carries nothing but the id, so the detail screen has to obtain the rest. It is set
    // before the push so that the screen has it when it appears.
    auto model = std::make_shared<ModelBookInfoDetail>();
    model->setBookId(bookId);
    detail->setDetailOfBook(model);
    if (const auto navigation = screen.navigationController()) {
        navigation->pushViewController_animated(std::move(detail), true);
    }
}

void pushStudyOfBook(ui::ViewController& screen, const UserBookShelfOnLocal& item) {
    auto study = std::make_shared<BookStudyController>();
    study->setHidesBottomBarWhenPushed(true);
    study->setBookId(item.bookId);
    study->setBookEid(item.bookCode);
    if (const auto navigation = screen.navigationController()) {
        navigation->pushViewController_animated(std::move(study), true);
    }
}

// Every row with this book id gets the new folder and keeps its other values, the download time
// included. Returning when rows were found prevents a second row for the same book; only a newly
// inserted row takes its fields from the shelf item and the current time.
void recordBookOnDevice(const UserBookShelfOnLocal& item, const std::string& folder) {
    const auto rows = ModelBookStoreShare::selectByProperty_propertyValue("bookId", item.bookId);
    for (const auto& row : rows) {
        row->updateByProperty_propertyValue("bookCachePath", folder);
    }
    if (!rows.empty()) {
        return;
    }
    ModelBookStoreShare row;
    row.setBookId(item.bookId);
    row.setBookCode(item.bookCode);
    row.setBookName(item.bookName);
    row.setBookCover(item.bookCover);
    row.setBookUnits(item.bookUnits);
    row.setBookCachePath(folder);
    row.setTimeStampDownload(Clock::currentTime());
    row.insert();
}

}  // namespace parlivo::bookscreen
