/*
 * Lists the open class's members in pages and removes the marked ones. arrayOfEditMembers_ holds
 * the loaded rows and asks loadClassData for pages, while the marks live in the table's own
 * selection and are read from there when needed. setUpContentView ties list and table together, so
 * it must run before the first refresh in viewWillAppear. A removal goes from deleteAction through
 * the alert to removeMembers, with isRemovingMembers_ set throughout, and ends in a refresh that
 * loads the list anew.
 */
#include "classes/ClassOfEditMemberController.h"

#include "api/NetworkServiceClass.h"
#include "classes/ClassMemberPages.h"
#include "classes/ClassTabBarController.h"
#include "classes/views/CellEditOfClassMember.h"
#include "foundation/text/UtilMethod.h"
#include "foundation/views/FormMetrics.h"
#include "foundation/views/UIButtonCreations.h"
#include "foundation/views/UIColorHex.h"
#include "foundation/views/UILabelCreation.h"
#include "foundation/views/UITableViewCreation.h"
#include "foundation/views/UIViewCreation.h"
#include "platform/core/Text.h"
#include "platform/core/WeakCallback.h"
#include "platform/ui/BarButtonItem.h"
#include "platform/ui/NavigationItem.h"
#include "platform/ui/Screen.h"
#include "platform/widgets/BlockAlert.h"

