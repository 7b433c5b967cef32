/*
 * Turns the sections and rows of a data source into placed cells, headers and footers, and creates
 * views only for what is on screen. ensureLoaded reads counts and heights into sections_ while
 * loaded_ is false, placeSections turns them into positions, and updateCells and
 * updateSupplementaryViews then fill the visible part. Setters and reloadData only clear loaded_
 * or ask for layout, whereas apply carries recorded row and section changes over to the shown
 * cells. Editing and swiping share confirmingDelete_, which names the one row whose delete
 * confirmation is open.
 */
#include "platform/ui/TableView.h"

#include <algorithm>
#include <stdexcept>
#include <utility>

#include "platform/ui/SwipeGestureRecognizer.h"
#include "platform/ui/TableViewHeaderFooterView.h"
#include "platform/ui/TableViewRowAction.h"

namespace parlivo::ui {

namespace {

constexpr double kPlainSectionTitleHeight = 22;
constexpr double kGroupedHeaderHeight = 35;
constexpr double kGroupedFooterHeight = 17.5;
constexpr const char* kDefaultDeleteTitle = "Delete";

ListScrollPlacement placementFor(TableViewScrollPosition position) {
    switch (position) {
        case TableViewScrollPosition::Top:
            return ListScrollPlacement::Start;
        case TableViewScrollPosition::Middle:
            return ListScrollPlacement::Middle;
        case TableViewScrollPosition::Bottom:
            return ListScrollPlacement::End;
        case TableViewScrollPosition::None:
            // None leads to Nearest, so a plain scroll request with None can still move the table;
            // selecting a row with None does not scroll at all.
            break;
    }
    return ListScrollPlacement::Nearest;
}

}  // namespace

// Lets the swipe recogniser take only swipes that start on a row that can be deleted, so
// other swipes reach the views around the table.
class TableView::SwipeGate : public GestureRecognizerDelegate {
  public:
    // The table is held weakly, so the gate does not keep it alive; once the table is gone,
    // touches are refused.
    explicit SwipeGate(std::weak_ptr<TableView> table) : table_(std::move(table)) {}
    bool gestureRecognizer_shouldReceiveTouchInView(GestureRecognizer& recognizer, View& view) override {
        (void)recognizer;
        const auto table = table_.lock();
        return table && table->canSwipeToDelete(view);
    }

