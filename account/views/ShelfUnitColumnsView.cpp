/*
 * Lays a book table and a unit table side by side and answers as delegate and data source for
 * both, telling them apart by comparing the table's address with booksTableView_. A left-hand row
 * number indexes books_ and units_ alike, so the two lists must match in length and order. The
 * right-hand table reads only singleBookUnits_, a copy of the chosen book's list that is replaced
 * before each reload. Subclasses supply the unit header, cells and row height.
 */
#include "account/views/ShelfUnitColumnsView.h"

#include <algorithm>

#include "download/views/SelectBookCell.h"
#include "foundation/ConfigGlobal.h"
#include "foundation/views/FormMetrics.h"
#include "foundation/views/UIColorHex.h"
#include "library/ModelBookStoreShare.h"
#include "platform/ui/Screen.h"
#include "study/ResourceDataUtil.h"

namespace parlivo {
namespace {

constexpr double kBookNameMaxHeight = 220;

double screenWidth() {
    return ui::Screen::mainScreen().bounds().size.width;
}

std::shared_ptr<ui::TableView> plainList(const ui::Rect& frame, const ui::Color& separator) {
    auto table = ui::TableView::create(frame, ui::TableViewStyle::Plain);
    table->setBounces(false);
    table->setSeparatorColor(separator);
    table->setSeparatorInset({});
    table->setTableFooterView(ui::View::create());
    return table;
}

}  // namespace

// Takes the full screen width and 64 points less than its height: a 667-point screen gives a
// 603-point view.
ShelfUnitColumnsView::ShelfUnitColumnsView()
    : ui::View({0, 0, screenWidth(), ui::Screen::mainScreen().bounds().size.height - 64}) {}

void ShelfUnitColumnsView::setUp() {
    View::setUp();
    const double width = screenWidth();
    const double height = bounds().size.height;
    // shared_from_this needs a shared_ptr that already owns the view, so this work cannot move
    // into the constructor. The pure virtual hooks called below could not reach the subclass from
    // there either.
    const auto self = std::static_pointer_cast<ShelfUnitColumnsView>(shared_from_this());

    booksTableView_ = plainList({0, 0, width / 5, height}, ui::Color::whiteColor());
    booksTableView_->setBackgroundColor(ui::Color::colorWithWhite_alpha(0.9, 1));
    booksTableView_->registerClass_forCellReuseIdentifier<SelectBookCell>("SelectBookCell");
    booksTableView_->setDelegate(self);
    booksTableView_->setDataSource(self);
    addSubview(booksTableView_);

    unitTableView_ =
        plainList({width / 5, 0, width / 5 * 4, height}, UIColorHex::colorWithHexString("e6e6e6"));
    unitTableView_->setAllowsMultipleSelection(true);
    // The subclass registers its cell before the data source is attached, so no row is requested
    // under an unknown identifier.
    registerUnitCell(*unitTableView_);
    unitTableView_->setTableHeaderView(unitHeader(width / 5 * 4));
    unitTableView_->setDelegate(self);
    unitTableView_->setDataSource(self);
    addSubview(unitTableView_);

    // Added after both tables so that it lies over the first point of the unit column.
    auto divider = ui::View::create({width / 5, 0, 1, height});
    divider->setBackgroundColor(UIColorHex::colorWithHexString("55E8EE"));
    addSubview(divider);
}

void ShelfUnitColumnsView::setUnits(std::vector<Units> units) {
    units_ = std::move(units);
    booksTableView_->reloadData();
    // front() on an empty vector is undefined, and row 0 exists only when there is a book, so both
    // lists are checked before the first book is shown.
    if (!books_.empty() && !units_.empty()) {
        singleBookUnits_ = units_.front();
        unitTableView_->reloadData();
        booksTableView_->selectRowAtIndexPath_animated_scrollPosition(ui::IndexPath{0, 0}, false,
                                                                      ui::TableViewScrollPosition::None);
    }
}

void ShelfUnitColumnsView::showShelfOfLoginUser() {
    auto books = ModelBookStoreUser::selectByProperty_propertyValue("userId", ConfigGlobal::loginUserId());
    std::vector<Units> units;
    for (const auto& book : books) {
        // Pushes one entry per book, even an empty one, which keeps units_ in step with books_.
        units.push_back(ResourceDataUtil::getDownloadEableModuleListWithBookid(book->bookCode()));
    }
    // Books go first because setUnits reloads the left table, whose row count and names come from
    // books_.
    setBooks(std::move(books));
    setUnits(std::move(units));
}

// Queries the store on every call, and both the cell and its row height come through here. The
// first match wins, and at() throws for a row outside books_.
std::string ShelfUnitColumnsView::bookNameAt(int row) const {
    const auto rows = ModelBookStoreShare::selectByProperty_propertyValue(
        "bookId", books_.at(static_cast<std::size_t>(row))->bookId());
    return rows.empty() ? std::string() : rows.front()->bookName();
}

int ShelfUnitColumnsView::tableView_numberOfRowsInSection(ui::TableView& tableView, int) {
    return static_cast<int>(&tableView == booksTableView_.get() ? books_.size() : singleBookUnits_.size());
}

std::shared_ptr<ui::TableViewCell> ShelfUnitColumnsView::tableView_cellForRowAtIndexPath(
    ui::TableView& tableView, const ui::IndexPath& indexPath) {
    if (&tableView != booksTableView_.get()) {
        return unitCell(tableView, indexPath, *singleBookUnits_.at(static_cast<std::size_t>(indexPath.row)));
    }
    const auto cell = std::static_pointer_cast<SelectBookCell>(
        tableView.dequeueReusableCellWithIdentifier_forIndexPath("SelectBookCell", indexPath));
    cell->nameLabel()->setText(bookNameAt(indexPath.row));
    // Row heights vary with the name, and a reused cell may carry another row's label height, so
    // the label is refitted each time.
    ui::Rect frame = cell->nameLabel()->frame();
    frame.size.height = cell->bounds().size.height;
    cell->nameLabel()->setFrame(frame);
    return cell;
}

std::optional<double> ShelfUnitColumnsView::tableView_heightForRowAtIndexPath(
    ui::TableView& tableView, const ui::IndexPath& indexPath) {
    if (&tableView != booksTableView_.get()) {
        return unitRowHeight();
    }
    // Measures the name in the column less 10 points, so 65 on a 375-point screen. A measured
    // height of 17 gives 37 and is raised to 44; one of 60 gives 80.
    const double measured =
        ui::Font::systemFontOfSize(FormMetrics::isLargeScreen() ? 14 : 11)
            .boundingSizeWithSize(bookNameAt(indexPath.row), {screenWidth() / 5 - 10, kBookNameMaxHeight})
            .height;
    return std::max(measured + 20, 44.0);
}

void ShelfUnitColumnsView::tableView_didSelectRowAtIndexPath(ui::TableView& tableView,
                                                             const ui::IndexPath& indexPath) {
    if (&tableView != booksTableView_.get()) {
        return;
    }
    // The copy precedes the reload because the unit table takes its count and rows from it.
    singleBookUnits_ = units_.at(static_cast<std::size_t>(indexPath.row));
    unitTableView_->reloadData();
}

}  // namespace parlivo
