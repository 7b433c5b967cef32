/*
 * Runs two tables from one data source and delegate, one for grades and one for class numbers. The
 * callbacks tell the tables apart by comparing addresses with the stored grade table and treat any
 * other table as the class list. Grade texts come from a vector filled before the tables are
 * built, while class texts are computed from the row. A tap or selectDefault passes the displayed
 * text, not an index, to the matching callback if one is set.
 */
#include "classes/views/ViewOfSelectClass.h"

#include "foundation/views/FormMetrics.h"
#include "foundation/views/UIColorHex.h"
#include "platform/core/Text.h"
#include "platform/ui/Label.h"

namespace parlivo {

namespace {

// The class list has no backing vector: this is its row count, and rows 0 to 19 become the numbers
// 1 to 20.
constexpr int kClassNumbers = 20;
constexpr double kPickerRowHeight = 44;

}  // namespace

std::shared_ptr<ViewOfSelectClass> ViewOfSelectClass::initWithFrame(const ui::Rect& frame) {
    return ui::make<ViewOfSelectClass>(frame);
}

void ViewOfSelectClass::setUp() {
    BaseView::setUp();
    setBackgroundColor(ui::Color::clearColor());
    array_grade_ = {"一年级", "二年级", "三年级", "四年级", "五年级", "六年级", "七年级", "八年级", "九年级"};
    setUpClassView();
}

// Builds a list, wires it to this view and adds it as a subview. Both lists share this look, so a
// change here affects the two alike.
std::shared_ptr<ui::TableView> ViewOfSelectClass::makeList(const ui::Rect& frame) {
    auto list = ui::make<ui::TableView>(frame, ui::TableViewStyle::Grouped);
    list->setDataSource(sharedAs<ViewOfSelectClass>());
    list->setDelegate(sharedAs<ViewOfSelectClass>());
    list->setBackgroundColor(UIColorHex::colorWithHex_alpha(0xF9F9F9, 1));
    list->setSeparatorColor(ui::Color::clearColor());
    list->setSeparatorInset({});
    list->setLayoutMargins({});
    addSubview(list);
    return list;
}

void ViewOfSelectClass::setUpClassView() {
    const double height = frame().size.height;
    const double gradeWidth = FormMetrics().x(100, 200);
    tableV_grade_ = makeList({0, 0, gradeWidth, height});
    // The class list takes whatever width the grades leave: in a frame 320 wide with a grade
    // column of 100, it starts at 100 and is 220 wide.
    tableV_class_ = makeList({gradeWidth, 0, frame().size.width - gradeWidth, height});
}

// The callbacks are invoked directly here besides selecting the rows, so they have to be set
// before this call or the owner misses the defaults. The grade is told before the class.
void ViewOfSelectClass::selectDefault() {
    tableV_grade_->selectRowAtIndexPath_animated_scrollPosition(ui::IndexPath{0, 0}, false,
                                                                ui::TableViewScrollPosition::Top);
    tableV_class_->selectRowAtIndexPath_animated_scrollPosition(ui::IndexPath{0, 0}, false,
                                                                ui::TableViewScrollPosition::Top);
    if (selectGrade_) {
        selectGrade_(array_grade_.front());
    }
    if (selectClass_) {
        selectClass_(classNumberText(0));
    }
}

std::string ViewOfSelectClass::classNumberText(int row) {
    // Rows count from 0 and class numbers from 1, so row 0 gives "(1)班" and row 19 gives "(20)班".
    // The cast matches the argument to %ld.
    return text::format("(%ld)班", static_cast<long>(row + 1));
}

int ViewOfSelectClass::tableView_numberOfRowsInSection(ui::TableView& tableView, int) {
    return &tableView == tableV_grade_.get() ? static_cast<int>(array_grade_.size()) : kClassNumbers;
}

std::shared_ptr<ui::TableViewCell> ViewOfSelectClass::tableView_cellForRowAtIndexPath(
    ui::TableView& tableView, const ui::IndexPath& indexPath) {
    const bool grades = &tableView == tableV_grade_.get();
    auto cell = ui::TableViewCell::create(ui::TableViewCellStyle::Value1, "cell");
    // Uses the same text source as the tap handler, so what the user reads is what the callback
    // receives.
    cell->textLabel()->setText(grades ? array_grade_.at(static_cast<std::size_t>(indexPath.row))
                                      : classNumberText(indexPath.row));
    cell->textLabel()->setTextColor(UIColorHex::colorFontDark());
    cell->textLabel()->setFont(FormMetrics().font(15, 18));
    cell->setAccessoryType(ui::TableViewCellAccessoryType::None);
    cell->setSelectionStyle(grades ? ui::TableViewCellSelectionStyle::Gray
                                   : ui::TableViewCellSelectionStyle::Blue);
    return cell;
}

std::optional<std::string> ViewOfSelectClass::tableView_titleForHeaderInSection(ui::TableView&, int) {
    // An empty title, together with the tiny header height, leaves the list without a visible
    // heading.
    return std::string();
}

std::optional<double> ViewOfSelectClass::tableView_heightForRowAtIndexPath(ui::TableView&,
                                                                           const ui::IndexPath&) {
    return kPickerRowHeight;
}

std::optional<double> ViewOfSelectClass::tableView_heightForHeaderInSection(ui::TableView&, int) {
    return 0.001;
}

std::optional<double> ViewOfSelectClass::tableView_heightForFooterInSection(ui::TableView&, int) {
    return 0.001;
}

void ViewOfSelectClass::tableView_willDisplayCell_forRowAtIndexPath(ui::TableView&, ui::TableViewCell& cell,
                                                                    const ui::IndexPath&) {
    cell.setSeparatorInset({});
    cell.setLayoutMargins({});
}

void ViewOfSelectClass::tableView_didSelectRowAtIndexPath(ui::TableView& tableView,
                                                          const ui::IndexPath& indexPath) {
    // A grade tap without a grade callback ends inside this branch; it must not fall through and
    // be reported as a class.
    if (&tableView == tableV_grade_.get()) {
        if (selectGrade_) {
            selectGrade_(array_grade_.at(static_cast<std::size_t>(indexPath.row)));
        }
    } else if (selectClass_) {
        selectClass_(classNumberText(indexPath.row));
    }
}

}  // namespace parlivo
