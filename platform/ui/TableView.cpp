#include "platform/ui/TableView.h"

#include <algorithm>
#include <stdexcept>
#include <utility>

#include "platform/ui/FlagScope.h"
#include "platform/ui/SwipeGestureRecognizer.h"
#include "platform/ui/TableViewHeaderFooterView.h"
#include "platform/ui/Touch.h"

namespace parlivo::ui {

namespace {

constexpr double kPlainSectionTitleHeight = 22;
constexpr double kGroupedHeaderHeight = 35;
constexpr double kGroupedFooterHeight = 17.5;
constexpr const char* kDefaultDeleteTitle = "Delete";

}  // namespace

// Lets the swipe recogniser take only swipes that start on a row that can be deleted, so
// other swipes reach the views around the table.
class TableView::SwipeGate : public GestureRecognizerDelegate {
  public:
    explicit SwipeGate(std::weak_ptr<TableView> table) : table_(std::move(table)) {}
    bool gestureRecognizer_shouldReceiveTouchInView(GestureRecognizer& recognizer, View& view) override {
        (void)recognizer;
        const auto table = table_.lock();
        return table && table->canSwipeToDelete(view);
    }

  private:
    std::weak_ptr<TableView> table_;
};

TableView::TableView(const Rect& frame, TableViewStyle style)
    : ScrollView(frame),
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

void TableView::setDataSource(std::weak_ptr<TableViewDataSource> dataSource) {
    dataSource_ = std::move(dataSource);
    reloadData();
}

std::shared_ptr<TableViewDelegate> TableView::delegate() const {
    return std::dynamic_pointer_cast<TableViewDelegate>(ScrollView::delegate());
}

void TableView::setDelegate(std::weak_ptr<TableViewDelegate> delegate) {
    ScrollView::setDelegate(std::move(delegate));
    reloadData();
}

void TableView::setRowHeight(double height) {
    rowHeight_ = height;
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
        insertSubview_atIndex(backgroundView_, 0);
    }
    setNeedsLayout();
}

// ---- Cells for reuse ------------------------------------------------------------------------

void TableView::registerClass_forCellReuseIdentifier(CellFactory factory, const std::string& identifier) {
    pool_.registerFactory(identifier, std::move(factory));
}

std::shared_ptr<TableViewCell> TableView::dequeueReusableCellWithIdentifier(const std::string& identifier) {
    return pool_.dequeue(identifier, identifier);
}

std::shared_ptr<TableViewCell> TableView::dequeueReusableCellWithIdentifier_forIndexPath(
    const std::string& identifier, const IndexPath& indexPath) {
    if (!pool_.isRegistered(identifier)) {
        throw std::logic_error("unable to dequeue a cell with identifier \"" + identifier +
                               "\": a class must be registered for it");
    }
    auto cell = pool_.dequeue(identifier, identifier);
    if (!cell) {
        throw std::logic_error("the cell factory for \"" + identifier + "\" made no cell");
    }
    if (isValid(indexPath)) {
        const double height = sections_[indexPath.section].rowHeights[indexPath.row];
        cell->setFrame({0, 0, bounds().size.width, height});
    }
    return cell;
}

// ---- Data and geometry ----------------------------------------------------------------------

void TableView::reloadData() {
    selected_.clear();
    hideDeleteConfirmation();
    loaded_ = false;
    setNeedsLayout();
}

std::vector<int> TableView::readCounts() {
    const auto source = dataSource();
    if (!source) {
        return {};
    }
    std::vector<int> counts(
        static_cast<std::size_t>(std::max(0, source->numberOfSectionsInTableView(*this))));
    for (std::size_t section = 0; section < counts.size(); ++section) {
        counts[section] =
            std::max(0, source->tableView_numberOfRowsInSection(*this, static_cast<int>(section)));
    }
    return counts;
}