namespace parlivo {

namespace {

constexpr double kEditMemberBarsHeight = 44 + 20;  // navigation bar, status bar

}  // namespace

void ClassOfEditMemberController::viewDidLoad() {
    BaseViewController::viewDidLoad();
    view()->setBackgroundColor(ui::Color::whiteColor());
    setEdgesForExtendedLayout(ui::RectEdgeNone);
    navigationItem()->setRightBarButtonItem(ui::BarButtonItem::withTitle_style_target_action(
        "完成", ui::BarButtonItem::Style::Plain, weak_from_this(),
        [this](ui::BarButtonItem&) { finishAction(); }));
    setStanderBackButton();
    setUpContentView();
}

// Refreshes on each appearance, the first one included, so viewDidLoad starts no load itself.
void ClassOfEditMemberController::viewWillAppear(bool animated) {
    BaseViewController::viewWillAppear(animated);
    pullRefreshData();
}

void ClassOfEditMemberController::finishAction() {
    if (const auto navigation = navigationController()) {
        navigation->popViewControllerAnimated(false);
    }
}

// Lays out three parts from top to bottom: the count line, the table, and the bar with the two
// buttons. The frames are relative to a view that starts below the navigation bar, which is why
// kEditMemberBarsHeight is taken off the screen height.
void ClassOfEditMemberController::setUpContentView() {
    const FormMetrics metrics;
    const auto screen = ui::Screen::mainScreen().bounds().size;
    const auto font = metrics.font(15, 18);
    const double captionHeight = metrics.y(38, 50);
    const std::string caption = "成员总数：";
    // The caption is as wide as its measured text plus 10, and the count label starts where it
    // ends, so a longer caption pushes the count to the right.
    auto captionLabel =
        UILabelCreation::createLabelWithFrame_backgroundColor_textColor_font_textalignment_text(
            {metrics.x(10, 20), 0, UtilMethod::getWidthWithHeight_text_font(35, caption, font) + 10,
             captionHeight},
            ui::Color::clearColor(), UIColorHex::colorFontLight(), font, ui::TextAlignment::Center, caption);
    view()->addSubview(captionLabel);
    lal_membersNums_ =
        UILabelCreation::createLabelWithFrame_backgroundColor_textColor_font_textalignment_text(
            {captionLabel->frame().maxX(), 0, metrics.x(60, 120), captionHeight}, ui::Color::clearColor(),
            UIColorHex::colorFontDark(), font, ui::TextAlignment::Left, text::format("%d人", total_));
    view()->addSubview(lal_membersNums_);

    const auto self = std::dynamic_pointer_cast<ClassOfEditMemberController>(shared_from_this());
    // The table's bottom must not pass the bar's top. Taking the second number of each pair
    // unscaled, the table ends at 50 + H - 64 - 110 = H - 124 and the bar starts at H - 64 - 60 =
    // H - 124. With the first numbers they are H - 114 and H - 104, a gap of 10. Change 88 and 110
    // together with the caption and bar heights.
    tableV_member_ = UITableViewCreation::createTableViewWithFrame_style_backgroundColor_delegate_dataSource(
        {0, captionHeight, screen.width, screen.height - kEditMemberBarsHeight - metrics.y(88, 110)},
        ui::TableViewStyle::Grouped, ui::Color::whiteColor(), self, self);
    tableV_member_->setSeparatorColor(ui::Color::clearColor());
    // The marks are this selection: allSelectAction sets it and deleteAction reads it, so without
    // multiple selection neither could handle more than one member.
    tableV_member_->setAllowsMultipleSelection(true);
    tableV_member_->setLayoutMargins({});
    tableV_member_->registerClass_forCellReuseIdentifier<CellEditOfClassMember>("CellEditOfClassMember");
    view()->addSubview(tableV_member_);
    // From here on the paged list decides when a page is needed and calls back with its number;
    // pullRefreshData and loadMoreClassData just pass the wish on to it.
    arrayOfEditMembers_.attach(*this, tableV_member_, [this](std::int32_t page) { loadClassData(page); });
    // The count label is rewritten from total_ whenever the list reports that it has shown its
    // rows.
    arrayOfEditMembers_.setOnShown([this] { resetTotoal(); });

    const double barHeight = metrics.y(40, 60);
    auto bar = UIViewCreation::createViewWithFrame_backgroundColor(
        {0, screen.height - kEditMemberBarsHeight - barHeight, screen.width, barHeight},
        ui::Color::clearColor());
    bar->addSubview(UIViewCreation::createViewWithFrame_backgroundColor({0, 0, screen.width, 1},
                                                                        UIColorHex::colorSeparateLine()));
    // Captures the layout values by reference, which holds because it is called within this
    // function alone. The tap handler outlives the function, so it copies the member function
    // pointer instead.
    const auto makeButton = [&](double x, const std::string& title,
                                void (ClassOfEditMemberController::*action)()) {
        auto button = UIButtonCreations::
            createButtonwithFrame_backgroundColor_titleColor_font_title_conrnerRadius_borderWidth_borderColor(
                {x, metrics.y(5, 5), metrics.x(60, 160), metrics.y(30, 50)}, UIColorHex::colorNaviTintBg(),
                ui::Color::whiteColor(), font, title, 5, 1, ui::Color::clearColor());
        button->addTarget(weak_from_this(), ui::TouchUpInside,
                          [this, action](ui::Control&) { (this->*action)(); });
        bar->addSubview(button);
        return button;
    };
    btn_allSelect_ = makeButton(metrics.x(30, 60), "全选", &ClassOfEditMemberController::allSelectAction);
    // The x offset is the button's width plus the margin at the right: 90 - 60 = 30 or 220 - 160 =
    // 60, matching the left margin of "全选".
    btn_delete_ =
        makeButton(screen.width - metrics.x(90, 220), "删除", &ClassOfEditMemberController::deleteAction);
    view()->addSubview(bar);
}

void ClassOfEditMemberController::pullRefreshData() {
    arrayOfEditMembers_.refresh();
}

void ClassOfEditMemberController::loadMoreClassData() {
    arrayOfEditMembers_.loadMore();
}

// total_ is handed over with each page request; nothing in this class assigns it, and resetTotoal
// reads it for the label.
void ClassOfEditMemberController::loadClassData(std::int32_t page) {
    ClassMemberPages::send(requests(), arrayOfEditMembers_, orderOfBy_, page, total_);
}

void ClassOfEditMemberController::resetTotoal() {
    // The label exists only once the view has been set up.
    if (lal_membersNums_) {
        lal_membersNums_->setText(text::format("%d人", total_));
    }
}

// Works before the view is loaded too: the rows are stored, and the table reads them once it
// exists. total_ and the count label stay as they are.
void ClassOfEditMemberController::setArrayOfEditMembers(
    std::vector<std::shared_ptr<ModelClassMember>> members) {
    arrayOfEditMembers_.setRows(std::move(members));
    if (tableV_member_) {
        tableV_member_->reloadData();
    }
}

void ClassOfEditMemberController::allSelectAction() {
    const int rows = static_cast<int>(arrayOfEditMembers_.rows().size());
    if (rows == 0) {
        return;
    }
    // One unmarked row is enough to mark everything: with 10 rows and 3 marked, 3 < 10 marks all;
    // with 10 marked, the same tap unmarks them. Rows of pages not loaded yet are not touched.
    const bool markAll = static_cast<int>(tableV_member_->indexPathsForSelectedRows().size()) < rows;
    for (int row = 0; row < rows; ++row) {
        if (markAll) {
            // Scroll position None keeps the list where it is while the rows are marked.
            tableV_member_->selectRowAtIndexPath_animated_scrollPosition(ui::IndexPath{0, row}, false,
                                                                         ui::TableViewScrollPosition::None);
        } else {
            tableV_member_->deselectRowAtIndexPath_animated(ui::IndexPath{0, row}, false);
        }
    }
}

void ClassOfEditMemberController::deleteAction() {
    if (isRemovingMembers_) {
        return;
    }
    // The marked rows are turned into user ids before the question is asked. The ids are copied
    // into the alert's handler, so a reload while it is open cannot change who gets removed.
    const auto& members = arrayOfEditMembers_.rows();
    std::vector<std::int64_t> userIds;
    for (const auto& indexPath : tableV_member_->indexPathsForSelectedRows()) {
        // Guards the index into members: a selected row that the loaded list does not have is
        // skipped.
        if (indexPath.row >= 0 && static_cast<std::size_t>(indexPath.row) < members.size()) {
            userIds.push_back(members[static_cast<std::size_t>(indexPath.row)]->userId());
        }
    }
    if (userIds.empty()) {
        showFailedTips("请选择您要删除的学员！");
        return;
    }
    // Set before the alert, so a second tap on "删除" cannot open another one. It is cleared on
    // cancel, on success and on failure; a new way out of this flow must clear it too, or deleting
    // stays blocked.
    isRemovingMembers_ = true;
    BlockAlert::showWithTitle(
        "", "确定要删除吗？", std::string("取消"), {"确定"},
        weakCallback(weak_from_this(), [this, userIds](ui::AlertView&, int buttonIndex) {
            if (buttonIndex == 0) {
                isRemovingMembers_ = false;
                return;
            }
            removeMembers(userIds);
        }));
}

// The class id is read from the tab bar when the request is sent; this screen keeps none of its
// own.
void ClassOfEditMemberController::removeMembers(const std::vector<std::int64_t>& userIds) {
    requests().send(NetworkServiceClass::requestClassOfRemoveMemberWithClassId_removeUserIds_success_failure,
                    ClassTabBarController::openClassId(), userIds,
                    whenAccepted([this] {
                        isRemovingMembers_ = false;
                        showSuccessTips("删除成员成功");
                        // The rows are not taken out locally: the server is asked again, which
                        // renews the members, and the marks go with the reload.
                        pullRefreshData();
                    }).onFailure([this] {
                          isRemovingMembers_ = false;
                      }).orTip("服务器未知错误，删除失败"));
}

// allSelectAction builds its index paths with section 0 and deleteAction looks at the row alone,
// so both rely on there being one section.
int ClassOfEditMemberController::numberOfSectionsInTableView(ui::TableView&) {
    return 1;
}

int ClassOfEditMemberController::tableView_numberOfRowsInSection(ui::TableView&, int) {
    return static_cast<int>(arrayOfEditMembers_.rows().size());
}

std::shared_ptr<ui::TableViewCell> ClassOfEditMemberController::tableView_cellForRowAtIndexPath(
    ui::TableView&, const ui::IndexPath& indexPath) {
    // at() throws for a row outside the list, so the table has to be reloaded whenever the rows
    // change, as setArrayOfEditMembers does.
    auto cell = CellEditOfClassMember::initWithStyle_reuseIdentifier_classMember(
        ui::TableViewCellStyle::Default, "CellEditOfClassMember",
        arrayOfEditMembers_.rows().at(static_cast<std::size_t>(indexPath.row)));
    cell->setAccessoryType(ui::TableViewCellAccessoryType::None);
    // Turns off the table's own highlight; the row can still be selected, which the marks depend
    // on.
    cell->setSelectionStyle(ui::TableViewCellSelectionStyle::None);
    return cell;
}

void ClassOfEditMemberController::tableView_willDisplayCell_forRowAtIndexPath(ui::TableView&,
                                                                              ui::TableViewCell& cell,
                                                                              const ui::IndexPath&) {
    cell.setSeparatorInset({});
    cell.setLayoutMargins({});
}

std::optional<double> ClassOfEditMemberController::tableView_heightForRowAtIndexPath(ui::TableView&,
                                                                                     const ui::IndexPath&) {
    return FormMetrics().y(80, 160);
}

std::optional<double> ClassOfEditMemberController::tableView_heightForHeaderInSection(ui::TableView&, int) {
    // A tiny height instead of 0, because a grouped table in UIKit takes 0 as a request for its
    // default header height and would leave a gap above the first row.
    return 0.00001;
}

std::optional<double> ClassOfEditMemberController::tableView_heightForFooterInSection(ui::TableView&, int) {
    return FormMetrics().y(20, 40);
}

}  // namespace parlivo
