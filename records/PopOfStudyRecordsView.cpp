/*
 * Runs a drop-down filter list laid over the key window. setUp builds the table and the dimming
 * overlay; the owner then sets a delegate, fills the pop-up through
 * resetShowType_dataSources_imgResouces and puts it up with showPopView. showType_ decides the
 * rest: cell class, footer, how many rows can be marked and which delegate call reports them.
 * Picks and requests to close go to the delegate, and the views leave the window when fadeOut is
 * called.
 */
#include "records/PopOfStudyRecordsView.h"

#include "foundation/views/FormMetrics.h"
#include "foundation/views/UIButtonCreations.h"
#include "foundation/views/UIColorHex.h"
#include "foundation/views/UITableViewCreation.h"
#include "foundation/views/UIViewCreation.h"
#include "platform/ui/Application.h"
#include "platform/ui/Button.h"
#include "platform/ui/Touch.h"
#include "platform/ui/Window.h"
#include "records/PopOfKindsTypeCell.h"
#include "records/PopOfNormalCell.h"

namespace parlivo {

namespace {

// Used for the rows themselves and for the list height in setDataSources; if the two differed, the
// list would be cut short or leave a gap.
double popRowHeight() {
    return FormMetrics().y(35, 60);
}

double popKindsFooterHeight() {
    return FormMetrics().y(60, 100);
}

}  // namespace

std::shared_ptr<PopOfStudyRecordsView> PopOfStudyRecordsView::initWithFrame(const ui::Rect& frame) {
    return ui::make<PopOfStudyRecordsView>(frame);
}

void PopOfStudyRecordsView::setUp() {
    View::setUp();
    createdFrame_ = frame();
    setBackgroundColor(ui::Color::clearColor());
    dataSources_.clear();
    setUpViews();
}

void PopOfStudyRecordsView::setUpViews() {
    // The table gets this view as delegate and data source through sharedAs, so a shared_ptr must
    // own the view before this runs.
    tableV_ = UITableViewCreation::createTableViewWithFrame_style_backgroundColor_delegate_dataSource(
        {0, 0, FormMetrics().screenWidth(), frame().size.height}, ui::TableViewStyle::Plain,
        ui::Color::whiteColor(), sharedAs<PopOfStudyRecordsView>(), sharedAs<PopOfStudyRecordsView>());
    tableV_->setSeparatorInset({});
    tableV_->setLayoutMargins({});
    tableV_->registerClass_forCellReuseIdentifier<PopOfNormalCell>("PopOfNormalCell");
    tableV_->registerClass_forCellReuseIdentifier<PopOfKindsTypeCell>("PopOfKindsTypeCell");

    overlayView_ = ui::Control::create(createdFrame_);
    overlayView_->setBackgroundColor(ui::Color::colorWithRed_green_blue_alpha(0.16, 0.17, 0.21, 0.5));
    // The view owns the control, so the target is weak and the handler captures a plain this; a
    // shared pointer here would keep both alive.
    overlayView_->addTarget(weak_from_this(), ui::TouchUpInside, [this](ui::Control&) { dismissPopView(); });
    addSubview(overlayView_);
    addSubview(tableV_);
}

void PopOfStudyRecordsView::resetShowType_dataSources_imgResouces(std::uint32_t showType,
                                                                  std::vector<std::string> dataSources,
                                                                  std::vector<std::string> imgResouces) {
    // The type first: the list's height depends on whether it has the "确定" footer.
    setShowType(showType);
    setDataSources(std::move(dataSources));
    setDataImgSource(std::move(imgResouces));
    // The rows must be loaded before any can be marked.
    tableV_->reloadData();
    // Starting marks: the first row for a single choice, every row for the kinds. The owner is not
    // told of them, so it must start from the same choice.
    if (showType == PopShowTypeOrder || showType == PopShowTypeView) {
        selectInIndex(0);
    } else if (showType == PopShowTypeKinds) {
        // Counts the member, because the dataSources parameter has been moved from.
        for (int row = 0; row < static_cast<int>(dataSources_.size()); ++row) {
            selectInIndex(row);
        }
    }
}

void PopOfStudyRecordsView::selectInIndex(int index) {
    tableV_->selectRowAtIndexPath_animated_scrollPosition(ui::IndexPath{0, index}, false,
                                                          ui::TableViewScrollPosition::None);
}

// Leaves the list's height as it is; setDataSources has to follow for the footer to be counted in
// or out.
void PopOfStudyRecordsView::setShowType(std::uint32_t showType) {
    showType_ = showType;
    if (showType == PopShowTypeKinds) {
        tableV_->setAllowsMultipleSelection(true);
        tableV_->setTableFooterView(makeKindsFooter());
    } else {
        tableV_->setAllowsMultipleSelection(false);
        tableV_->setTableFooterView(nullptr);
    }
}

std::shared_ptr<ui::View> PopOfStudyRecordsView::makeKindsFooter() {
    const FormMetrics metrics;
    const double width = frame().size.width;
    auto footer = UIViewCreation::createViewWithFrame_backgroundColor({0, 0, width, popKindsFooterHeight()},
                                                                      ui::Color::whiteColor());
    auto ok = UIButtonCreations::
        createButtonwithFrame_backgroundColor_titleColor_font_title_conrnerRadius_borderWidth_borderColor(
            {metrics.x(20, 40), metrics.y(10, 15), width - metrics.x(40, 80), metrics.y(40, 70)},
            UIColorHex::colorNaviTintBg(), ui::Color::whiteColor(), metrics.font(15, 18), "确定", 2.5, 0.1,
            ui::Color::clearColor());
    ok->addTarget(weak_from_this(), ui::TouchUpInside,
                  [this](ui::Control& sender) { certailSelectOfKindTypeAction(sender); });
    footer->addSubview(ok);
    return footer;
}

void PopOfStudyRecordsView::setDataSources(std::vector<std::string> dataSources) {
    dataSources_ = std::move(dataSources);
    // Three kinds with rows of 35 and a footer of 60 need 3 * 35 + 60 = 165; a pop-up 150 high
    // cuts that to 150.
    double height = static_cast<double>(dataSources_.size()) * popRowHeight();
    if (showType_ == PopShowTypeKinds) {
        height += popKindsFooterHeight();
    }
    // Longer lists stop at the pop-up's own height and scroll.
    if (height >= frame().size.height) {
        height = frame().size.height;
    }
    auto listFrame = tableV_->frame();
    listFrame.size.height = height;
    tableV_->setFrame(listFrame);
}

void PopOfStudyRecordsView::certailSelectOfKindTypeAction(ui::Control&) {
    std::vector<int> rows;
    for (const auto& indexPath : tableV_->indexPathsForSelectedRows()) {
        rows.push_back(indexPath.row);
    }
    // rows is empty when nothing is marked; the owner still gets the call, and the request to
    // close comes after it.
    if (const auto owner = delegate()) {
        owner->indexsOfMutiSelect_type(rows, showType_);
    }
    dismissPopView();
}

void PopOfStudyRecordsView::dismissPopView() {
    // Without a live owner nothing happens and the pop-up stays on screen.
    if (const auto owner = delegate()) {
        owner->dismissThePop_type(*this, showType_);
    }
}

void PopOfStudyRecordsView::showPopView() {
    const auto window = ui::Application::sharedApplication().keyWindow();
    if (!window) {
        return;
    }
    // A view has one parent, so this takes the overlay out of the pop-up. It goes in first to lie
    // beneath the pop-up, whose clear background lets it show through.
    window->addSubview(overlayView_);
    window->addSubview(sharedAs<PopOfStudyRecordsView>());
    fadeIn();
}

void PopOfStudyRecordsView::fadeIn() {
    setAlpha(1);
    setTransform(ui::AffineTransform::makeScale(1, 1));
}

void PopOfStudyRecordsView::fadeOut() {
    // After showPopView the overlay is a child of the window, so removing the pop-up alone would
    // leave the screen dimmed.
    overlayView_->removeFromSuperview();
    removeFromSuperview();
}

void PopOfStudyRecordsView::touchesEnded_withEvent(const ui::Touch& touch) {
    // The pop-up lies over the overlay, so a touch beside the list lands on the pop-up itself; a
    // touch that belongs to another view goes on to the base class.
    if (touch.view.lock().get() == this) {
        dismissPopView();
        return;
    }
    View::touchesEnded_withEvent(touch);
}

int PopOfStudyRecordsView::numberOfSectionsInTableView(ui::TableView&) {
    return 1;
}

int PopOfStudyRecordsView::tableView_numberOfRowsInSection(ui::TableView&, int) {
    return static_cast<int>(dataSources_.size());
}

std::shared_ptr<ui::TableViewCell> PopOfStudyRecordsView::tableView_cellForRowAtIndexPath(
    ui::TableView&, const ui::IndexPath& indexPath) {
    const auto row = static_cast<std::size_t>(indexPath.row);
    // at throws std::out_of_range for a row past the titles, while a missing image name only gives
    // an empty one.
    const std::string& title = dataSources_.at(row);
    // Built unchecked: the list sets a fresh cell of a selected row selected.
    if (showType_ == PopShowTypeKinds) {
        const std::string image = row < dataImgSource_.size() ? dataImgSource_[row] : std::string();
        return PopOfKindsTypeCell::initWithStyle_reuseIdentifier_title_image_checked(
            ui::TableViewCellStyle::Default, "PopOfKindsTypeCell", title, image, false);
    }
    return PopOfNormalCell::initWithStyle_reuseIdentifier_title_checked(ui::TableViewCellStyle::Default,
                                                                        "PopOfNormalCell", title, false);
}

std::optional<double> PopOfStudyRecordsView::tableView_heightForRowAtIndexPath(ui::TableView&,
                                                                               const ui::IndexPath&) {
    return popRowHeight();
}

void PopOfStudyRecordsView::tableView_didSelectRowAtIndexPath(ui::TableView&,
                                                              const ui::IndexPath& indexPath) {
    // The kinds list marks and unmarks by itself; "确定" reports them.
    if (showType_ == PopShowTypeKinds) {
        return;
    }
    if (const auto owner = delegate()) {
        owner->indexOfSelect_type(indexPath.row, showType_);
    }
}

void PopOfStudyRecordsView::tableView_willDisplayCell_forRowAtIndexPath(ui::TableView&,
                                                                        ui::TableViewCell& cell,
                                                                        const ui::IndexPath&) {
    // Repeats the table's zero insets on the cell itself.
    cell.setSeparatorInset({});
    cell.setLayoutMargins({});
}

}  // namespace parlivo