std::optional<std::string> TableView::title(int section, bool header) {
    const auto source = dataSource();
    if (!source) {
        return std::nullopt;
    }
    auto title = header ? source->tableView_titleForHeaderInSection(*this, section)
                        : source->tableView_titleForFooterInSection(*this, section);
    if (title && title->empty()) {
        return std::nullopt;
    }
    return title;
}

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
                answer = style_ == TableViewStyle::Grouped || title(section, header) ? standard : 0;
            }
            (header ? layout.headerHeight : layout.footerHeight) = std::max(0.0, *answer);
        }
        layout.rowHeights.resize(static_cast<std::size_t>(counts[section]));
        for (int row = 0; row < counts[section]; ++row) {
            const auto answer =
                owner ? owner->tableView_heightForRowAtIndexPath(*this, {section, row}) : std::nullopt;
            layout.rowHeights[row] = std::max(0.0, answer.value_or(rowHeight_));
        }
    }
    sections_ = std::move(sections);
}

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
    recycleAll();
    readLayout(readCounts());
    loaded_ = true;
    placeSections();
    keepOffsetWithinContent();
}

void TableView::keepOffsetWithinContent() {
    const Point offset = contentOffset();
    const double maximum = maximumContentOffset().y;
    if (offset.y > maximum) {
        setContentOffset({offset.x, maximum});
    }
}

bool TableView::isValid(const IndexPath& indexPath) const {
    return indexPath.section >= 0 && indexPath.section < static_cast<int>(sections_.size()) &&
           indexPath.row >= 0 &&
           indexPath.row < static_cast<int>(sections_[indexPath.section].rowHeights.size());
}

void TableView::update() {
    if (updating_) {
        return;
    }
    const auto keepAlive = sharedAs<TableView>();
    FlagScope scope(updating_);
    ensureLoaded();
    placeSections();
    updateCells();
    updateSupplementaryViews();
}

void TableView::layoutSubviews() {
    update();
}

void TableView::didChangeContentOffset() {
    hideDeleteConfirmation();
    update();
}

// ---- Cells on screen ------------------------------------------------------------------------

void TableView::recycle(const std::shared_ptr<TableViewCell>& cell) {
    cell->removeFromSuperview();
    pool_.enqueue(cell->reuseIdentifier(), cell);
}

void TableView::recycleAll() {
    for (const auto& [indexPath, cell] : visible_) {
        recycle(cell);
    }
    visible_.clear();
    removeSupplementaryViews();
}

void TableView::removeSupplementaryViews() {
    for (auto* shown : {&headerViews_, &footerViews_}) {
        for (const auto& [section, view] : *shown) {
            view->removeFromSuperview();
        }
        shown->clear();
    }
}

TableViewCellEditingStyle TableView::editingStyleFor(const IndexPath& indexPath) {
    const auto source = dataSource();
    if (!source || !source->tableView_canEditRowAtIndexPath(*this, indexPath)) {
        return TableViewCellEditingStyle::None;
    }
    const auto owner = delegate();
    return owner ? owner->tableView_editingStyleForRowAtIndexPath(*this, indexPath)
                 : TableViewCellEditingStyle::Delete;
}

void TableView::configure(TableViewCell& cell, const IndexPath& indexPath) {
    cell.attachToTable(sharedAs<TableView>());
    cell.setEditingStyle(editingStyleFor(indexPath));
    cell.setEditing(editing_);
    cell.setSelected(selected_.count(indexPath) > 0);
}

void TableView::updateCells() {
    const Rect visible = bounds();
    const double width = visible.size.width;
    std::vector<IndexPath> wanted;
    for (int section = 0; section < static_cast<int>(sections_.size()); ++section) {
        const SectionLayout& layout = sections_[section];
        if (layout.end() <= visible.minY() || layout.headerY >= visible.maxY()) {
            continue;
        }
        for (int row = 0; row < static_cast<int>(layout.rowYs.size()); ++row) {
            const double y = layout.rowYs[row];
            const double height = layout.rowHeights[row];
            if (height > 0 && y < visible.maxY() && y + height > visible.minY()) {
                wanted.push_back({section, row});
            }
        }
    }
    for (auto it = visible_.begin(); it != visible_.end();) {
        if (std::binary_search(wanted.begin(), wanted.end(), it->first)) {
            ++it;
        } else {
            recycle(it->second);
            it = visible_.erase(it);
        }
    }
    for (const IndexPath& indexPath : wanted) {
        const Rect frame{0, sections_[indexPath.section].rowYs[indexPath.row], width,
                         sections_[indexPath.section].rowHeights[indexPath.row]};
        if (const auto found = visible_.find(indexPath); found != visible_.end()) {
            found->second->setFrame(frame);
            continue;
        }
        const auto source = dataSource();
        if (!source) {
            return;
        }
        auto cell = source->tableView_cellForRowAtIndexPath(*this, indexPath);
        if (!cell) {
            throw std::logic_error("the table's data source gave no cell for row " + toString(indexPath));
        }
        cell->setFrame(frame);
        configure(*cell, indexPath);
        insertSubview_atIndex(cell, backgroundView_ ? 1 : 0);
        visible_[indexPath] = cell;
        if (const auto owner = delegate()) {
            owner->tableView_willDisplayCell_forRowAtIndexPath(*this, *cell, indexPath);
        }
    }
}

