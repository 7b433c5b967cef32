/*
 * Runs the class home: it builds the list view, fills it through a paged list and turns the user's
 * taps into navigation. Pulls and the screen's appearance go to the paging, which calls
 * loadClassData with a page number, and the reply goes back through the paging to the list view.
 * The "+" button shows a one-entry pop-up whose choice comes back through popDidSlected.
 * viewDidLoad has to run first, because the paging is attached to controls that setUpViews
 * creates.
 */
#include "classes/ClassController.h"

#include "api/NetworkServiceClass.h"
#include "classes/ClassOfCreateController.h"
#include "classes/ClassOfJoinInController.h"
#include "classes/ClassTabBarController.h"
#include "foundation/ConfigGlobal.h"
#include "foundation/ModelUser.h"
#include "foundation/views/FormMetrics.h"
#include "platform/core/WeakCallback.h"
#include "platform/ui/BundleImageName.h"
#include "platform/ui/Color.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/NavigationItem.h"
#include "platform/ui/Screen.h"
#include "records/ModelClassList.h"

namespace parlivo {

namespace {

constexpr std::int32_t kClassHomeTeacherRole = 3;
constexpr double kNavigationBarHeight = 44;
constexpr double kStatusBarHeight = 20;
constexpr double kTabBarHeight = 49;
// The "+" pop-up hangs just below the navigation bar, in points whatever the device.
constexpr double kPopUpTop = 64;

// With no login user this is false, so a visitor is treated like any other non-teacher and is
// offered joining.
bool classHomeUserIsTeacher() {
    const auto user = ConfigGlobal::loginUser();
    return user && user->userRole() == kClassHomeTeacherRole;
}

}  // namespace

void ClassController::viewDidLoad() {
    BaseViewController::viewDidLoad();
    setTitle("班级");
    // With no extended edges the content starts below the navigation bar, so setUpViews can place
    // the list at y 0 and take the bars off its height.
    setEdgesForExtendedLayout(ui::RectEdgeNone);
    view()->setBackgroundColor(ui::Color::whiteColor());
    navigationItem()->setRightBarButtonItem(navigationOfBarButton_withSel(
        ui::bundleImageName("addtag.png"), [this] { barRightOfCreateClassAction(); }));
    setStanderBackButton();
    setUpViews();
}

void ClassController::setUpViews() {
    const auto screen = ui::Screen::mainScreen().bounds().size;
    // The height is what the bars leave: on a 568-point screen, 568 - 44 - 20 - 49 = 455 points.
    classView_ = ClassView::initWithFrame(
        {0, 0, screen.width, screen.height - kNavigationBarHeight - kStatusBarHeight - kTabBarHeight});
    const auto self = std::static_pointer_cast<ClassController>(shared_from_this());
    classView_->setCtrOfClass(self);
    // The callbacks are tied to weak_from_this() because the controller owns classView_; a strong
    // reference captured in them would make the two keep each other alive.
    classView_->setLoadMoreData(weakCallback(weak_from_this(), [this] { loadMoreData(); }));
    classView_->setRefreshData(weakCallback(weak_from_this(), [this] { pullToRefreshData(); }));
    classView_->setJoinToClass(weakCallback(weak_from_this(), [this] { gotoJoinClassView(); }));
    classView_->setSelectClassInIndexPath(weakCallback(
        weak_from_this(), [this](const ui::IndexPath& indexPath) { editClassInIndex(indexPath); }));
    view()->addSubview(classView_);

    // This comes after classView_ is created, since the paging takes its table and both pull
    // controls. The last argument is how refresh() and loadMore() come back to loadClassData.
    classes_.attachToControls(classView_->tableV(), classView_->refreshControl(),
                              classView_->loadMoreControl(),
                              [this](std::int32_t page) { loadClassData(page); });
    // The view gets the paging's whole row list, the same one editClassInIndex indexes, so a
    // tapped row number matches a class.
    classes_.setOnShown([this] { classView_->reloadClassData(classes_.rows()); });
}

void ClassController::viewWillAppear(bool animated) {
    BaseViewController::viewWillAppear(animated);
    pullToRefreshData();
}

void ClassController::loadClassData(std::int32_t page) {
    requests().send(NetworkServiceClass::requestClassGetListWithPage_rows_success_failure, page, pageRows_,
                    classes_
                        .reply([this](const std::shared_ptr<ModelClassList>& list) {
                            // An answer without a list gives an empty page and keeps the last
                            // known count: after a total of 23, total_ stays 23 instead of
                            // dropping to 0.
                            if (!list) {
                                return Classes::Page{{}, total_};
                            }
                            total_ = list->total;
                            return Classes::Page{list->classList, list->total};
                        })
                        .quietRefusal());
}

void ClassController::pullToRefreshData() {
    classes_.refresh();
}

void ClassController::loadMoreData() {
    classes_.loadMore();
}

void ClassController::barRightOfCreateClassAction() {
    popSelectView()->showPopView();
}

// The role is read on each call, so a pop-up built after a change of login carries the right
// title. The previous pop-up is replaced, not reused.
std::shared_ptr<PopOfSelectBookDownloadView> ClassController::popSelectView() {
    const double width = FormMetrics().x(120, 200);
    const double screenWidth = ui::Screen::mainScreen().bounds().size.width;
    // The left edge is the screen width less the pop-up's width, which puts its right edge at the
    // screen's: a width of 120 on a 320-point screen starts at x 200.
    popSelectView_ = PopOfSelectBookDownloadView::create(
        {screenWidth - width, kPopUpTop, width, 0}, "", view(),
        std::dynamic_pointer_cast<PopViewDelegate>(shared_from_this()),
        {classHomeUserIsTeacher() ? "创建班级" : "加入班级"}, ui::Color::clearColor(), 1);
    return popSelectView_;
}

// The pop-up has a single entry, so index 0 is the one choice acted on. The role is tested again
// here rather than passed along, so this test and the title chosen in popSelectView must stay in
// step.
void ClassController::popDidSlected(std::int32_t index) {
    if (index != 0) {
        return;
    }
    // Every role but a teacher's joins, as the empty list's button does.
    if (classHomeUserIsTeacher()) {
        gotoCreateClassView();
    } else {
        gotoJoinClassView();
    }
}

void ClassController::gotoCreateClassView() {
    if (const auto navigation = navigationController()) {
        navigation->pushViewController_animated(std::make_shared<ClassOfCreateController>(), true);
    }
}

void ClassController::gotoJoinClassView() {
    if (const auto navigation = navigationController()) {
        navigation->pushViewController_animated(std::make_shared<ClassOfJoinInController>(), true);
    }
}

void ClassController::editClassInIndex(const ui::IndexPath& indexPath) {
    const auto& classes = classes_.rows();
    // With ten classes loaded, rows 0 to 9 pass and row 10 returns before the vector is indexed.
    if (indexPath.row < 0 || static_cast<std::size_t>(indexPath.row) >= classes.size()) {
        return;
    }
    const auto tabBar = ClassTabBarController::sharedClassTabBar();
    // The tab bar comes from a shared accessor rather than being built here, so the tapped class
    // is handed over before it is presented; its screens work on the class it holds.
    tabBar->setModelOfClass(classes[static_cast<std::size_t>(indexPath.row)]);
    if (const auto navigation = navigationController()) {
        navigation->presentViewController_animated_completion(tabBar, true, [] {});
    }
}

}  // namespace parlivo
