/*
 * Shows the open class's notices page by page and handles writing, copying and deleting them. A
 * paged list asks loadNoticeListRequest for pages, turns the replies into rows and has the view
 * redraw them. Tapping a row stores the notice in selectNotice_ and opens an action sheet, whose
 * button then leads to copying or to a confirmed deletion. A deleted notice is taken out of the
 * loaded rows directly, without fetching the list again.
 */
#include "classes/ClassOfNoticeController.h"

#include "api/NetworkServiceClass.h"
#include "classes/ClassOfCreateNoticeController.h"
#include "classes/ClassTabBarController.h"
#include "foundation/ConfigParamsMean.h"
#include "foundation/text/NormalisedText.h"
#include "foundation/views/UIColorHex.h"
#include "platform/core/Localization.h"
#include "platform/core/WeakCallback.h"
#include "platform/ui/BundleImageName.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/NavigationItem.h"
#include "platform/ui/Pasteboard.h"
#include "platform/ui/Screen.h"
#include "platform/widgets/BlockAlert.h"
#include "records/ModelNoticeList.h"

namespace parlivo {

namespace {

// The three bars take 113 together, so a screen 568 high leaves 455 for the notices.
constexpr double kNoticeNavigationBarHeight = 44;
constexpr double kNoticeStatusBarHeight = 20;
constexpr double kNoticeTabBarHeight = 49;
// Positions in the action sheet, matching the order of the titles passed in
// noticeDidSelectInIndex. Reordering those titles means changing these numbers too.
constexpr int kNoticeDeleteButton = 0;
constexpr int kNoticeCopyButton = 1;
// Belongs to the confirmation alert, not the action sheet, so sharing the value 1 with the copy
// button causes no clash.
constexpr int kNoticeConfirmButton = 1;

}  // namespace

void ClassOfNoticeController::viewDidLoad() {
    ClassTabRootController::viewDidLoad();
    setHidesBottomBarWhenPushed(false);
    setEdgesForExtendedLayout(ui::RectEdgeNone);
    view()->setBackgroundColor(UIColorHex::colorMainBg());
    // The button for writing a notice is added for teachers alone.
    if (ConfigParamsMean::loginUserIsTeacher()) {
        navigationItem()->setRightBarButtonItem(
            navigationOfBarButton_withSel(ui::bundleImageName("addtag.png"), [this] { createNewNotice(); }));
    }
    setUpViews();
}

void ClassOfNoticeController::setUpViews() {
    const auto screen = ui::Screen::mainScreen().bounds().size;
    view_notice_ = ViewOfClassNotice::initWithFrame(
        {0, 0, screen.width,
         screen.height - kNoticeNavigationBarHeight - kNoticeStatusBarHeight - kNoticeTabBarHeight});
    view_notice_->setDelegate(std::dynamic_pointer_cast<ViewOfClassNoticeDelegate>(shared_from_this()));
    view()->addSubview(view_notice_);

    // The table and the two controls come from the view, so it must exist before the paging is
    // attached. Afterwards the paging calls back with the page number to load.
    notices_.attachToControls(view_notice_->tableView(), view_notice_->refreshControl(),
                              view_notice_->loadMoreControl(),
                              [this](std::int32_t page) { loadNoticeListRequest(page); });
    notices_.setOnShown([this] { view_notice_->reloadNoticeData(notices_.rows()); });
}

void ClassOfNoticeController::viewWillAppear(bool animated) {
    ClassTabRootController::viewWillAppear(animated);
    // A notice written on the pushed screen shows up on return, because every appearance starts
    // again from a refresh.
    pullRefreshData();
}

void ClassOfNoticeController::loadNoticeListRequest(std::int32_t page) {
    requests().send(
        NetworkServiceClass::requestClassOfNoticeListWithClassId_page_rows_startDate_endDate_success_failure,
        ClassTabBarController::openClassId(), page, pageRows_, "", "",
        notices_
            .reply([this](const std::shared_ptr<ModelNoticeList>& list) {
                // A missing list counts as an empty page and keeps the last known total, so one
                // bad reply does not reset the count to 0.
                if (!list) {
                    return Notices::Page{{}, total_};
                }
                // The total is kept here as well as given to the paging, because the missing-list
                // case above falls back on it.
                total_ = list->total;
                return Notices::Page{list->records, list->total};
            })
            .quietRefusal());
}

void ClassOfNoticeController::pullRefreshData() {
    notices_.refresh();
}

void ClassOfNoticeController::loadMoreData() {
    notices_.loadMore();
}

void ClassOfNoticeController::createNewNotice() {
    auto create = std::make_shared<ClassOfCreateNoticeController>();
    // The class id is fixed when the screen opens, so the new notice goes to the class that was
    // open at that moment.
    create->setClassId(ClassTabBarController::openClassId());
    if (const auto navigation = navigationController()) {
        navigation->pushViewController_animated(create, true);
    }
}

// The view's own way to the new-notice screen; it shares createNewNotice with the navigation bar
// button.
void ClassOfNoticeController::sendNewNotice() {
    createNewNotice();
}

void ClassOfNoticeController::noticeDidSelectInIndex(int row) {
    const auto& notices = notices_.rows();
    // With 10 notices loaded, rows 0 to 9 pass and row 10 is ignored. The negative test comes
    // first because the cast to an unsigned type would turn -1 into a huge number.
    if (row < 0 || static_cast<std::size_t>(row) >= notices.size()) {
        return;
    }
    // Holding the notice itself rather than its row number keeps the choice valid if a refresh
    // moves or replaces the rows while the sheet is up.
    selectNotice_ = notices[static_cast<std::size_t>(row)];
    ui::ActionSheet::create("", std::dynamic_pointer_cast<ui::ActionSheetDelegate>(shared_from_this()),
                            std::string("取消"), std::nullopt, {"删除通知", "复制通知"})
        ->showInView(view());
}

// Works on selectNotice_, which was set before the sheet opened. Any index other than the two
// named ones does nothing.
void ClassOfNoticeController::actionSheet_didDismissWithButtonIndex(ui::ActionSheet&, int buttonIndex) {
    if (buttonIndex == kNoticeDeleteButton) {
        deleteTheClassNotice();
    } else if (buttonIndex == kNoticeCopyButton) {
        copyTheClassNotice();
    }
}

void ClassOfNoticeController::actionSheetCancel(ui::ActionSheet&) {}

void ClassOfNoticeController::copyTheClassNotice() {
    // With no notice selected, an empty text is used in place of its content.
    ui::Pasteboard::generalPasteboard()->setString(
        NormalisedText::normalised(selectNotice_ ? selectNotice_->content() : ""));
    showSuccessTips("复制成功");
}

void ClassOfNoticeController::deleteTheClassNotice() {
    // The notice confirmed is the one deleted, whatever is tapped while the alert is up.
    const auto notice = selectNotice_;
    if (!notice) {
        return;
    }
    BlockAlert::showWithTitle(
        "", "确定要删除吗？", std::string("取消"), {"确定"},
        weakCallback(weak_from_this(), [this, notice](ui::AlertView&, int buttonIndex) {
            if (buttonIndex != kNoticeConfirmButton) {
                return;
            }
            // The notice is named by its own id; the class id is sent as 0 and the list of ids is
            // empty.
            requests().send(
                NetworkServiceClass::
                    requestClassOfRemoveNoticeWithClassId_classNotificationId_removeIds_success_failure,
                0, notice->id(), std::vector<std::int64_t>{},
                whenAccepted([this, notice] {
                    // The row goes after the server has accepted the deletion. On a refusal the
                    // list stays as it was and the tip is shown.
                    removeDeletedNotice(notice);
                }).orTip(localizedString("服务器未知错误，删除通知失败")));
        }));
}

void ClassOfNoticeController::removeDeletedNotice(const std::shared_ptr<ModelNotice>& notice) {
    showSuccessTipsToWindow("删除成功");
    notices_.removeRow(notice);
    // The view draws from the rows it was last given, so it is handed the shortened list
    // explicitly.
    view_notice_->reloadNoticeData(notices_.rows());
}

}  // namespace parlivo