Rect TableView::floatingHeaderFrame(int section) const {
    const SectionLayout& layout = sections_[section];
    double y = layout.headerY;
    if (style_ == TableViewStyle::Plain) {
        const double top = contentOffset().y + contentInset().top;
        y = std::max(layout.headerY, std::min(top, layout.end() - layout.headerHeight));
    }
    return {0, y, bounds().size.width, layout.headerHeight};
}

void TableView::updateSupplementaryViews() {
    const Rect visible = bounds();
    std::map<int, std::shared_ptr<View>> headers;
    std::map<int, std::shared_ptr<View>> footers;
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
    for (int section = 0; section < static_cast<int>(sections_.size()); ++section) {
        const SectionLayout& layout = sections_[section];
        const Rect header = floatingHeaderFrame(section);
        if (layout.headerHeight > 0 && header.intersects(visible)) {
            show(headers, true, section, header);
        }
        const Rect footer{0, layout.footerY, visible.size.width, layout.footerHeight};
        if (layout.footerHeight > 0 && footer.intersects(visible)) {
            show(footers, false, section, footer);
        }
    }
    for (auto* stale : {&headerViews_, &footerViews_}) {
        for (const auto& [section, view] : *stale) {
            view->removeFromSuperview();
        }
    }
    headerViews_ = std::move(headers);
    footerViews_ = std::move(footers);
    if (backgroundView_) {
        backgroundView_->setFrame(visible);
    }
}

// ---- Queries --------------------------------------------------------------------------------

int TableView::numberOfSections() {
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
            if (point.y >= layout.rowYs[row] && point.y < layout.rowYs[row] + layout.rowHeights[row]) {
                return IndexPath{section, row};
            }
        }
    }
    return std::nullopt;
}

std::optional<IndexPath> TableView::indexPathForCell(const TableViewCell& cell) {
    update();
    for (const auto& [indexPath, shown] : visible_) {
        if (shown.get() == &cell) {
            return indexPath;
        }
    }
    return std::nullopt;
}

std::shared_ptr<TableViewCell> TableView::cellForRowAtIndexPath(const IndexPath& indexPath) {
    update();
    const auto found = visible_.find(indexPath);
    return found == visible_.end() ? nullptr : found->second;
}

std::vector<std::shared_ptr<TableViewCell>> TableView::visibleCells() {
    update();
    std::vector<std::shared_ptr<TableViewCell>> cells;
    for (const auto& [indexPath, cell] : visible_) {
        cells.push_back(cell);
    }
    return cells;
}

std::vector<IndexPath> TableView::indexPathsForVisibleRows() {
    update();
    std::vector<IndexPath> rows;
    for (const auto& [indexPath, cell] : visible_) {
        rows.push_back(indexPath);
    }
    return rows;
}

