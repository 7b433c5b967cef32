/*
 * Shows the units of the selected book in a table under a bar of two buttons, and passes taps on
 * the bar, on a row or on a row's delete button to a weakly held delegate. setModelSelectBookInfo
 * swaps the model and reloads, upon which the table asks back for the count and the rows, both
 * taken from that model. Header and table are created when first requested, with the table placed
 * by the header's frame. The list carries out no download work itself.
 */
#include "download/views/V3_DownloadManagerUnitsView.h"

#include "download/views/V3_UnitDownloadStateCell.h"
#include "foundation/views/FormMetrics.h"
#include "foundation/views/UIColorHex.h"
#include "platform/ui/BundleImageName.h"
#include "platform/ui/Image.h"

namespace parlivo {

namespace {

// Registration and row creation share this identifier, so the two have to stay the same.
constexpr const char* kCurrentUnitRowIdentifier = "V3_UnitDownloadStateCell";

ui::Color lineColor() {
    return UIColorHex::colorWithHexString("e6e6e6");
}

}  // namespace

std::shared_ptr<V3_DownloadManagerUnitsView> V3_DownloadManagerUnitsView::create(const ui::Rect& frame) {
    return ui::make<V3_DownloadManagerUnitsView>(frame);
}

void V3_DownloadManagerUnitsView::setUp() {
    View::setUp();
    // An empty model is set before the table exists, because the data source methods use it
    // without a null check.
    modelSelectBookInfo_ = std::make_shared<DownloadSelectBookInfoModel>();
    addSubview(headerView());
    addSubview(bookUnitsTableView());
}

std::shared_ptr<ui::Button> V3_DownloadManagerUnitsView::barButton(double x, const std::string& title,
                                                                   const std::string& image) {
    const FormMetrics metrics;
    const double height = metrics.y(40, 50);
    auto button = ui::Button::create();
    // One point less than the bar's height, which leaves room for the bottom line that headerView
    // adds.
    button->setFrame({x, 0, bounds().size.width / 2, height - 1});
    button->setBackgroundColor(ui::Color::whiteColor());
    button->setTitleColor_forState(UIColorHex::colorFontDark(), ui::ControlStateNormal);
    button->titleLabel()->setFont(metrics.font(13, 16));
    button->setTitle_forState(title, ui::ControlStateNormal);
    button->setImage_forState(ui::Image::imageNamed(image), ui::ControlStateNormal);
    // The insets make the image smaller than the button, and the aspect fit below keeps its
    // proportions in that space.
    button->setImageEdgeInsets({10, 0, 10, metrics.x(5, 15)});
    button->imageView()->setContentMode(ui::ContentMode::ScaleAspectFit);
    return button;
}

const std::shared_ptr<ui::View>& V3_DownloadManagerUnitsView::headerView() {
    // Built once; later calls return the same view, with the sizes taken from the bounds at the
    // first call.
    if (!headerView_) {
        const FormMetrics metrics;
        const double width = bounds().size.width;
        const double height = metrics.y(40, 50);
        headerView_ = ui::View::create({0, 0, width, height});
        headerView_->setBackgroundColor(ui::Color::whiteColor());

        btn_downloadsAllState_ = barButton(0, "全部开始", ui::bundleImageName("start_down"));
        // The normal look offers starting all units and the selected look pausing them;
        // allStateTapped switches between the two.
        btn_downloadsAllState_->setTitle_forState("全部暂停", ui::ControlStateSelected);
        btn_downloadsAllState_->setImage_forState(ui::Image::imageNamed("暂停语音"),
                                                  ui::ControlStateSelected);
        btn_downloadsAllState_->addTarget(weak_from_this(), ui::TouchUpInside,
                                          [this](ui::Control&) { allStateTapped(); });
        headerView_->addSubview(btn_downloadsAllState_);

        btn_clear_ = barButton(width / 2, "全部清空", ui::bundleImageName("clean_down"));
        btn_clear_->setTitle_forState("全部清空", ui::ControlStateSelected);
        btn_clear_->setImage_forState(ui::Image::imageNamed("clean_down"), ui::ControlStateSelected);
        btn_clear_->addTarget(weak_from_this(), ui::TouchUpInside, [this](ui::Control&) {
            if (const auto target = delegate()) {
                target->unitsAllClearTheTask();
            }
        });
        headerView_->addSubview(btn_clear_);

        // Added after the buttons, because the right one starts at the same x and its white
        // background would otherwise cover the line.
        auto divider = ui::View::create({width / 2, metrics.y(3, 5), 1, metrics.y(34, 40)});
        divider->setBackgroundColor(lineColor());
        headerView_->addSubview(divider);
        auto bottomLine = ui::View::create({0, height - 1, width, 1});
        bottomLine->setBackgroundColor(lineColor());
        headerView_->addSubview(bottomLine);
    }
    return headerView_;
}

void V3_DownloadManagerUnitsView::allStateTapped() {
    // Read before the flip, since the look at the time of the tap decides the action: unselected
    // starts all units, selected pauses them. The button flips even when no delegate is left.
    const bool wasSelected = btn_downloadsAllState_->isSelected();
    btn_downloadsAllState_->setSelected(!wasSelected);
    const auto target = delegate();
    if (!target) {
        return;
    }
    if (wasSelected) {
        target->unitsAllDownloadTaskToPause();
    } else {
        target->unitsAllUnInLocalToDownload();
    }
}

const std::shared_ptr<ui::TableView>& V3_DownloadManagerUnitsView::bookUnitsTableView() {
    if (!bookUnitsTableView_) {
        // Asking through headerView() builds the header if needed, so its lower edge is known
        // here.
        const double top = headerView()->frame().maxY();
        bookUnitsTableView_ =
            ui::TableView::create({0, top, bounds().size.width, bounds().size.height - top});
        bookUnitsTableView_->setAllowsMultipleSelection(true);
        bookUnitsTableView_->setBounces(false);
        bookUnitsTableView_->setSeparatorColor(lineColor());
        bookUnitsTableView_->setSeparatorInset({});
        bookUnitsTableView_->setLayoutMargins({});
        // As in UIKit, an empty footer stops the table from drawing separators for blank rows
        // below the last unit.
        bookUnitsTableView_->setTableFooterView(ui::View::create());
        registerUnitRow(*bookUnitsTableView_);
        const auto self = sharedAs<V3_DownloadManagerUnitsView>();
        bookUnitsTableView_->setDelegate(self);
        bookUnitsTableView_->setDataSource(self);
    }
    return bookUnitsTableView_;
}

// The model must not be null, as it is used unchecked here and in the table's callbacks. It is
// stored before the reload, because the reload makes the table ask for the new units.
void V3_DownloadManagerUnitsView::setModelSelectBookInfo(std::shared_ptr<DownloadSelectBookInfoModel> info) {
    modelSelectBookInfo_ = std::move(info);
    bookUnitsTableView()->reloadData();
    const auto units = modelSelectBookInfo_->array_book_units();
    // Row 0 exists only in a list that is present and not empty; without this check the scroll
    // would name a missing row.
    if (units && !units->empty()) {
        bookUnitsTableView_->scrollToRowAtIndexPath_atScrollPosition_animated(
            {0, 0}, ui::TableViewScrollPosition::None, false);
    }
}

int V3_DownloadManagerUnitsView::tableView_numberOfRowsInSection(ui::TableView&, int) {
    const auto units = modelSelectBookInfo_->array_book_units();
    // A missing list counts as no rows, so the table does not ask for a cell, where the list is
    // used without a check.
    return units ? static_cast<int>(units->size()) : 0;
}

std::shared_ptr<ui::TableViewCell> V3_DownloadManagerUnitsView::tableView_cellForRowAtIndexPath(
    ui::TableView&, const ui::IndexPath& indexPath) {
    // at() throws for a row past the end, so a change to the units has to be followed by a reload
    // before the table asks for rows again.
    auto row = makeUnitRow(
        indexPath, modelSelectBookInfo_->array_book_units()->at(static_cast<std::size_t>(indexPath.row)));
    row->setSelectionStyle(ui::TableViewCellSelectionStyle::None);
    return row;
}

void V3_DownloadManagerUnitsView::registerUnitRow(ui::TableView& table) {
    table.registerClass_forCellReuseIdentifier<V3_UnitDownloadStateCell>(kCurrentUnitRowIdentifier);
}

std::shared_ptr<ui::TableViewCell> V3_DownloadManagerUnitsView::makeUnitRow(const ui::IndexPath& indexPath,
                                                                            const std::string& unitName) {
    const auto& book = modelSelectBookInfo_->selectBook();
    // The list names itself as the delegate, so a row's delete request comes back to
    // clearTheUnitDownloadTask and goes on from there to the list's own delegate.
    return V3_UnitDownloadStateCell::
        initWithStyle_reuseIdentifier_withWholeWidth_index_withName_withBookId_withBookCode_withDelegate(
            ui::TableViewCellStyle::Default, kCurrentUnitRowIdentifier,
            static_cast<float>(bounds().size.width), indexPath, unitName, book.bookId, book.bookCode,
            std::static_pointer_cast<V3_UnitOfDownloadManagerDelegate>(
                sharedAs<V3_DownloadManagerUnitsView>()));
}

std::optional<double> V3_DownloadManagerUnitsView::tableView_heightForRowAtIndexPath(ui::TableView&,
                                                                                     const ui::IndexPath&) {
    // Matches the height that UnitDownloadRow::setUpRow uses to lay out its contents.
    return FormMetrics().y(50, 80);
}

void V3_DownloadManagerUnitsView::tableView_didSelectRowAtIndexPath(ui::TableView& tableView,
                                                                    const ui::IndexPath& indexPath) {
    // The table allows multiple selection, where a tap on a row still selected would deselect it.
    // Clearing the selection at once lets the next tap on the same row be reported as well.
    tableView.deselectRowAtIndexPath_animated(indexPath, false);
    curIndexPath_ = indexPath;
    if (const auto target = delegate()) {
        target->unitCellClickedInIndex(indexPath);
    }
}

void V3_DownloadManagerUnitsView::tableView_willDisplayCell_forRowAtIndexPath(ui::TableView&,
                                                                              ui::TableViewCell& cell,
                                                                              const ui::IndexPath&) {
    // These three settings work together to let the separators run the full width; with the
    // superview's margins kept, a cell could still be inset.
    cell.setPreservesSuperviewLayoutMargins(false);
    cell.setLayoutMargins({});
    cell.setSeparatorInset({});
}

// Called by a row once the user has confirmed the deletion. The index path is remembered even when
// no delegate is left to receive it.
void V3_DownloadManagerUnitsView::clearTheUnitDownloadTask(const ui::IndexPath& indexPath) {
    curIndexPath_ = indexPath;
    if (const auto target = delegate()) {
        target->unitCellClearTheTaskInIndex(indexPath);
    }
}

void V3_DownloadManagerUnitsView::resumeTheDownloadTask_withBookId_withUnitName_withUnitName(
    const ui::IndexPath& indexPath, const std::string& bookId, const std::string& bookCode,
    const std::string& unitName) {
    curIndexPath_ = indexPath;
    if (const auto target = delegate()) {
        target->resumeDownloadTask_withBookId_withUnitName_withUnitName(curIndexPath_, bookId, bookCode,
                                                                        unitName);
    }
}

}  // namespace parlivo
