/*
 * Shows a list of classes in a table, or an invitation when there are none. Setup builds both
 * parts, and each reloadClassData replaces the stored list and switches between them. The table
 * then reads its rows back from that list through the data source methods. Gestures go out through
 * the owner's callbacks, except that a teacher's tap on the panel's button goes straight to the
 * controller.
 */
#include "classes/views/ClassView.h"

#include "classes/ClassController.h"
#include "classes/views/CellOfClass.h"
#include "classes/views/ClassEmptyPanel.h"
#include "foundation/ConfigGlobal.h"
#include "foundation/ModelUser.h"
#include "foundation/views/FormMetrics.h"
#include "platform/core/WeakCallback.h"

namespace parlivo {

namespace {

constexpr std::int32_t kTeacherRole = 3;

// With nobody logged in the answer is false, so the view treats that case like a user who may only
// join.
bool classViewUserIsTeacher() {
    const auto user = ConfigGlobal::loginUser();
    return user && user->userRole() == kTeacherRole;
}

}  // namespace

std::shared_ptr<ClassView> ClassView::initWithFrame(const ui::Rect& frame) {
    return ui::make<ClassView>(frame);
}

// The table is added after the panel and covers it with its white background until the first
// reload decides which one shows. Drawing needs weak_from_this and a shared pointer to the view,
// which a constructor could not provide.
void ClassView::setUp() {
    BaseView::setUp();
    setBackgroundColor(ui::Color::clearColor());
    drawEmptyPanel();
    drawClassList();
}

void ClassView::drawEmptyPanel() {
    const bool teacher = classViewUserIsTeacher();
    bgView_ = ClassEmptyPanel::make(frame().size.height, teacher ? "你还未创建班级" : "你还未加入班级",
                                    std::string(teacher ? "创建班级" : "加入班级"), weak_from_this(),
                                    [this](ui::Button& button) { createAction(button); });
    addSubview(bgView_);
}

void ClassView::drawClassList() {
    tableV_ = ui::make<ui::TableView>(ui::Rect{0, 0, FormMetrics().screenWidth(), frame().size.height},
                                      ui::TableViewStyle::Grouped);
    tableV_->setSeparatorColor(ui::Color::clearColor());
    tableV_->setBackgroundColor(ui::Color::whiteColor());
    tableV_->registerClass_forCellReuseIdentifier<CellOfClass>("CellOfClass");
    tableV_->setDataSource(sharedAs<ClassView>());
    tableV_->setDelegate(sharedAs<ClassView>());
    // The view owns both controls, so their callbacks hold it weakly: a strong capture would keep
    // view and control alive through each other.
    refreshControl_ =
        PullDownRefresh::attachTo(tableV_, weakCallback(weak_from_this(), [this] { pullRefreshData(); }));
    loadMoreControl_ =
        PullUpLoadMore::attachTo(tableV_, weakCallback(weak_from_this(), [this] { loadMoreClassData(); }));
    addSubview(tableV_);
}

// Needs setUp to have run, since the panel and the table are used unchecked. The list is stored
// before reloadData because the table asks for its row count and cells from it.
void ClassView::reloadClassData(const std::vector<std::shared_ptr<ModelClass>>& classes) {
    dataSource_ = classes;
    bgView_->setHidden(!dataSource_.empty());
    tableV_->setHidden(dataSource_.empty());
    tableV_->reloadData();
}

void ClassView::createAction(ui::Button&) {
    // The role is read again at the tap, whereas the button's wording was fixed at setup. If the
    // controller is already gone, a teacher's tap does nothing.
    if (classViewUserIsTeacher()) {
        if (const auto owner = ctrOfClass()) {
            owner->gotoCreateClassView();
        }
    } else if (joinToClass_) {
        joinToClass_();
    }
}

void ClassView::pullRefreshData() {
    if (refreshData_) {
        refreshData_();
    }
}

void ClassView::loadMoreClassData() {
    if (loadMoreData_) {
        loadMoreData_();
    }
}

int ClassView::tableView_numberOfRowsInSection(ui::TableView&, int) {
    return static_cast<int>(dataSource_.size());
}

std::shared_ptr<ui::TableViewCell> ClassView::tableView_cellForRowAtIndexPath(
    ui::TableView&, const ui::IndexPath& indexPath) {
    // Each request builds a new cell for the row's class. A row outside the list makes at() throw.
    auto cell = CellOfClass::initWithStyle_reuseIdentifier_class(
        ui::TableViewCellStyle::Default, "CellOfClass",
        dataSource_.at(static_cast<std::size_t>(indexPath.row)));
    cell->setAccessoryType(ui::TableViewCellAccessoryType::None);
    cell->setSelectionStyle(ui::TableViewCellSelectionStyle::None);
    return cell;
}

std::optional<double> ClassView::tableView_heightForRowAtIndexPath(ui::TableView&, const ui::IndexPath&) {
    return FormMetrics().y(100, 200);
}

std::optional<double> ClassView::tableView_heightForHeaderInSection(ui::TableView&, int) {
    // Small enough to leave no visible gap above the first row, yet not zero.
    return 0.00001;
}

std::optional<double> ClassView::tableView_heightForFooterInSection(ui::TableView&, int) {
    return FormMetrics().y(20, 40);
}

void ClassView::tableView_didSelectRowAtIndexPath(ui::TableView&, const ui::IndexPath& indexPath) {
    if (selectClassInIndexPath_) {
        selectClassInIndexPath_(indexPath);
    }
}

}  // namespace parlivo
