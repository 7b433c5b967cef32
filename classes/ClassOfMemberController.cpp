/*
 * Lists the open class's members page by page and offers menus for adding, editing and ordering
 * them. The paged list drives loading: the refresh and load-more controls, or the methods here,
 * ask it for a page, it calls loadClassData, and its shown callback passes the rows and the total
 * to the view. One pop-up type serves both menus, so typeOfPop_ records which menu is open and
 * decides what a chosen index means. Changing the order stores it and then refreshes, since page
 * requests read the stored order.
 */
#include "classes/ClassOfMemberController.h"

#include "classes/ClassMemberContact.h"
#include "classes/ClassMemberPages.h"
#include "classes/ClassOfAddMemberController.h"
#include "classes/ClassOfEditMemberController.h"
#include "classes/ClassOfSearchMemberController.h"
#include "foundation/ConfigParamsMean.h"
#include "foundation/views/FormMetrics.h"
#include "foundation/views/UIColorHex.h"
#include "platform/ui/BundleImageName.h"
#include "platform/ui/Color.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/NavigationItem.h"
#include "platform/ui/Screen.h"

namespace parlivo {

namespace {

// The bars add up to 113, so a screen 568 high leaves 455 for the member list.
constexpr double kMemberBarsHeight = 44 + 20 + 49;  // navigation bar, status bar, tab bar
// The menus hang below the navigation bar and the list's header.
constexpr double kMemberMenuTop = 64;

// Kept in typeOfPop_, and read twice: when the menu's rows are built and again when one of them is
// chosen.
enum MemberMenu : std::uint32_t { MemberMenuAddAndEdit = 0, MemberMenuOrder = 1 };

}  // namespace

void ClassOfMemberController::viewDidLoad() {
    ClassTabRootController::viewDidLoad();
    setEdgesForExtendedLayout(ui::RectEdgeNone);
    view()->setBackgroundColor(UIColorHex::colorMainBg());
    initNavigationBarButton();
    setUpViews();
}

void ClassOfMemberController::initNavigationBarButton() {
    auto search = navigationOfBarButton_withSel(ui::bundleImageName("fragment_stu_record_search.png"),
                                                [this] { searchAction(); });
    // Searching is open to everyone, so the search button is built before the check; the add
    // button is given to teachers alone.
    if (ConfigParamsMean::loginUserIsTeacher()) {
        navigationItem()->setRightBarButtonItems(
            {navigationOfBarButton_withSel(ui::bundleImageName("addtag.png"), [this] { addMemberAction(); }),
             std::move(search)});
    } else {
        navigationItem()->setRightBarButtonItems({std::move(search)});
    }
}

void ClassOfMemberController::setUpViews() {
    const auto screen = ui::Screen::mainScreen().bounds().size;
    view_member_ = ViewOfClassMember::initWithFrame({0, 0, screen.width, screen.height - kMemberBarsHeight});
    view_member_->setDelegate(std::dynamic_pointer_cast<ViewOfClassMemberDelegate>(shared_from_this()));
    view()->addSubview(view_member_);
    // The view gets the order and total in force before any page arrives, so its header agrees
    // with the controller from the start.
    view_member_->setOrderBy(orderOfBy_);
    view_member_->setDataTotal(total_);
    // From here the paged list decides which page is wanted and when; loadClassData merely carries
    // out the request. The table and both controls belong to the view, which therefore has to be
    // created first.
    array_Member_.attachToControls(view_member_->tableV_Member(), view_member_->refreshControl(),
                                   view_member_->loadMoreControl(),
                                   [this](std::int32_t page) { loadClassData(page); });
    // Runs when the list has rows to show. The total is read at that moment, not when the callback
    // is set.
    array_Member_.setOnShown([this] {
        view_member_->reloadMemberData(array_Member_.rows());
        view_member_->setDataTotal(total_);
    });
}

void ClassOfMemberController::viewWillAppear(bool animated) {
    ClassTabRootController::viewWillAppear(animated);
    // Reloading on every appearance also brings in changes made on the add and edit screens once
    // the user comes back from them.
    pullRefreshData();
}

void ClassOfMemberController::loadClassData(std::int32_t page) {
    // The order is read anew for every page. That is why a change of order must be followed by a
    // refresh: otherwise later pages in the new order would be appended to rows in the old one.
    ClassMemberPages::send(requests(), array_Member_, orderOfBy_, page, total_);
}

void ClassOfMemberController::pullRefreshData() {
    array_Member_.refresh();
}

void ClassOfMemberController::loadMoreData() {
    array_Member_.loadMore();
}

void ClassOfMemberController::addMemberAction() {
    // Must be set before the pop-up is built, because popOfAddMemberSelectView chooses its rows by
    // it.
    typeOfPop_ = MemberMenuAddAndEdit;
    popOfAddMemberSelectView()->showPopView();
}

void ClassOfMemberController::changeOrderOfShow() {
    typeOfPop_ = MemberMenuOrder;
    popOfAddMemberSelectView()->showPopView();
}

// Builds a fresh pop-up on each call instead of reusing the last, since the rows depend on the
// menu type and on whether members are loaded.
std::shared_ptr<PopOfSelectBookDownloadView> ClassOfMemberController::popOfAddMemberSelectView() {
    const FormMetrics metrics;
    const double width = metrics.x(120, 200);
    std::vector<std::string> rows;
    if (typeOfPop_ == MemberMenuAddAndEdit) {
        rows.emplace_back("添加成员");
        // Without loaded members there is nobody to edit, so the menu has the add row alone. The
        // edit row comes second to keep index 0 for adding in both cases.
        if (!array_Member_.rows().empty()) {
            rows.emplace_back("编辑成员");
        }
    } else {
        rows = {"按姓名顺序显示", "按学号顺序显示"};
    }
    // The left edge is the screen width less the menu width, which puts the menu against the right
    // side: a width of 120 on a screen 320 wide starts at 200.
    popOfAddMemberSelectView_ = PopOfSelectBookDownloadView::create(
        {metrics.screenWidth() - width, kMemberMenuTop + metrics.y(36, 60), width, 0}, "", view(),
        std::dynamic_pointer_cast<PopViewDelegate>(shared_from_this()), std::move(rows),
        ui::Color::clearColor(), 1);
    return popOfAddMemberSelectView_;
}

void ClassOfMemberController::popDidSlected(std::int32_t index) {
    // Index 0 means "add" in one menu and "by name" in the other, so the menu type has to be
    // settled before the index is read. The order of these cases must match the order of the row
    // titles in popOfAddMemberSelectView.
    if (typeOfPop_ == MemberMenuAddAndEdit) {
        if (index == 0) {
            gotoAddMember();
        } else if (index == 1) {
            gotoEditMember();
        }
        return;
    }
    // Any other index leaves the order alone and starts no reload.
    if (index != 0 && index != 1) {
        return;
    }
    orderOfBy_ = index == 0 ? MemberOrderByName : MemberOrderByStudentNo;
    // The view is told the new order at once, then the list starts again from its first page under
    // that order.
    view_member_->setOrderBy(orderOfBy_);
    pullRefreshData();
}

void ClassOfMemberController::gotoAddMember() {
    auto adding = std::make_shared<ClassOfAddMemberController>();
    // The new screen carries this one's title. Without a navigation controller it is simply
    // released again.
    adding->setTitle(title());
    if (const auto navigation = navigationController()) {
        navigation->pushViewController_animated(adding, true);
    }
}

void ClassOfMemberController::gotoEditMember() {
    auto editing = std::make_shared<ClassOfEditMemberController>();
    editing->setTitle(title());
    if (const auto navigation = navigationController()) {
        navigation->pushViewController_animated(editing, false);
    }
}

void ClassOfMemberController::searchAction() {
    if (const auto navigation = navigationController()) {
        navigation->pushViewController_animated(std::make_shared<ClassOfSearchMemberController>(), true);
    }
}

void ClassOfMemberController::chatWithMember(const std::shared_ptr<ModelClassMember>& member) {
    // The helper takes the member by reference, so a null pointer has to be stopped here.
    if (member) {
        ClassMemberContact::chatWithMember(*this, *member);
    }
}

void ClassOfMemberController::addFriendOfTheMember(const std::shared_ptr<ModelClassMember>& member) {
    if (member) {
        // The two texts are the success and failure messages for this screen; the member search
        // passes different ones to the same helper.
        ClassMemberContact::addFriendOfTheMember(*this, *member, "添加成功", "添加失败");
    }
}

}  // namespace parlivo
