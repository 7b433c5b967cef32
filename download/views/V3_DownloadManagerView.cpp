/*
 * Lays out the download manager, a book chooser beside or above the unit list of the selected
 * book, and connects both to handlers set from outside. On a tablet the chooser is a table in the
 * left fifth of the screen, otherwise a bar that opens a pop-up. Choices and unit actions leave
 * through the handlers and change no selection here; new data comes in through the setters, which
 * refresh the views. States and byte counts for single units are posted to the main thread and
 * applied to the row the table holds at that moment.
 */
#include "download/views/V3_DownloadManagerView.h"

#include "download/views/SelectBookCell.h"
#include "download/views/UnitDownloadRow.h"
#include "foundation/views/FormMetrics.h"
#include "foundation/views/UIColorHex.h"
#include "foundation/views/UILabelCreation.h"
#include "library/ModelBookStoreShare.h"
#include "platform/core/Text.h"
#include "platform/core/WeakCallback.h"
#include "platform/ui/Image.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Screen.h"

namespace parlivo {

namespace {

constexpr const char* kBookRowIdentifier = "SelectBookCell";

ui::Size screenSize() {
    return ui::Screen::mainScreen().bounds().size;
}

// A stored name as the bar shows it: none and "null" show nothing, others trimmed.
std::string shownName(const std::string& name) {
    // Trimming comes before the comparison, so "null" with blanks around it shows nothing either.
    const std::string trimmedName = text::trimmed(name);
    return trimmedName == "null" ? "" : trimmedName;
}

}  // namespace

std::shared_ptr<V3_DownloadManagerView> V3_DownloadManagerView::create(const ui::Rect& frame) {
    return ui::make<V3_DownloadManagerView>(frame);
}

void V3_DownloadManagerView::setUp() {
    View::setUp();
    // Set before the layout, because layoutManagerView and detailView read it. The setters use
    // this same value later, so they address the chooser that was really built.
    tabletLayout_ = FormMetrics::isTablet();
    layoutManagerView();
}

void V3_DownloadManagerView::layoutManagerView() {
    if (tabletLayout_) {
        addSubview(booksTableView());
        auto divider = ui::View::create({screenSize().width / 5, 0, 1, bounds().size.height});
        divider->setBackgroundColor(UIColorHex::colorWithHexString("55E8EE"));
        addSubview(divider);
    } else {
        addSubview(selectCtr());
    }
    addSubview(detailView());
}

const std::shared_ptr<ui::Control>& V3_DownloadManagerView::selectCtr() {
    if (!selectCtr_) {
        const FormMetrics metrics;
        const double W = screenSize().width;
        const double height = metrics.y(44, 44);
        selectCtr_ = ui::Control::create({0, 0, W, height});
        selectCtr_->setBackgroundColor(ui::Color::whiteColor());
        selectCtr_->addSubview(selectBookLal());
        const double arrow = metrics.x(20, 20);
        // Centred in the bar: a height of 44 and an arrow of 20 leave 12 above and below.
        auto arrowView = ui::ImageView::create({W - 30, (height - arrow) / 2, arrow, arrow});
        arrowView->setImage(ui::Image::imageNamed("arrow_right_grey"));
        selectCtr_->addSubview(arrowView);
        auto line = ui::View::create({0, height - 1, W, 1});
        line->setBackgroundColor(UIColorHex::colorSeparateLine());
        selectCtr_->addSubview(line);
        // The callback does not own this view: it goes with a weak owner and a plain pointer, so
        // the bar does not keep its own parent alive.
        selectCtr_->addTarget(weak_from_this(), ui::TouchUpInside,
                              [this](ui::Control&) { showPopViewToSelectBook(); });
    }
    return selectCtr_;
}

const std::shared_ptr<ui::Label>& V3_DownloadManagerView::selectBookLal() {
    if (!selectBookLal_) {
        const FormMetrics metrics;
        // Starting at 8 with a width 38 less than the screen's, the label ends at W - 30, where
        // the arrow starts, as long as metrics.x(38, 38) yields 38.
        selectBookLal_ =
            UILabelCreation::createLabelWithFrame_backgroundColor_textColor_font_textalignment_text(
                {8, 0, screenSize().width - metrics.x(38, 38), metrics.y(43, 43)}, ui::Color::clearColor(),
                UIColorHex::colorFontMiddle(), ui::Font::systemFontOfSize(15), ui::TextAlignment::Left, "");
    }
    return selectBookLal_;
}

const std::shared_ptr<ui::TableView>& V3_DownloadManagerView::booksTableView() {
    if (!booksTableView_) {
        // The fifth of the screen used here is repeated for the divider, the unit list and the row
        // heights, so a change has to reach all of them.
        booksTableView_ = ui::TableView::create({0, 0, screenSize().width / 5, bounds().size.height});
        booksTableView_->setBounces(false);
        booksTableView_->setSeparatorColor(ui::Color::whiteColor());
        booksTableView_->setSeparatorInset({});
        booksTableView_->setBackgroundColor(ui::Color::colorWithWhite_alpha(0.9, 1));
        booksTableView_->setTableFooterView(ui::View::create());
        booksTableView_->registerClass_forCellReuseIdentifier<SelectBookCell>(kBookRowIdentifier);
        const auto self = sharedAs<V3_DownloadManagerView>();
        booksTableView_->setDelegate(self);
        booksTableView_->setDataSource(self);
    }
    return booksTableView_;
}

const std::shared_ptr<V3_DownloadManagerUnitsView>& V3_DownloadManagerView::detailView() {
    if (!detailView_) {
        if (tabletLayout_) {
            const double W = screenSize().width;
            // The list's frame follows the chooser's, which is created here if needed. With W at
            // 1000 the books take 200, and the units start at 200 and are 800 wide.
            const ui::Rect list = booksTableView()->frame();
            detailView_ = makeDetailView({W / 5, list.origin.y, W - W / 5, list.size.height});
        } else {
            // The list fills what is left under the bar: bounds 600 high and a bar of 44 give a
            // list from 44 on, 556 high.
            const ui::Rect bar = selectCtr()->frame();
            detailView_ = makeDetailView(
                {bar.origin.x, bar.maxY(), bar.size.width, bounds().size.height - bar.size.height});
        }
        // The list holds its delegate weakly, so this view can own the list and be its delegate
        // without a cycle.
        detailView_->setDelegate(
            std::static_pointer_cast<V3_DetailOfDownManagerDelegate>(sharedAs<V3_DownloadManagerView>()));
    }
    return detailView_;
}

std::shared_ptr<V3_DownloadManagerUnitsView> V3_DownloadManagerView::makeDetailView(const ui::Rect& frame) {
    return V3_DownloadManagerUnitsView::create(frame);
}

std::shared_ptr<PopOfSelectBookDownloadView> V3_DownloadManagerView::popView() {
    // A new pop-up is made for each call, so it shows the names of the model set at that time, or
    // an empty list before there is a model.
    const std::vector<std::string> names =
        modelOfManagerDownload_ ? modelOfManagerDownload_->array_books_name() : std::vector<std::string>{};
    // This view is passed as the pop-up's delegate, through which a choice arrives in
    // popDidSlected.
    popView_ = PopOfSelectBookDownloadView::create(
        {0, selectCtr()->frame().origin.y + 64, screenSize().width, 0}, "课本",
        sharedAs<V3_DownloadManagerView>(),
        std::static_pointer_cast<PopViewDelegate>(sharedAs<V3_DownloadManagerView>()), names);
    return popView_;
}

void V3_DownloadManagerView::showPopViewToSelectBook() {
    popView()->showPopView();
}

void V3_DownloadManagerView::setModelOfManagerDownload(std::shared_ptr<DownloadManagerModel> model) {
    // Just stores the model. The book table reloads in setCurrentBookIndex, so call that
    // afterwards to make new books appear.
    modelOfManagerDownload_ = std::move(model);
}

// The info must not be null, as it is used unchecked here and in the unit list. The name is
// written to the bar only where there is one; on a tablet the selected table row marks the book.
void V3_DownloadManagerView::setSelectBookInfo(std::shared_ptr<DownloadSelectBookInfoModel> info) {
    selectBookInfo_ = std::move(info);
    if (!tabletLayout_) {
        selectBookLal()->setText(shownName(selectBookInfo_->selectBook().bookName));
    }
    detailView()->setModelSelectBookInfo(selectBookInfo_);
}

void V3_DownloadManagerView::setCurrentBookIndex(std::int32_t index) {
    currentBookIndex_ = index;
    if (tabletLayout_) {
        // The reload comes first, because as in UIKit it clears the selection, which is then set
        // again without a delegate call. Without the tablet layout the index is just kept for the
        // comparison in popDidSlected.
        booksTableView()->reloadData();
        booksTableView_->selectRowAtIndexPath_animated_scrollPosition(ui::IndexPath{0, index}, false,
                                                                      ui::TableViewScrollPosition::None);
    }
}

void V3_DownloadManagerView::onVisibleRow(const ui::IndexPath& indexPath,
                                          std::function<void(UnitDownloadRow&)> work) {
    // The work runs later, so the index path and the function are captured by value, and the weak
    // owner lets the task be dropped if this view is gone by then.
    asyncOnMain(weak_from_this(), [this, indexPath, work = std::move(work)] {
        const auto& table = detailView()->bookUnitsTableView();
        // Checked when the task runs, not when it is posted, since the list may have been reloaded
        // in between: row 5 is dropped if the book now has 3 units.
        if (indexPath.row < 0 || indexPath.row >= table->numberOfRowsInSection(0)) {
            return;
        }
        // As in UIKit, the table returns no cell for a row off screen, and the update is then
        // skipped.
        if (const auto row =
                std::dynamic_pointer_cast<UnitDownloadRow>(table->cellForRowAtIndexPath(indexPath))) {
            work(*row);
        }
    });
}

void V3_DownloadManagerView::detailUnitCellReload_localState_downloadState(const ui::IndexPath& indexPath,
                                                                           std::uint64_t localState,
                                                                           std::uint64_t downloadState) {
    onVisibleRow(indexPath, [localState, downloadState](UnitDownloadRow& row) {
        // The local state goes first: if it leads to showUnitOnDevice, the progress elements are
        // gone and the row ignores the download state that follows.
        row.changeLocalState(localState);
        row.changeStateDownload(downloadState);
    });
}

void V3_DownloadManagerView::detailUnitCellRelodWithProgess_indexP(const DownloadProgress& progress,
                                                                   const ui::IndexPath& indexPath) {
    detailUnitCellRelodWithProgessWithCurrent_totalByte_indexP(
        static_cast<std::int32_t>(progress.completedUnitCount),
        static_cast<std::int32_t>(progress.totalUnitCount), indexPath);
}

void V3_DownloadManagerView::detailUnitCellRelodWithProgessWithCurrent_totalByte_indexP(
    std::int32_t current, std::int32_t total, const ui::IndexPath& indexPath) {
    // The row checks the counts itself: it drops a total below the current count and moves on to
    // DownloadTaskStateEnding when they are full.
    onVisibleRow(indexPath,
                 [current, total](UnitDownloadRow& row) { row.resetProgressData_totalByte(current, total); });
}

void V3_DownloadManagerView::popDidSlected(std::int32_t index) {
    // Choosing the current book again does nothing. The new index is not stored here; it takes
    // effect once setCurrentBookIndex is called.
    if (index != currentBookIndex_ && successBookChangedHandler) {
        successBookChangedHandler(index);
    }
}

void V3_DownloadManagerView::unitCellClickedInIndex(const ui::IndexPath& indexPath) {
    // A handler may be left unset, and the action is then dropped; the five methods below work the
    // same way.
    if (successSelectBookChangeTheUnitsTaskStateHandler) {
        successSelectBookChangeTheUnitsTaskStateHandler(indexPath);
    }
}

void V3_DownloadManagerView::unitCellClearTheTaskInIndex(const ui::IndexPath& indexPath) {
    if (successSelectBookClearTheUnitsTaskHandler) {
        successSelectBookClearTheUnitsTaskHandler(indexPath);
    }
}

void V3_DownloadManagerView::unitsAllClearTheTask() {
    if (successSelectBookClearAllUnitsTaskHandler) {
        successSelectBookClearAllUnitsTaskHandler();
    }
}

void V3_DownloadManagerView::unitsAllUnInLocalToDownload() {
    if (successSelectBookDownloadAllUnitsHandler) {
        successSelectBookDownloadAllUnitsHandler();
    }
}

void V3_DownloadManagerView::unitsAllDownloadTaskToPause() {
    if (successSelectBookPauseAllUnitsTaskHandler) {
        successSelectBookPauseAllUnitsTaskHandler();
    }
}

void V3_DownloadManagerView::resumeDownloadTask_withBookId_withUnitName_withUnitName(
    const ui::IndexPath& indexPath, const std::string& bookId, const std::string& bookCode,
    const std::string& unitName) {
    if (successResumeDownloadHandler) {
        successResumeDownloadHandler(indexPath, bookId, bookCode, unitName);
    }
}

std::string V3_DownloadManagerView::bookNameOfRow(int row) const {
    const auto& book = modelOfManagerDownload_->array_books().at(static_cast<std::size_t>(row));
    // The name comes from the stored books, looked up by id on each call; the first match counts,
    // and without one the name is empty.
    const auto rows = ModelBookStoreShare::selectByProperty_propertyValue("bookId", book.bookId);
    return rows.empty() ? std::string() : rows.front()->bookName();
}

int V3_DownloadManagerView::tableView_numberOfRowsInSection(ui::TableView&, int) {
    // Without a model there are no rows, which keeps bookNameOfRow from being asked while the
    // model is null.
    return modelOfManagerDownload_ ? static_cast<int>(modelOfManagerDownload_->array_books().size()) : 0;
}

std::shared_ptr<ui::TableViewCell> V3_DownloadManagerView::tableView_cellForRowAtIndexPath(
    ui::TableView& tableView, const ui::IndexPath& indexPath) {
    auto cell = std::dynamic_pointer_cast<SelectBookCell>(
        tableView.dequeueReusableCellWithIdentifier_forIndexPath(kBookRowIdentifier, indexPath));
    const std::string name = bookNameOfRow(indexPath.row);
    if (!name.empty()) {
        cell->nameLabel()->setText(name);
    }
    // Rows differ in height with their names, so the label is stretched to the height of its cell
    // while its position and width stay.
    ui::Rect frame = cell->nameLabel()->frame();
    frame.size.height = cell->frame().size.height;
    cell->nameLabel()->setFrame(frame);
    return cell;
}

std::optional<double> V3_DownloadManagerView::tableView_heightForRowAtIndexPath(
    ui::TableView&, const ui::IndexPath& indexPath) {
    // A label that is not added to any view measures the wrapped name, 10 points narrower than the
    // book column. The font size should match the one the cell shows, or the measured height is
    // off.
    auto measure = ui::Label::create();
    measure->setNumberOfLines(0);
    measure->setFont(ui::Font::systemFontOfSize(FormMetrics::isLargeScreen() ? 14 : 11));
    measure->setText(bookNameOfRow(indexPath.row));
    const double width = screenSize().width / 5 - 10;
    const double height = std::min(220.0, measure->sizeThatFits({width, 220}).height);
    // The height stays between 44 and 240: a measured 15 gives 44, 60 gives 80, and 220 or more
    // gives 240.
    return std::max(44.0, height + 20);
}

void V3_DownloadManagerView::tableView_didSelectRowAtIndexPath(ui::TableView&,
                                                               const ui::IndexPath& indexPath) {
    // A tap in the table takes the same path as a choice in the pop-up, including the check for
    // the current book.
    popDidSlected(indexPath.row);
}

void V3_DownloadManagerView::tableView_willDisplayCell_forRowAtIndexPath(ui::TableView&,
                                                                         ui::TableViewCell& cell,
                                                                         const ui::IndexPath&) {
    // Clears the margins along with the inset, so that the separators span the whole book column.
    cell.setPreservesSuperviewLayoutMargins(false);
    cell.setLayoutMargins({});
    cell.setSeparatorInset({});
}

}  // namespace parlivo
