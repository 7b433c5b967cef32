/*
 * Shows a class's notices in a table, with an empty-state panel behind it that differs for
 * teachers and students. Setup builds the panel first and the table second, and reloadNoticeData
 * then switches between them according to whether any notices arrived. The stored notice vector
 * feeds the row count, the cells and the row heights, so these agree as long as the table is
 * reloaded after a change. Pulls, the publish button and a teacher's row taps go to a weakly held
 * delegate and are dropped once it is gone.
 */
#include "classes/views/ViewOfClassNotice.h"

#include "classes/views/CellOfClassNotice.h"
#include "classes/views/ClassEmptyPanel.h"
#include "foundation/ConfigParamsMean.h"
#include "foundation/views/FormMetrics.h"
#include "foundation/views/UIColorHex.h"
#include "platform/core/WeakCallback.h"

namespace parlivo {

namespace {

constexpr const char* kNoNotices = "还未发布通知";

}  // namespace

std::shared_ptr<ViewOfClassNotice> ViewOfClassNotice::initWithFrame(const ui::Rect& frame) {
    return ui::make<ViewOfClassNotice>(frame);
}

void ViewOfClassNotice::setUp() {
    View::setUp();
    setBackgroundColor(ui::Color::clearColor());
    // The role is read once here to pick the panel, while row taps ask for it again each time.
    if (ConfigParamsMean::loginUserIsTeacher()) {
        drawBgOfTeacherView();
    } else {
        drawBgOfStudentView();
    }
    // Drawn after the panel, so the table is added on top of it.
    drawMainContentView();
}

void ViewOfClassNotice::drawBgOfTeacherView() {
    bgView_ =
        ClassEmptyPanel::make(frame().size.height, kNoNotices, std::string("发布通知"), weak_from_this(),
                              [this](ui::Button& button) { sendNoticeAction(button); });
    addSubview(bgView_);
}

void ViewOfClassNotice::drawBgOfStudentView() {
    // No button title and no handler are passed, so a student gets the message without a way to
    // publish.
    bgView_ = ClassEmptyPanel::make(frame().size.height, kNoNotices, std::nullopt, {}, {});
    addSubview(bgView_);
}

void ViewOfClassNotice::drawMainContentView() {
    tableView_ = ui::make<ui::TableView>(ui::Rect{0, 0, FormMetrics().screenWidth(), frame().size.height},
                                         ui::TableViewStyle::Grouped);
    tableView_->setBackgroundColor(UIColorHex::colorWithHex_alpha(0xF9F9F9, 1));
    tableView_->setLayoutMargins({});
    tableView_->registerClass_forCellReuseIdentifier<CellOfClassNotice>("CellOfClassNotice");
    // The table calls back into this view, and sharedAs needs the view to be owned by a shared_ptr
    // already, so this cannot run from the constructor.
    tableView_->setDataSource(sharedAs<ViewOfClassNotice>());
    tableView_->setDelegate(sharedAs<ViewOfClassNotice>());
    // The view stores both controls, so their callbacks get it as a weak reference; a strong one
    // would form an ownership cycle.
    refreshControl_ =
        PullDownRefresh::attachTo(tableView_, weakCallback(weak_from_this(), [this] { pullRefreshData(); }));
    loadMoreControl_ =
        PullUpLoadMore::attachTo(tableView_, weakCallback(weak_from_this(), [this] { loadMoreClassData(); }));
    addSubview(tableView_);
}

void ViewOfClassNotice::reloadNoticeData(const std::vector<std::shared_ptr<ModelNotice>>& notices) {
    // The vector is replaced before the reload because the table's callbacks read it. The shared
    // pointers are copied, so the notices themselves stay shared with the caller.
    dataSources_ = notices;
    bgView_->setHidden(!dataSources_.empty());
    tableView_->setHidden(dataSources_.empty());
    tableView_->reloadData();
}

void ViewOfClassNotice::pullRefreshData() {
    if (const auto delegate = delegate_.lock()) {
        delegate->pullRefreshData();
    }
}

void ViewOfClassNotice::loadMoreClassData() {
    if (const auto delegate = delegate_.lock()) {
        delegate->loadMoreData();
    }
}

void ViewOfClassNotice::sendNoticeAction(ui::Button&) {
    if (const auto delegate = delegate_.lock()) {
        delegate->sendNewNotice();
    }
}

int ViewOfClassNotice::tableView_numberOfRowsInSection(ui::TableView&, int) {
    return static_cast<int>(dataSources_.size());
}

std::shared_ptr<ui::TableViewCell> ViewOfClassNotice::tableView_cellForRowAtIndexPath(
    ui::TableView&, const ui::IndexPath& indexPath) {
    auto cell = CellOfClassNotice::initWithStyle_reuseIdentifier_notice(
        ui::TableViewCellStyle::Default, "CellOfClassNotice",
        dataSources_.at(static_cast<std::size_t>(indexPath.row)));
    cell->setAccessoryType(ui::TableViewCellAccessoryType::None);
    cell->setSelectionStyle(ui::TableViewCellSelectionStyle::None);
    return cell;
}

std::optional<double> ViewOfClassNotice::tableView_heightForRowAtIndexPath(ui::TableView&,
                                                                           const ui::IndexPath& indexPath) {
    // The height depends on the notice, so rows can differ; at() throws if the row lies beyond the
    // current vector.
    return CellOfClassNotice::heightOfNotice(*dataSources_.at(static_cast<std::size_t>(indexPath.row)));
}

std::optional<double> ViewOfClassNotice::tableView_heightForHeaderInSection(ui::TableView&, int) {
    return 0.00001;
}

std::optional<double> ViewOfClassNotice::tableView_heightForFooterInSection(ui::TableView&, int) {
    return FormMetrics().y(20, 40);
}

void ViewOfClassNotice::tableView_willDisplayCell_forRowAtIndexPath(ui::TableView&, ui::TableViewCell& cell,
                                                                    const ui::IndexPath&) {
    cell.setSeparatorInset({});
    cell.setLayoutMargins({});
}

void ViewOfClassNotice::tableView_didSelectRowAtIndexPath(ui::TableView&, const ui::IndexPath& indexPath) {
    // Students' taps end here, before the delegate is looked up.
    if (!ConfigParamsMean::loginUserIsTeacher()) {
        return;
    }
    if (const auto delegate = delegate_.lock()) {
        delegate->noticeDidSelectInIndex(indexPath.row);
    }
}

}  // namespace parlivo