  private:
    std::weak_ptr<TableView> table_;
};

// The style fixes the standard heights: 35 and 17.5 points for grouped headers and footers, 22 for
// both in a plain table. They count only where the delegate gives no height.
TableView::TableView(const Rect& frame, TableViewStyle style)
    : ListView(frame, ListClampedAxes::Vertical),
      style_(style),
      sectionHeaderHeight_(style == TableViewStyle::Grouped ? kGroupedHeaderHeight
                                                            : kPlainSectionTitleHeight),
      sectionFooterHeight_(style == TableViewStyle::Grouped ? kGroupedFooterHeight
                                                            : kPlainSectionTitleHeight) {}

void TableView::setUp() {
    ScrollView::setUp();
    auto swipe = std::make_shared<SwipeGestureRecognizer>();
    swipe->setDirection(SwipeGestureRecognizer::Left);
    swipeGate_ = std::make_shared<SwipeGate>(sharedAs<TableView>());
    swipe->setDelegate(swipeGate_);
    // The gate sees only where a touch starts, so swiped checks the row again before it opens
    // anything.
    swipe->addTarget(weak_from_this(), [this](GestureRecognizer& recognizer) { swiped(recognizer); });
    addGestureRecognizer(swipe);
}

void TableView::describe(ViewDescription& description) const {
    ScrollView::describe(description);
    if (editing_) {
        description.states.emplace_back("editing");
    }
}

// ---- Configuration ------------------------------------------------------------------------

void TableView::setLayoutMargins(const EdgeInsets& margins) {
    layoutMargins_ = margins;
    // Only the cells on screen are laid out again; positions and heights do not depend on these
    // margins.
    for (const auto& [indexPath, cell] : shownCells()) {
        cell->setNeedsLayout();
    }
}

void TableView::setDataSource(std::weak_ptr<TableViewDataSource> dataSource) {
    dataSource_ = std::move(dataSource);
    // What was read came from the old source, so the selection and the layout are dropped as well.
    reloadData();
}

std::shared_ptr<TableViewDelegate> TableView::delegate() const {
    // The base class stores the delegate under its own type, and the cast gives null for one that
    // is only a scroll delegate. The table then behaves as if it had none.
    return std::dynamic_pointer_cast<TableViewDelegate>(ScrollView::delegate());
}

void TableView::setDelegate(std::weak_ptr<TableViewDelegate> delegate) {
    ScrollView::setDelegate(std::move(delegate));
    // The delegate decides heights and header views, so a new one makes the whole layout out of
    // date.
    reloadData();
}

void TableView::setRowHeight(double height) {
    rowHeight_ = height;
    // Marks the heights as out of date without reading them yet. Unlike reloadData, this keeps the
    // selection.
    loaded_ = false;
    setNeedsLayout();
}

void TableView::setSectionHeaderHeight(double height) {
    sectionHeaderHeight_ = height;
    loaded_ = false;
    setNeedsLayout();
}

void TableView::setSectionFooterHeight(double height) {
    sectionFooterHeight_ = height;
    loaded_ = false;
    setNeedsLayout();
}

void TableView::setTableHeaderView(std::shared_ptr<View> view) {
    if (tableHeaderView_) {
        tableHeaderView_->removeFromSuperview();
    }
    tableHeaderView_ = std::move(view);
    if (tableHeaderView_) {
        addSubview(tableHeaderView_);
    }
    // loaded_ stays true: placeSections runs at each update and reads the view's height there, so
    // the rows move without the data source being asked again.
    setNeedsLayout();
}

void TableView::setTableFooterView(std::shared_ptr<View> view) {
    if (tableFooterView_) {
        tableFooterView_->removeFromSuperview();
    }
    tableFooterView_ = std::move(view);
    if (tableFooterView_) {
        addSubview(tableFooterView_);
    }
    setNeedsLayout();
}

void TableView::setBackgroundView(std::shared_ptr<View> view) {
    if (backgroundView_) {
        backgroundView_->removeFromSuperview();
    }
    backgroundView_ = std::move(view);
    if (backgroundView_) {
        // Index 0 puts it behind the cells and headers; updateCells allows for it when it inserts
        // cells.
        insertSubview_atIndex(backgroundView_, 0);
    }
    setNeedsLayout();
}

// ---- Cells for reuse ------------------------------------------------------------------------

void TableView::registerClass_forCellReuseIdentifier(CellFactory factory, const std::string& identifier) {
    registerCellFactory(identifier, std::move(factory));
}

std::shared_ptr<TableViewCell> TableView::dequeueReusableCellWithIdentifier(const std::string& identifier) {
    return dequeueCell(identifier, identifier);
}

std::shared_ptr<TableViewCell> TableView::dequeueReusableCellWithIdentifier_forIndexPath(
    const std::string& identifier, const IndexPath& indexPath) {
    // Here the identifier has to be registered, whereas the method above leaves out this check.
    checkRegistered(identifier);
    auto cell = dequeueRegisteredCell(identifier, identifier);
    if (isValid(indexPath)) {
        // The cell gets its row's size before the data source fills it, so content that depends on
        // the width can be measured at once. An index path outside the loaded layout leaves the
        // frame as it is.
        const double height = sections_[indexPath.section].rowHeights[indexPath.row];
        cell->setFrame({0, 0, bounds().size.width, height});
    }
    return cell;
}

// ---- Data and geometry ----------------------------------------------------------------------

void TableView::reloadData() {
    // Nothing is read here. Several calls in a row cost one load, at the next layout or query, and
    // the delegate is not told through this class's tellDidDeselect.
    forgetSelection();
    hideDeleteConfirmation();
    loaded_ = false;
    setNeedsLayout();
}

std::vector<int> TableView::readCounts() {
    const auto source = dataSource();
    if (!source) {
        // Without a data source the table has no sections, which is a valid, empty layout.
        return {};
    }
    return countItems(source->numberOfSectionsInTableView(*this),
                      [&](int section) { return source->tableView_numberOfRowsInSection(*this, section); });
}

std::optional<std::string> TableView::title(int section, bool header) {
    const auto source = dataSource();
    if (!source) {
        return std::nullopt;
    }
    auto title = header ? source->tableView_titleForHeaderInSection(*this, section)
                        : source->tableView_titleForFooterInSection(*this, section);
    // An empty title counts as none, so a plain section takes no height for it.
    if (title && title->empty()) {
        return std::nullopt;
    }
    return title;
}

// Fills a new list and puts it into sections_ only at the end, so the delegate and data source
// calls in between never meet a half-read layout. Positions are not set here; placeSections has to
// follow before anything reads them.
void TableView::readLayout(const std::vector<int>& counts) {
    const auto owner = delegate();
    std::vector<SectionLayout> sections(counts.size());
    for (int section = 0; section < static_cast<int>(counts.size()); ++section) {
        SectionLayout& layout = sections[section];
        for (const bool header : {true, false}) {
            std::optional<double> answer;
            if (owner) {
                answer = header ? owner->tableView_heightForHeaderInSection(*this, section)
                                : owner->tableView_heightForFooterInSection(*this, section);
            }
            const double standard = header ? sectionHeaderHeight_ : sectionFooterHeight_;
            if (!answer) {
                // The delegate's height comes first. Without one, a grouped section gets the
                // standard height even with no title, while a plain section gets it only with a
                // title and otherwise 0.
                answer = style_ == TableViewStyle::Grouped || title(section, header) ? standard : 0;
            }
            (header ? layout.headerHeight : layout.footerHeight) = std::max(0.0, *answer);
        }
        layout.rowHeights.resize(static_cast<std::size_t>(counts[section]));
        for (int row = 0; row < counts[section]; ++row) {
            const auto answer =
                owner ? owner->tableView_heightForRowAtIndexPath(*this, {section, row}) : std::nullopt;
            // A row without an answer takes rowHeight_, and a negative height becomes 0 so that
            // positions never run backwards.
            layout.rowHeights[row] = std::max(0.0, answer.value_or(rowHeight_));
        }
    }
    sections_ = std::move(sections);
}

// Stacks everything from the top with one running y. With a table header 50 high, a section header
// of 22, two rows of 44 and a footer of 22, the header is at 50, the rows at 72 and 116, the
// footer at 160 and the next section at 182.
void TableView::placeSections() {
    double y = tableHeaderView_ ? tableHeaderView_->frame().size.height : 0;
    for (SectionLayout& section : sections_) {
        section.headerY = y;
        y += section.headerHeight;
        section.rowYs.resize(section.rowHeights.size());
        for (std::size_t row = 0; row < section.rowHeights.size(); ++row) {
            section.rowYs[row] = y;
            y += section.rowHeights[row];
        }
        section.footerY = y;
        y += section.footerHeight;
    }
    const double width = bounds().size.width;
    if (tableHeaderView_) {
        // The view keeps the height its owner gave it; only its place and width are set.
        tableHeaderView_->setFrame({0, 0, width, tableHeaderView_->frame().size.height});
    }
    if (tableFooterView_) {
        const double height = tableFooterView_->frame().size.height;
        tableFooterView_->setFrame({0, y, width, height});
        y += height;
    }
    contentHeight_ = y;
    setContentSize({width, contentHeight_});
}

void TableView::ensureLoaded() {
    if (loaded_) {
        return;
    }
    // The shown cells and headers are filed under the old index paths, so they go back to the
    // pools before the counts change.
    recycleAll();
    readLayout(readCounts());
    readSectionIndex();
    // Set before placing, so that a call back into the table from the lines below does not start a
    // second load.
    loaded_ = true;
    placeSections();
    // Needs the content size from placeSections: if the table has become shorter, the old offset
    // may lie past its end.
    keepOffsetWithinContent();
}

bool TableView::isValid(const IndexPath& indexPath) const {
    return indexPath.section >= 0 && indexPath.section < static_cast<int>(sections_.size()) &&
           indexPath.row >= 0 &&
           indexPath.row < static_cast<int>(sections_[indexPath.section].rowHeights.size());
}

void TableView::bringGeometryUpToDate() {
    ensureLoaded();
    // Placed again even when nothing was reloaded, because the table's width or the height of its
    // header or footer view may have changed.
    placeSections();
}

void TableView::bringUpToDate() {
    bringGeometryUpToDate();
    // The geometry comes first, as both steps look up positions in sections_.
    updateCells();
    updateSupplementaryViews();
}

void TableView::didChangeContentOffset() {
    // Any scrolling closes an open delete confirmation, whether it comes from a finger or from
    // code. The keyboard is put away only during a drag.
    hideDeleteConfirmation();
    if (isDragging() && keyboardDismissMode_ == KeyboardDismissMode::OnDrag) {
        if (const auto root = window()) {
            root->endEditing(false);
        }
    }
    updateAfterChange();
}

// ---- Cells on screen ------------------------------------------------------------------------

void TableView::recycleAll() {
    recycleAllCells();
    removeSupplementaryViews();
}

void TableView::removeSupplementaryViews() {
    for (auto* shown : {&headerViews_, &footerViews_}) {
        for (const auto& [section, view] : *shown) {
            recycleSupplementaryView(view);
        }
        shown->clear();
    }
}

void TableView::recycleSupplementaryView(const std::shared_ptr<View>& view) {
    // A view of another type given by the delegate is only removed; header and footer views go to
    // the pool for reuse.
    view->removeFromSuperview();
    if (auto reusable = std::dynamic_pointer_cast<TableViewHeaderFooterView>(view)) {
        // A copy, because the next line moves the view away and a reference to its identifier
        // might not outlive that.
        const std::string identifier = reusable->reuseIdentifier();
        headerFooterPool_.enqueue(identifier, std::move(reusable));
    }
}

void TableView::registerClass_forHeaderFooterViewReuseIdentifier(HeaderFooterFactory factory,
                                                                 const std::string& identifier) {
    headerFooterPool_.registerFactory(identifier, std::move(factory));
}

std::shared_ptr<TableViewHeaderFooterView> TableView::dequeueReusableHeaderFooterViewWithIdentifier(
    const std::string& identifier) {
    return headerFooterPool_.dequeue(identifier, identifier);
}

TableViewCellEditingStyle TableView::editingStyleFor(const IndexPath& indexPath) {
    const auto source = dataSource();
    // The data source can rule out editing for a row, and the delegate is then not asked. If
    // editing is allowed and there is no delegate, the style is Delete.
    if (!source || !source->tableView_canEditRowAtIndexPath(*this, indexPath)) {
        return TableViewCellEditingStyle::None;
    }
    const auto owner = delegate();
    return owner ? owner->tableView_editingStyleForRowAtIndexPath(*this, indexPath)
                 : TableViewCellEditingStyle::Delete;
}

// Brings a cell in line with the table's state for its row. It runs for new cells and again after
// an update, when a cell may stand for another index path.
void TableView::configure(TableViewCell& cell, const IndexPath& indexPath) {
    cell.attachToTable(sharedAs<TableView>());
    cell.setEditingStyle(editingStyleFor(indexPath));
    cell.setEditing(editing_);
    cell.setSelected(selection().count(indexPath) > 0);
}

void TableView::updateCells() {
    const Rect visible = bounds();
    const double width = visible.size.width;
    std::vector<IndexPath> wanted;
    for (int section = 0; section < static_cast<int>(sections_.size()); ++section) {
        const SectionLayout& layout = sections_[section];
        // Whole sections outside the visible part are skipped without looking at their rows.
        if (layout.end() <= visible.minY() || layout.headerY >= visible.maxY()) {
            continue;
        }
        for (int row = 0; row < static_cast<int>(layout.rowYs.size()); ++row) {
            const double y = layout.rowYs[row];
            const double height = layout.rowHeights[row];
            // Edges that only touch do not count: with the visible part from 100 to 500, a row
            // from 56 to 100 is left out and one from 99 to 143 is wanted. Rows of height 0 never
            // get a cell.
            if (height > 0 && y < visible.maxY() && y + height > visible.minY()) {
                wanted.push_back({section, row});
            }
        }
    }
    // The binary search needs wanted in order, which the two rising loops above guarantee.
    // Recycling comes before the new cells are made, so a row scrolling in can reuse the cell of
    // one that left.
    recycleCellsExcept([&](const IndexPath& indexPath) {
        return std::binary_search(wanted.begin(), wanted.end(), indexPath);
    });
    for (const IndexPath& indexPath : wanted) {
        const Rect frame{0, sections_[indexPath.section].rowYs[indexPath.row], width,
                         sections_[indexPath.section].rowHeights[indexPath.row]};
        if (const auto shown = shownCell(indexPath)) {
            // A cell that stays is only moved and resized; the data source is not asked for it
            // again.
            shown->setFrame(frame);
            continue;
        }
        const auto source = dataSource();
        if (!source) {
            return;
        }
        auto cell = source->tableView_cellForRowAtIndexPath(*this, indexPath);
        if (!cell) {
            // A missing cell is an error in the data source, so it stops here with the row's index
            // path instead of leaving a gap.
            throw std::logic_error("the table's data source gave no cell for row " + toString(indexPath));
        }
        cell->setFrame(frame);
        configure(*cell, indexPath);
        // With a background view at index 0 the cells start at 1, which keeps them above it.
        // Headers and footers are added on top of both.
        showCell(indexPath, cell, backgroundView_ ? 1 : 0);
        if (const auto owner = delegate()) {
            // Told last, so what the delegate changes on the cell is not overwritten by configure.
            owner->tableView_willDisplayCell_forRowAtIndexPath(*this, *cell, indexPath);
        }
    }
}

Rect TableView::floatingHeaderFrame(int section) const {
    const SectionLayout& layout = sections_[section];
    double y = layout.headerY;
    if (style_ == TableViewStyle::Plain) {
        const double top = contentOffset().y + contentInset().top;
        // Keeps a plain header at the top edge while its section passes, and lets the section's
        // end push it out. For a header at 100, 22 high, in a section ending at 400: top 50 gives
        // 100, top 150 gives 150, and top 390 gives 378.
        y = std::max(layout.headerY, std::min(top, layout.end() - layout.headerHeight));
    }
    return {0, y, bounds().size.width, layout.headerHeight};
}

void TableView::updateSupplementaryViews() {
    const Rect visible = bounds();
    std::map<int, std::shared_ptr<View>> headers;
    std::map<int, std::shared_ptr<View>> footers;
    // Moves a view that is already shown from the old map to the next one, or gets a new one:
    // first from the delegate, then built from the title. By the end, the next maps hold just the
    // views for this pass.
    const auto show = [&](std::map<int, std::shared_ptr<View>>& next, bool header, int section,
                          const Rect& frame) {
        auto& shown = header ? headerViews_ : footerViews_;
        std::shared_ptr<View> view;
        if (const auto found = shown.find(section); found != shown.end()) {
            view = found->second;
            shown.erase(found);
        } else {
            const auto owner = delegate();
            view = owner ? (header ? owner->tableView_viewForHeaderInSection(*this, section)
                                   : owner->tableView_viewForFooterInSection(*this, section))
                         : nullptr;
            if (!view) {
                const auto text = title(section, header);
                if (!text) {
                    // A section can have height but neither view nor title, as in a grouped table;
                    // the space then stays blank.
                    return;
                }
                auto titled = TableViewHeaderFooterView::create();
                titled->textLabel()->setText(*text);
                if (style_ == TableViewStyle::Plain) {
                    titled->setBackgroundColor(Color::colorWithWhite_alpha(247 / 255.0, 1));
                    titled->textLabel()->setFont(Font::boldSystemFontOfSize(17));
                } else {
                    titled->textLabel()->setFont(Font::systemFontOfSize(14));
                    titled->textLabel()->setTextColor(Color::grayColor());
                }
                view = titled;
            }
            addSubview(view);
        }
        view->setFrame(frame);
        next[section] = view;
    };
    // The frames are worked out first for all sections, so it is known which views leave before
    // any new one is asked for.
    std::map<int, Rect> headerFrames;
    std::map<int, Rect> footerFrames;
    for (int section = 0; section < static_cast<int>(sections_.size()); ++section) {
        const SectionLayout& layout = sections_[section];
        const Rect header = floatingHeaderFrame(section);
        // The test uses the floating frame, so a plain header stays on screen after its own place
        // has scrolled away.
        if (layout.headerHeight > 0 && header.intersects(visible)) {
            headerFrames[section] = header;
        }
        const Rect footer{0, layout.footerY, visible.size.width, layout.footerHeight};
        if (layout.footerHeight > 0 && footer.intersects(visible)) {
            footerFrames[section] = footer;
        }
    }
    // Views that leave go first, so that those coming in can take them.
    for (const auto& [shown, frames] :
         {std::pair(&headerViews_, &headerFrames), std::pair(&footerViews_, &footerFrames)}) {
        std::erase_if(*shown, [this, frames = frames](const auto& entry) {
            if (frames->contains(entry.first)) {
                return false;
            }
            recycleSupplementaryView(entry.second);
            return true;
        });
    }
    for (const auto& [section, frame] : headerFrames) {
        show(headers, true, section, frame);
    }
    for (const auto& [section, frame] : footerFrames) {
        show(footers, false, section, frame);
    }
    headerViews_ = std::move(headers);
    footerViews_ = std::move(footers);
    if (backgroundView_) {
        // Follows the visible part on each update, so the background seems to stand still while
        // the rows scroll.
        backgroundView_->setFrame(visible);
    }
    placeSectionIndex();
}

// ---- Queries --------------------------------------------------------------------------------

int TableView::numberOfSections() {
    // The queries bring the table up to date first, so an answer right after reloadData already
    // reflects the new data.
    update();
    return static_cast<int>(sections_.size());
}

int TableView::numberOfRowsInSection(int section) {
    update();
    return section >= 0 && section < static_cast<int>(sections_.size())
               ? static_cast<int>(sections_[section].rowHeights.size())
               : 0;
}

Rect TableView::rectForRowAtIndexPath(const IndexPath& indexPath) {
    update();
    return placedRowRect(indexPath);
}

// Reads the positions as they are, without an update, so callers such as
// scrollToRowAtIndexPath_atScrollPosition_animated update first. An index path that does not exist
// gives an empty rectangle.
Rect TableView::placedRowRect(const IndexPath& indexPath) const {
    if (!isValid(indexPath)) {
        return {};
    }
    const SectionLayout& layout = sections_[indexPath.section];
    return {0, layout.rowYs[indexPath.row], bounds().size.width, layout.rowHeights[indexPath.row]};
}

Rect TableView::rectForSection(int section) {
    update();
    if (section < 0 || section >= static_cast<int>(sections_.size())) {
        return {};
    }
    const SectionLayout& layout = sections_[section];
    // Covers the header, the rows and the footer, from the header's resting place and not its
    // floating one.
    return {0, layout.headerY, bounds().size.width, layout.end() - layout.headerY};
}

Rect TableView::rectForHeaderInSection(int section) {
    update();
    if (section < 0 || section >= static_cast<int>(sections_.size())) {
        return {};
    }
    return {0, sections_[section].headerY, bounds().size.width, sections_[section].headerHeight};
}

Rect TableView::rectForFooterInSection(int section) {
    update();
    if (section < 0 || section >= static_cast<int>(sections_.size())) {
        return {};
    }
    return {0, sections_[section].footerY, bounds().size.width, sections_[section].footerHeight};
}

std::optional<IndexPath> TableView::indexPathForRowAtPoint(Point point) {
    update();
    if (point.x < 0 || point.x >= bounds().size.width) {
        return std::nullopt;
    }
    for (int section = 0; section < static_cast<int>(sections_.size()); ++section) {
        const SectionLayout& layout = sections_[section];
        for (int row = 0; row < static_cast<int>(layout.rowYs.size()); ++row) {
            // The top edge belongs to the row and the bottom edge to the next one, so a point at
            // 116 between rows 72 to 116 and 116 to 160 is in the second. Points on headers,
            // footers or gaps give no row.
            if (point.y >= layout.rowYs[row] && point.y < layout.rowYs[row] + layout.rowHeights[row]) {
                return IndexPath{section, row};
            }
        }
    }
    return std::nullopt;
}

std::shared_ptr<View> TableView::headerViewForSection(int section) {
    update();
    // Only views on screen are kept, so null can also mean that the header is scrolled out of
    // sight.
    const auto found = headerViews_.find(section);
    return found == headerViews_.end() ? nullptr : found->second;
}

std::shared_ptr<View> TableView::footerViewForSection(int section) {
    update();
    const auto found = footerViews_.find(section);
    return found == footerViews_.end() ? nullptr : found->second;
}

// ---- Updates --------------------------------------------------------------------------------

void TableView::reloadRowsAtIndexPaths_withRowAnimation(const std::vector<IndexPath>& indexPaths,
                                                        TableViewRowAnimation animation) {
    (void)animation;
    // The animation is ignored here and in the five methods below; they only enter their change in
    // a ListUpdate, the form in which apply takes changes.
    record([&](ListUpdate& update) { update.reloadItems(indexPaths); });
}

void TableView::reloadSections_withRowAnimation(const std::vector<int>& sections,
                                                TableViewRowAnimation animation) {
    (void)animation;
    record([&](ListUpdate& update) { update.reloadSections(sections); });
}

void TableView::insertRowsAtIndexPaths_withRowAnimation(const std::vector<IndexPath>& indexPaths,
                                                        TableViewRowAnimation animation) {
    (void)animation;
    record([&](ListUpdate& update) { update.insertItems(indexPaths); });
}

void TableView::deleteRowsAtIndexPaths_withRowAnimation(const std::vector<IndexPath>& indexPaths,
                                                        TableViewRowAnimation animation) {
    (void)animation;
    record([&](ListUpdate& update) { update.deleteItems(indexPaths); });
}

void TableView::insertSections_withRowAnimation(const std::vector<int>& sections,
                                                TableViewRowAnimation animation) {
    (void)animation;
    record([&](ListUpdate& update) { update.insertSections(sections); });
}

void TableView::deleteSections_withRowAnimation(const std::vector<int>& sections,
                                                TableViewRowAnimation animation) {
    (void)animation;
    record([&](ListUpdate& update) { update.deleteSections(sections); });
}

void TableView::apply(ListUpdate change) {
    // The data source and delegate calls below might release the table, so it holds itself until
    // the end.
    const auto keepAlive = sharedAs<TableView>();
    hideDeleteConfirmation();
    // Nothing has been read that could be out of step: the next layout reads the new data in full,
    // and the change can be dropped.
    if (!loaded_) {
        setNeedsLayout();
        return;
    }
    std::vector<int> oldCounts;
    for (const SectionLayout& layout : sections_) {
        oldCounts.push_back(static_cast<int>(layout.rowHeights.size()));
    }
    const std::vector<int> newCounts = readCounts();
    // The old counts come from sections_ and the new ones from the data source, so the data must
    // be changed before the update is applied. For example, 5 rows with 2 inserted and 1 deleted
    // go with a new count of 6. The check comes before the layout is touched.
    change.validate(oldCounts, newCounts, "row");

    keepAcross(change);
    // Titles and views are filed by section number, which may now mean another section, so they
    // are all asked for again.
    removeSupplementaryViews();
    readLayout(newCounts);
    for (const auto& [indexPath, cell] : shownCells()) {
        // Editing style and selection belong to the row, so each cell that was kept is set up
        // again for its index path.
        configure(*cell, indexPath);
    }
    placeSections();
    keepOffsetWithinContent();
    updateAfterChange();
}

// ---- Selection ------------------------------------------------------------------------------

void TableView::selectRowAtIndexPath_animated_scrollPosition(std::optional<IndexPath> indexPath,
                                                             bool animated,
                                                             TableViewScrollPosition position) {
    if (selectInCode(indexPath) && position != TableViewScrollPosition::None) {
        scrollToRowAtIndexPath_atScrollPosition_animated(*indexPath, position, animated);
    }
}

void TableView::deselectRowAtIndexPath_animated(const IndexPath& indexPath, bool animated) {
    (void)animated;
    setIndexPathSelected(indexPath, false);
}

std::optional<IndexPath> TableView::indexPathForSelectedRow() const {
    if (selection().empty()) {
        return std::nullopt;
    }
    // With several rows selected, this is the first in the selection's own order, not the one
    // tapped last.
    return *selection().begin();
}

std::vector<IndexPath> TableView::indexPathsForSelectedRows() const {
    return {selection().begin(), selection().end()};
}

bool TableView::selectsOnTap() const {
    return allowsSelection() && (!editing_ || allowsSelectionDuringEditing_);
}

bool TableView::highlightsOnTouch() const {
    // While a delete confirmation is open, a touch will only close it, so rows do not light up.
    return selectsOnTap() && !confirmingDelete_;
}

void TableView::cellTapped(const IndexPath& indexPath) {
    // The first tap after a delete confirmation opens is used up by closing it, on whatever row it
    // lands.
    if (confirmingDelete_) {
        hideDeleteConfirmation();
        return;
    }
    ListView::cellTapped(indexPath);
}

std::optional<IndexPath> TableView::askWillSelect(const IndexPath& indexPath) {
    std::optional<IndexPath> target = indexPath;
    if (const auto owner = delegate()) {
        // The delegate can name another row or refuse with no value; a row that does not exist is
        // treated as a refusal.
        target = owner->tableView_willSelectRowAtIndexPath(*this, indexPath);
    }
    return target && isValid(*target) ? target : std::nullopt;
}

void TableView::tellDidSelect(const IndexPath& indexPath) {
    if (const auto owner = delegate()) {
        owner->tableView_didSelectRowAtIndexPath(*this, indexPath);
    }
}

void TableView::tellDidDeselect(const IndexPath& indexPath) {
    if (const auto owner = delegate()) {
        owner->tableView_didDeselectRowAtIndexPath(*this, indexPath);
    }
}

// ---- Scrolling ------------------------------------------------------------------------------

void TableView::scrollToRowAtIndexPath_atScrollPosition_animated(const IndexPath& indexPath,
                                                                 TableViewScrollPosition position,
                                                                 bool animated) {
    // Rows may have been added just before, so the layout is refreshed first; otherwise a new last
    // row would not be valid yet.
    updateAfterChange();
    if (isValid(indexPath)) {
        scrollToRect(placedRowRect(indexPath), ListScrollAxis::Vertical, placementFor(position), animated);
    }
}

// ---- Editing --------------------------------------------------------------------------------

void TableView::setEditing_animated(bool editing, bool animated) {
    hideDeleteConfirmation();
    editing_ = editing;
    for (const auto& [indexPath, cell] : shownCells()) {
        // The style is asked for again because the delegate's answer may depend on whether the
        // table is editing, and editing_ already has the new value. Cells that scroll in later get
        // theirs from configure.
        cell->setEditingStyle(editingStyleFor(indexPath));
        cell->setEditing_animated(editing, animated);
    }
}

bool TableView::canSwipeToDelete(const View& hitView) {
    // Without a data source that can commit an edit there is nothing to delete with, and in
    // editing mode the rows use their editing control instead.
    if (editing_ || !std::dynamic_pointer_cast<TableViewEditingDataSource>(dataSource())) {
        return false;
    }
    const auto cell = cellContaining(&hitView);
    if (!cell) {
        // A row that passes its touches on (its hit test answers none) leaves them to the
        // table itself: the row under the swipe decides once it is known.
        return &hitView == this;
    }
    const auto indexPath = indexPathForCell(*cell);
    return indexPath && editingStyleFor(*indexPath) == TableViewCellEditingStyle::Delete;
}

void TableView::swiped(GestureRecognizer& recognizer) {
    const auto indexPath = indexPathForRowAtPoint(recognizer.locationInView(this));
    // Checked again because canSwipeToDelete lets through touches on the table itself without
    // knowing the row.
    if (indexPath && editingStyleFor(*indexPath) == TableViewCellEditingStyle::Delete) {
        showDeleteConfirmation(*indexPath);
    }
}

void TableView::showDeleteConfirmation(const IndexPath& indexPath) {
    // Closing the old one first keeps to one open confirmation at a time.
    hideDeleteConfirmation();
    const auto cell = shownCell(indexPath);
    if (!cell) {
        return;
    }
    // Set only once a shown cell is found, so a row out of sight never counts as open.
    confirmingDelete_ = indexPath;
    const auto owner = delegate();
    if (owner) {
        const auto actions = owner->tableView_editActionsForRowAtIndexPath(*this, indexPath);
        // Row actions from the delegate replace the delete button; the title is asked for only
        // when there are none.
        if (!actions.empty()) {
            cell->setEditActions(actions);
            return;
        }
    }
    const auto title =
        owner ? owner->tableView_titleForDeleteConfirmationButtonForRowAtIndexPath(*this, indexPath)
              : std::nullopt;
    cell->setDeleteConfirmationTitle(title.value_or(kDefaultDeleteTitle));
}

void TableView::hideDeleteConfirmation() {
    if (!confirmingDelete_) {
        return;
    }
    // The cell may already be off screen; then only the record of the open row is cleared. The
    // same call is used whether a title or row actions were set.
    if (const auto cell = shownCell(*confirmingDelete_)) {
        cell->setDeleteConfirmationTitle(std::nullopt);
    }
    confirmingDelete_.reset();
}

void TableView::cellDidTapEditingControl(TableViewCell& cell) {
    const auto indexPath = indexPathForCell(cell);
    if (!indexPath) {
        return;
    }
    // Inserting is committed at once, while deleting takes two steps: this tap opens the
    // confirmation, or closes it if it is open on the same row.
    if (cell.editingStyle() == TableViewCellEditingStyle::Insert) {
        const auto keepAlive = sharedAs<TableView>();
        if (const auto source = std::dynamic_pointer_cast<TableViewEditingDataSource>(dataSource())) {
            source->tableView_commitEditingStyle_forRowAtIndexPath(*this, TableViewCellEditingStyle::Insert,
                                                                   *indexPath);
        }
    } else if (confirmingDelete_ == indexPath) {
        hideDeleteConfirmation();
    } else {
        showDeleteConfirmation(*indexPath);
    }
}

void TableView::cellDidTapDeleteButton(TableViewCell& cell) {
    const auto indexPath = indexPathForCell(cell);
    // Closed before the commit, because the data source may remove rows and confirmingDelete_
    // would then name a different one. The table does not remove the row itself.
    hideDeleteConfirmation();
    if (!indexPath) {
        return;
    }
    const auto keepAlive = sharedAs<TableView>();
    if (const auto source = std::dynamic_pointer_cast<TableViewEditingDataSource>(dataSource())) {
        source->tableView_commitEditingStyle_forRowAtIndexPath(*this, TableViewCellEditingStyle::Delete,
                                                               *indexPath);
    }
}

void TableView::cellDidTapEditAction(TableViewCell& cell, TableViewRowAction& action) {
    const auto indexPath = indexPathForCell(cell);
    if (!indexPath) {
        return;
    }
    const auto keepAlive = sharedAs<TableView>();
    // The confirmation is not closed here; it goes when the handler updates or reloads the table,
    // or at the next scroll or tap on a row.
    action.perform(*indexPath);
}

}  // namespace parlivo::ui