std::shared_ptr<View> TableView::headerViewForSection(int section) {
    update();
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

void TableView::beginUpdates() {
    ++updateDepth_;
}

void TableView::endUpdates() {
    if (updateDepth_ == 0) {
        return;
    }
    if (--updateDepth_ == 0) {
        apply(std::exchange(pending_, ListUpdate{}));
    }
}

void TableView::record(const std::function<void(ListUpdate&)>& change) {
    change(pending_);
    if (updateDepth_ == 0) {
        apply(std::exchange(pending_, ListUpdate{}));
    }
}

void TableView::apply(ListUpdate change) {
    const auto keepAlive = sharedAs<TableView>();
    hideDeleteConfirmation();
    if (!loaded_) {
        setNeedsLayout();
        return;
    }
    std::vector<int> oldCounts;
    for (const SectionLayout& layout : sections_) {
        oldCounts.push_back(static_cast<int>(layout.rowHeights.size()));
    }
    const std::vector<int> newCounts = readCounts();
    change.validate(oldCounts, newCounts, "row");

    selected_ = change.keptSelection(selected_);
    visible_ =
        change.keptViews(visible_, [this](const std::shared_ptr<TableViewCell>& cell) { recycle(cell); });
    removeSupplementaryViews();
    readLayout(newCounts);
    for (const auto& [indexPath, cell] : visible_) {
        configure(*cell, indexPath);
    }
    placeSections();
    keepOffsetWithinContent();
    update();
}

// ---- Selection ------------------------------------------------------------------------------

void TableView::setRowSelected(const IndexPath& indexPath, bool selected) {
    if (selected) {
        selected_.insert(indexPath);
    } else {
        selected_.erase(indexPath);
    }
    if (const auto found = visible_.find(indexPath); found != visible_.end()) {
        found->second->setSelected(selected);
    }
}

void TableView::selectRowAtIndexPath_animated_scrollPosition(std::optional<IndexPath> indexPath,
                                                             bool animated,
                                                             TableViewScrollPosition position) {
    update();
    if (!indexPath || !allowsMultipleSelection_) {
        for (const IndexPath& selected : std::set<IndexPath>(selected_)) {
            if (selected != indexPath) {
                setRowSelected(selected, false);
            }
        }
    }
    if (!indexPath || !isValid(*indexPath)) {
        return;
    }
    setRowSelected(*indexPath, true);
    if (position != TableViewScrollPosition::None) {
        scrollToRect(rectForRowAtIndexPath(*indexPath), position, animated);
    }
}

void TableView::deselectRowAtIndexPath_animated(const IndexPath& indexPath, bool animated) {
    (void)animated;
    setRowSelected(indexPath, false);
}

std::optional<IndexPath> TableView::indexPathForSelectedRow() const {
    if (selected_.empty()) {
        return std::nullopt;
    }
    return *selected_.begin();
}

std::vector<IndexPath> TableView::indexPathsForSelectedRows() const {
    return {selected_.begin(), selected_.end()};
}

std::shared_ptr<TableViewCell> TableView::cellContaining(const View* view) const {
    for (auto current = view ? std::const_pointer_cast<View>(view->sharedAs<View>()) : nullptr; current;
         current = current->superview()) {
        if (current->superview().get() == static_cast<const View*>(this)) {
            return std::dynamic_pointer_cast<TableViewCell>(current);
        }
    }
    return nullptr;
}

void TableView::touchesBegan(const Touch& touch) {
    const auto hit = touch.view.lock();
    const auto cell = cellContaining(hit.get());
    if (!cell) {
        ScrollView::touchesBegan(touch);
        return;
    }
    if (allowsSelection_ && (!editing_ || allowsSelectionDuringEditing_) && !confirmingDelete_) {
        cell->setHighlighted(true);
    }
}

void TableView::touchesEnded(const Touch& touch) {
    const auto hit = touch.view.lock();
    const auto cell = cellContaining(hit.get());
    if (!cell) {
        ScrollView::touchesEnded(touch);
        return;
    }
    cell->setHighlighted(false);
    if (const auto indexPath = indexPathForCell(*cell)) {
        tapRow(*indexPath);
    }
}

void TableView::touchesCancelled(const Touch& touch) {
    const auto hit = touch.view.lock();
    if (const auto cell = cellContaining(hit.get())) {
        cell->setHighlighted(false);
        return;
    }
    ScrollView::touchesCancelled(touch);
}

void TableView::tapRow(const IndexPath& indexPath) {
    if (confirmingDelete_) {
        hideDeleteConfirmation();
        return;
    }
    if (!allowsSelection_ || (editing_ && !allowsSelectionDuringEditing_)) {
        return;
    }
    const auto keepAlive = sharedAs<TableView>();
    if (allowsMultipleSelection_ && selected_.count(indexPath)) {
        setRowSelected(indexPath, false);
        if (const auto owner = delegate()) {
            owner->tableView_didDeselectRowAtIndexPath(*this, indexPath);
        }
        return;
    }
    std::optional<IndexPath> target = indexPath;
    if (const auto owner = delegate()) {
        target = owner->tableView_willSelectRowAtIndexPath(*this, indexPath);
    }
    if (!target || !isValid(*target)) {
        return;
    }
    if (!allowsMultipleSelection_) {
        for (const IndexPath& previous : std::set<IndexPath>(selected_)) {
            if (previous != *target) {
                setRowSelected(previous, false);
                if (const auto owner = delegate()) {
                    owner->tableView_didDeselectRowAtIndexPath(*this, previous);
                }
            }
        }
    }
    setRowSelected(*target, true);
    if (const auto owner = delegate()) {
        owner->tableView_didSelectRowAtIndexPath(*this, *target);
    }
}

// ---- Scrolling ------------------------------------------------------------------------------

void TableView::scrollToRect(const Rect& rect, TableViewScrollPosition position, bool animated) {
    const double height = bounds().size.height;
    const EdgeInsets& inset = contentInset();
    const double top = contentOffset().y + inset.top;
    const double bottom = contentOffset().y + height - inset.bottom;
    double y = contentOffset().y;
    switch (position) {
        case TableViewScrollPosition::Top:
            y = rect.minY() - inset.top;
            break;
        case TableViewScrollPosition::Middle:
            y = rect.midY() - inset.top - (height - inset.top - inset.bottom) / 2;
            break;
        case TableViewScrollPosition::Bottom:
            y = rect.maxY() - height + inset.bottom;
            break;
        case TableViewScrollPosition::None:
            if (rect.minY() < top) {
                y = rect.minY() - inset.top;
            } else if (rect.maxY() > bottom) {
                y = rect.maxY() - height + inset.bottom;
            }
            break;
    }
    y = std::clamp(y, minimumContentOffset().y, maximumContentOffset().y);
    setContentOffset_animated({contentOffset().x, y}, animated);
}

void TableView::scrollToRowAtIndexPath_atScrollPosition_animated(const IndexPath& indexPath,
                                                                 TableViewScrollPosition position,
                                                                 bool animated) {
    update();
    if (isValid(indexPath)) {
        scrollToRect(rectForRowAtIndexPath(indexPath), position, animated);
    }
}

// ---- Editing --------------------------------------------------------------------------------

void TableView::setEditing_animated(bool editing, bool animated) {
    hideDeleteConfirmation();
    editing_ = editing;
    for (const auto& [indexPath, cell] : visible_) {
        cell->setEditingStyle(editingStyleFor(indexPath));
        cell->setEditing_animated(editing, animated);
    }
}

bool TableView::canSwipeToDelete(const View& hitView) {
    if (editing_ || !std::dynamic_pointer_cast<TableViewEditingDataSource>(dataSource())) {
        return false;
    }
    const auto cell = cellContaining(&hitView);
    const auto indexPath = cell ? indexPathForCell(*cell) : std::nullopt;
    return indexPath && editingStyleFor(*indexPath) == TableViewCellEditingStyle::Delete;
}

void TableView::swiped(GestureRecognizer& recognizer) {
    if (const auto indexPath = indexPathForRowAtPoint(recognizer.locationInView(this))) {
        showDeleteConfirmation(*indexPath);
    }
}

void TableView::showDeleteConfirmation(const IndexPath& indexPath) {
    hideDeleteConfirmation();
    const auto found = visible_.find(indexPath);
    if (found == visible_.end()) {
        return;
    }
    const auto cell = found->second;
    std::optional<std::string> title;
    if (const auto owner = delegate()) {
        title = owner->tableView_titleForDeleteConfirmationButtonForRowAtIndexPath(*this, indexPath);
    }
    confirmingDelete_ = indexPath;
    cell->setDeleteConfirmationTitle(title.value_or(kDefaultDeleteTitle));
}

void TableView::hideDeleteConfirmation() {
    if (!confirmingDelete_) {
        return;
    }
    if (const auto found = visible_.find(*confirmingDelete_); found != visible_.end()) {
        found->second->setDeleteConfirmationTitle(std::nullopt);
    }
    confirmingDelete_.reset();
}

void TableView::cellDidTapEditingControl(TableViewCell& cell) {
    const auto indexPath = indexPathForCell(cell);
    if (!indexPath) {
        return;
    }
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

}  // namespace parlivo::ui
