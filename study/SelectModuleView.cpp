/*
 * Shows modules and their units as a table and reports the start page of the one tapped. The table
 * pulls its sections, rows and header views from the module list, with the section as module index
 * and the row as unit index. Taps on the buttons arrive as integer tags, which are turned back
 * into indexes and range-checked before choose() passes the page to the delegate. Nothing is
 * listed until layoutView() has created the table and made this view its data source and delegate.
 */
#include "study/SelectModuleView.h"

#include "foundation/views/FormMetrics.h"
#include "foundation/views/UIColorHex.h"
#include "foundation/views/UILabelCreation.h"
#include "platform/core/Localization.h"
#include "platform/ui/Button.h"
#include "platform/ui/Screen.h"
#include "platform/ui/TableViewCell.h"

namespace parlivo {
namespace {

// Rows, headers and the buttons laid over them share this height, so the tap area matches what is
// drawn.
constexpr double kModuleRowHeight = 36;
// Factor that packs section and row into one button tag. A unit index must stay below it, or the
// tag would decode to a unit of the next module.
constexpr int kUnitsPerModule = 1000;

ui::Font listFont() {
    return ui::Font::systemFontOfSize(FormMetrics::isLargeScreen() ? 15 : 12);
}

std::shared_ptr<ui::View> line(const ui::Rect& frame, const ui::Color& colour) {
    auto view = ui::View::create(frame);
    view->setBackgroundColor(colour);
    return view;
}

}  // namespace

// The list is moved into a const member, so section and row counts cannot change through this view
// between table callbacks. Its entries are dereferenced directly and must not be null.
SelectModuleView::SelectModuleView(const ui::Rect& frame, Modules modules)
    : ui::View(frame), arrModuleList_(std::move(modules)) {}

void SelectModuleView::setUp() {
    ui::View::setUp();
    setBackgroundColor(ui::Color::whiteColor());
    layer().setShadowOffset({1, 1});
    layer().setShadowOpacity(1);
    layer().setShadowColor(ui::Color::blackColor());
    layer().setBorderWidth(1);
    layer().setBorderColor(ui::Color::whiteColor());
}

// Call this once per view: a second call would add another title, line and table, and tbModules_
// would refer only to the newer table.
void SelectModuleView::layoutView() {
    const ui::Size own = bounds().size;
    addSubview(UILabelCreation::createLabelWithFrame_backgroundColor_textColor_font_textalignment_text(
        {own.width / 2 - 100, 0, 200, 35}, ui::Color::clearColor(), UIColorHex::colorFontDark(), listFont(),
        ui::TextAlignment::Center, localizedString("目录")));
    addSubview(line({0, 35, own.width, 1}, UIColorHex::colorFontDark()));

    // The top 46 is the 35 title, the 1 line and a gap of 10; the height also leaves 20 below. A
    // view 500 high gets a table of 434, ending at 480.
    tbModules_ = ui::TableView::create({20, 46, ui::Screen::mainWidth() - 40, own.height - 36 - 10 - 20},
                                       ui::TableViewStyle::Plain);
    tbModules_->setBackgroundColor(ui::Color::clearColor());
    tbModules_->setSeparatorStyle(ui::TableViewCellSeparatorStyle::None);
    tbModules_->layer().setBorderColor(UIColorHex::colorFontMiddle());
    tbModules_->layer().setBorderWidth(1);
    tbModules_->setRowHeight(kModuleRowHeight);
    tbModules_->setUserInteractionEnabled(true);
    tbModules_->setAllowsSelection(true);
    tbModules_->registerClass_forCellReuseIdentifier<ui::TableViewCell>("cell");
    // shared_from_this() needs a shared owner to exist already, so this method cannot be called
    // from the constructor.
    const auto self = std::static_pointer_cast<SelectModuleView>(shared_from_this());
    tbModules_->setDataSource(self);
    tbModules_->setDelegate(self);
    addSubview(tbModules_);
}

int SelectModuleView::numberOfSectionsInTableView(ui::TableView& tableView) {
    (void)tableView;
    return static_cast<int>(arrModuleList_.size());
}

int SelectModuleView::tableView_numberOfRowsInSection(ui::TableView& tableView, int section) {
    (void)tableView;
    if (section < 0 || static_cast<std::size_t>(section) >= arrModuleList_.size()) {
        return 0;
    }
    // A module without a unit list counts as having no rows, but its header can still be shown and
    // tapped.
    const auto& units = arrModuleList_[static_cast<std::size_t>(section)]->units();
    return units ? static_cast<int>(units->size()) : 0;
}

// Row drawing and both ways of choosing a unit go through this lookup, so they agree on which
// indexes are valid.
std::shared_ptr<ModelBookUnitInfo> SelectModuleView::unitAt(int section, int row) const {
    if (section < 0 || static_cast<std::size_t>(section) >= arrModuleList_.size()) {
        return nullptr;
    }
    const auto& units = arrModuleList_[static_cast<std::size_t>(section)]->units();
    if (!units || row < 0 || static_cast<std::size_t>(row) >= units->size()) {
        return nullptr;
    }
    return (*units)[static_cast<std::size_t>(row)];
}

std::shared_ptr<ui::TableViewCell> SelectModuleView::tableView_cellForRowAtIndexPath(
    ui::TableView& tableView, const ui::IndexPath& indexPath) {
    auto cell = tableView.dequeueReusableCellWithIdentifier("cell");
    cell->setBackgroundColor(ui::Color::clearColor());
    // A reused cell still holds the labels and button of its earlier row. The loop walks a copy of
    // the subview list because removing a view changes the original.
    for (const auto& subview : std::vector(cell->contentView()->subviews())) {
        subview->removeFromSuperview();
    }
    cell->setSelectionStyle(ui::TableViewCellSelectionStyle::None);
    const auto unit = unitAt(indexPath.section, indexPath.row);
    if (!unit) {
        return cell;
    }
    const auto& content = cell->contentView();
    const double width = ui::Screen::mainWidth();
    content->addSubview(line({0, 0.5, width, 1}, UIColorHex::colorFontLight()));
    const bool titled = !unit->title().empty();
    auto name = UILabelCreation::createLabelWithFrame_backgroundColor_textColor_font_textalignment_text(
        {20, 11, 100, 15}, ui::Color::clearColor(), UIColorHex::colorFontMiddle(), listFont(),
        ui::TextAlignment::Left, titled ? unit->name() + " - " : unit->name());
    // The width of 100 is provisional. The label must be fitted to its text before its right edge
    // is read to place the title.
    name->sizeToFit();
    content->addSubview(name);
    if (titled) {
        const double right = name->frame().maxX();
        // The title fills what is left of the table, which is 40 narrower than the screen, less a
        // margin of 20. On a screen 375 wide with the name ending at 100, it is 215 wide and ends
        // at 315.
        auto title = UILabelCreation::createLabelWithFrame_backgroundColor_textColor_font_textalignment_text(
            {right, 0, width - 40 - 20 - right, kModuleRowHeight}, ui::Color::clearColor(),
            UIColorHex::colorFontMiddle(), listFont(), ui::TextAlignment::Left, unit->title());
        title->setNumberOfLines(2);
        title->setLineBreakMode(ui::LineBreakMode::TruncateTail);
        content->addSubview(title);
    }
    // Added last so that it lies over the labels and covers the whole row.
    auto button = ui::Button::create({0, 0, width, kModuleRowHeight});
    // Section 2, row 5 gives 2005, which btnUnitSelect() splits back into 2 and 5.
    button->setTag(indexPath.section * kUnitsPerModule + indexPath.row);
    // The closure captures a raw this, and the weak handle passed with it does not keep the view
    // alive.
    button->addTarget(weak_from_this(), ui::TouchUpInside,
                      [this](ui::Control& sender) { btnUnitSelect(sender.tag()); });
    content->addSubview(button);
    return cell;
}

std::optional<double> SelectModuleView::tableView_heightForHeaderInSection(ui::TableView& tableView,
                                                                           int section) {
    (void)tableView;
    (void)section;
    return kModuleRowHeight;
}

std::optional<double> SelectModuleView::tableView_heightForFooterInSection(ui::TableView& tableView,
                                                                           int section) {
    (void)tableView;
    (void)section;
    return 0.0;
}

std::shared_ptr<ui::View> SelectModuleView::tableView_viewForHeaderInSection(ui::TableView& tableView,
                                                                             int section) {
    (void)tableView;
    if (section < 0 || static_cast<std::size_t>(section) >= arrModuleList_.size()) {
        return nullptr;
    }
    const double width = ui::Screen::mainWidth();
    auto header = ui::View::create({0, 0, width, kModuleRowHeight});
    header->setBackgroundColor(ui::Color::whiteColor());
    // The first header needs no divider, since it starts at the table's own top border.
    if (section > 0) {
        header->addSubview(line({0, 0.5, width, 1}, UIColorHex::colorFontLight()));
    }
    header->addSubview(
        UILabelCreation::createLabelWithFrame_backgroundColor_textColor_font_textalignment_text(
            {10, 0, width - 20, kModuleRowHeight}, ui::Color::clearColor(), UIColorHex::colorFontDark(),
            listFont(), ui::TextAlignment::Left, arrModuleList_[static_cast<std::size_t>(section)]->name()));
    auto button = ui::Button::create({0, 0, width, kModuleRowHeight});
    // A header's tag is the plain module index, without the factor used for rows, so it must go to
    // btnModuleSelect().
    button->setTag(section);
    button->addTarget(weak_from_this(), ui::TouchUpInside,
                      [this](ui::Control& sender) { btnModuleSelect(sender.tag()); });
    header->addSubview(button);
    return header;
}

// Selecting through the table leads to the same page as the row's button. The row is deselected
// first, so no selection remains even when the lookup finds no unit.
void SelectModuleView::tableView_didSelectRowAtIndexPath(ui::TableView& tableView,
                                                         const ui::IndexPath& indexPath) {
    tableView.deselectRowAtIndexPath_animated(indexPath, false);
    if (const auto unit = unitAt(indexPath.section, indexPath.row)) {
        choose(unit->startPage());
    }
}

void SelectModuleView::btnModuleSelect(int tag) {
    if (tag >= 0 && static_cast<std::size_t>(tag) < arrModuleList_.size()) {
        choose(arrModuleList_[static_cast<std::size_t>(tag)]->startPage());
    }
}

void SelectModuleView::btnUnitSelect(int tag) {
    if (tag < 0) {
        return;
    }
    // Division gives the module and the remainder the unit: 3000 means module 3, unit 0. A tag
    // that matches no unit yields null and is ignored.
    if (const auto unit = unitAt(tag / kUnitsPerModule, tag % kUnitsPerModule)) {
        choose(unit->startPage());
    }
}

void SelectModuleView::choose(std::int32_t startPage) {
    // The shared pointer keeps the delegate alive during the call; if it has already gone, the
    // choice is dropped. The explicit this-> is needed because the local variable hides the method
    // of the same name.
    if (const auto delegate = this->delegate()) {
        delegate->selectModuleViewAtPageIndex(startPage);
    }
}

}  // namespace parlivo
