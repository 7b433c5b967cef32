#include "platform/ui/CollectionView.h"

#include <algorithm>
#include <stdexcept>

#include "platform/core/MainLoop.h"
#include "platform/ui/FlagScope.h"
#include "platform/ui/Touch.h"

namespace parlivo::ui {

namespace {

std::string supplementaryKey(const std::string& kind, const std::string& identifier) {
    return kind + '\x1f' + identifier;
}

}  // namespace

CollectionView::CollectionView(const Rect& frame, std::shared_ptr<CollectionViewLayout> layout)
    : ScrollView(frame), layout_(std::move(layout)) {}

void CollectionView::setUp() {
    ScrollView::setUp();
    auto layout = std::move(layout_);
    setCollectionViewLayout(std::move(layout));
}

void CollectionView::setCollectionViewLayout(std::shared_ptr<CollectionViewLayout> layout) {
    if (!layout) {
        throw std::invalid_argument("a collection view needs a layout");
    }
    const auto owner = layout->collectionView();
    if (owner && owner.get() != this) {
        throw std::logic_error("the layout already belongs to another collection view");
    }
    if (layout_ && layout_ != layout) {
        layout_->collectionView_.reset();
    }
    layout_ = std::move(layout);
    layout_->collectionView_ = sharedAs<CollectionView>();
    layout_->invalidateLayout();
    setNeedsLayout();
}

void CollectionView::setDataSource(std::weak_ptr<CollectionViewDataSource> dataSource) {
    dataSource_ = std::move(dataSource);
    reloadData();
}

std::shared_ptr<CollectionViewDelegate> CollectionView::delegate() const {
    return std::dynamic_pointer_cast<CollectionViewDelegate>(ScrollView::delegate());
}

void CollectionView::setDelegate(std::weak_ptr<CollectionViewDelegate> delegate) {
    ScrollView::setDelegate(std::move(delegate));
    layout_->invalidateLayout();
    setNeedsLayout();
}

// ---- Views for reuse ------------------------------------------------------------------------

void CollectionView::registerClass_forCellWithReuseIdentifier(CellFactory factory,
                                                              const std::string& identifier) {
    cellPool_.registerFactory(identifier, std::move(factory));
}

void CollectionView::registerClass_forSupplementaryViewOfKind_withReuseIdentifier(
    SupplementaryFactory factory, const std::string& kind, const std::string& identifier) {
    supplementaryPool_.registerFactory(supplementaryKey(kind, identifier), std::move(factory));
}

std::shared_ptr<CollectionViewCell> CollectionView::dequeueReusableCellWithReuseIdentifier_forIndexPath(
    const std::string& identifier, const IndexPath& indexPath) {
    if (!cellPool_.isRegistered(identifier)) {
        throw std::logic_error("unable to dequeue a cell with identifier \"" + identifier +
                               "\": a class must be registered for it");
    }
    const auto attributes = layout_->layoutAttributesForItemAtIndexPath(indexPath);
    const Rect frame = attributes ? attributes->frame : Rect{};
    auto cell = cellPool_.dequeue(identifier, frame);
    if (!cell) {
        throw std::logic_error("the cell factory for \"" + identifier + "\" made no cell");
    }
    cell->reuseIdentifier_ = identifier;
    cell->setFrame(frame);
    return cell;
}

std::shared_ptr<CollectionReusableView>
CollectionView::dequeueReusableSupplementaryViewOfKind_withReuseIdentifier_forIndexPath(
    const std::string& kind, const std::string& identifier, const IndexPath& indexPath) {
    const std::string key = supplementaryKey(kind, identifier);
    if (!supplementaryPool_.isRegistered(key)) {
        throw std::logic_error("unable to dequeue a view of kind " + kind + " with identifier \"" +
                               identifier + "\": a class must be registered for it");
    }
    const auto attributes = layout_->layoutAttributesForSupplementaryViewOfKind_atIndexPath(kind, indexPath);
    const Rect frame = attributes ? attributes->frame : Rect{};
    auto view = supplementaryPool_.dequeue(key, frame);
    if (!view) {
        throw std::logic_error("the view factory for \"" + identifier + "\" made no view");
    }
    view->reuseIdentifier_ = identifier;
    view->setFrame(frame);
    return view;
}

// ---- Data -----------------------------------------------------------------------------------

void CollectionView::reloadData() {
    selected_.clear();
    loaded_ = false;
    setNeedsLayout();
}

std::vector<int> CollectionView::readCounts() {
    const auto source = dataSource();
    if (!source) {
        return {};
    }
    std::vector<int> counts(
        static_cast<std::size_t>(std::max(0, source->numberOfSectionsInCollectionView(*this))));
    for (std::size_t section = 0; section < counts.size(); ++section) {
        counts[section] =
            std::max(0, source->collectionView_numberOfItemsInSection(*this, static_cast<int>(section)));
    }
    return counts;
}

void CollectionView::ensureLoaded() {
    if (loaded_) {
        return;
    }
    loaded_ = true;
    recycleAll();
    counts_ = readCounts();
    layout_->invalidateLayout();
    clampPending_ = true;
}

bool CollectionView::isValid(const IndexPath& indexPath) const {
    return indexPath.section >= 0 && indexPath.section < static_cast<int>(counts_.size()) &&
           indexPath.row >= 0 && indexPath.row < counts_[indexPath.section];
}

int CollectionView::numberOfSections() {
    ensureLoaded();
    return static_cast<int>(counts_.size());
}

int CollectionView::numberOfItemsInSection(int section) {
    ensureLoaded();
    return section >= 0 && section < static_cast<int>(counts_.size()) ? counts_[section] : 0;
}

void CollectionView::keepOffsetWithinContent() {
    const Point offset = contentOffset();
    const Point maximum = maximumContentOffset();
    const Point kept{std::min(offset.x, maximum.x), std::min(offset.y, maximum.y)};
    if (kept != offset) {
        setContentOffset(kept);
    }
}

// ---- Views on screen ------------------------------------------------------------------------

void CollectionView::recycleCell(const std::shared_ptr<CollectionViewCell>& cell) {
    cell->removeFromSuperview();
    cellPool_.enqueue(cell->reuseIdentifier(), cell);
}

void CollectionView::recycleSupplementaryView(const std::string& kind,
                                              const std::shared_ptr<CollectionReusableView>& view) {
    view->removeFromSuperview();
    if (!view->reuseIdentifier().empty()) {
        supplementaryPool_.enqueue(supplementaryKey(kind, view->reuseIdentifier()), view);
    }
}

void CollectionView::recycleSupplementaryViews() {
    for (const auto& [element, view] : supplementary_) {
        recycleSupplementaryView(element.first, view);
    }
    supplementary_.clear();
}

void CollectionView::recycleAll() {
    for (const auto& [indexPath, cell] : visible_) {
        recycleCell(cell);
    }
    visible_.clear();
    recycleSupplementaryViews();
}

void CollectionView::update() {
    if (updating_) {
        return;
    }
    const auto keepAlive = sharedAs<CollectionView>();
    FlagScope scope(updating_);
    ensureLoaded();
    if (bounds().size != laidOutSize_ || contentInset() != laidOutInsets_) {
        laidOutSize_ = bounds().size;
        laidOutInsets_ = contentInset();
        layout_->invalidateLayout();
    }
    setContentSize(layout_->collectionViewContentSize());
    if (clampPending_) {
        clampPending_ = false;
        keepOffsetWithinContent();
    }
    std::map<IndexPath, Rect> items;
    std::map<Supplementary, Rect> supplementary;
    for (const auto& element : layout_->layoutAttributesForElementsInRect(bounds())) {
        if (element.category == CollectionElementCategory::Cell) {
            items[element.indexPath] = element.frame;
        } else {
            supplementary[{element.representedElementKind, element.indexPath}] = element.frame;
        }
    }
    for (auto it = visible_.begin(); it != visible_.end();) {
        if (items.count(it->first)) {
            ++it;
        } else {
            recycleCell(it->second);
            it = visible_.erase(it);
        }
    }
    for (auto it = supplementary_.begin(); it != supplementary_.end();) {
        if (supplementary.count(it->first)) {
            ++it;
        } else {
            recycleSupplementaryView(it->first.first, it->second);
            it = supplementary_.erase(it);
        }
    }

    const auto source = dataSource();
    if (!source) {
        return;
    }
    for (const auto& [indexPath, frame] : items) {
        if (const auto found = visible_.find(indexPath); found != visible_.end()) {
            found->second->setFrame(frame);
            continue;
        }
        auto cell = source->collectionView_cellForItemAtIndexPath(*this, indexPath);
        if (!cell) {
            throw std::logic_error("the collection view's data source gave no cell for item " +
                                   toString(indexPath));
        }
        cell->setFrame(frame);
        cell->setSelected(selected_.count(indexPath) > 0);
        insertSubview_atIndex(cell, 0);
        visible_[indexPath] = cell;
    }
    for (const auto& [element, frame] : supplementary) {
        if (const auto found = supplementary_.find(element); found != supplementary_.end()) {
            found->second->setFrame(frame);
            continue;
        }
        auto view = source->collectionView_viewForSupplementaryElementOfKind_atIndexPath(*this, element.first,
                                                                                         element.second);
        if (view) {
            view->setFrame(frame);
            addSubview(view);
            supplementary_[element] = view;
        }
    }
}

void CollectionView::layoutSubviews() {
    update();
}

void CollectionView::didChangeContentOffset() {
    update();
}

// ---- Queries --------------------------------------------------------------------------------

std::optional<CollectionViewLayoutAttributes> CollectionView::layoutAttributesForItemAtIndexPath(
    const IndexPath& indexPath) {
    update();
    return layout_->layoutAttributesForItemAtIndexPath(indexPath);
}

std::shared_ptr<CollectionViewCell> CollectionView::cellForItemAtIndexPath(const IndexPath& indexPath) {
    update();
    const auto found = visible_.find(indexPath);
    return found == visible_.end() ? nullptr : found->second;
}

std::vector<std::shared_ptr<CollectionViewCell>> CollectionView::visibleCells() {
    update();
    std::vector<std::shared_ptr<CollectionViewCell>> cells;
    for (const auto& [indexPath, cell] : visible_) {
        cells.push_back(cell);
    }
    return cells;
}

std::vector<IndexPath> CollectionView::indexPathsForVisibleItems() {
    update();
    std::vector<IndexPath> items;
    for (const auto& [indexPath, cell] : visible_) {
        items.push_back(indexPath);
    }
    return items;
}

std::optional<IndexPath> CollectionView::indexPathForCell(const CollectionViewCell& cell) {
    update();
    for (const auto& [indexPath, shown] : visible_) {
        if (shown.get() == &cell) {
            return indexPath;
        }
    }
    return std::nullopt;
}

std::optional<IndexPath> CollectionView::indexPathForItemAtPoint(Point point) {
    update();
    for (const auto& element : layout_->layoutAttributesForElementsInRect({point.x, point.y, 1, 1})) {
        if (element.category == CollectionElementCategory::Cell && element.frame.contains(point)) {
            return element.indexPath;
        }
    }
    return std::nullopt;
}

std::shared_ptr<CollectionReusableView> CollectionView::supplementaryViewForElementKind_atIndexPath(
    const std::string& kind, const IndexPath& indexPath) {
    update();
    const auto found = supplementary_.find({kind, indexPath});
    return found == supplementary_.end() ? nullptr : found->second;
}

// ---- Updates --------------------------------------------------------------------------------

void CollectionView::reloadItemsAtIndexPaths(const std::vector<IndexPath>& indexPaths) {
    record([&](ListUpdate& update) { update.reloadItems(indexPaths); });
}

void CollectionView::reloadSections(const std::vector<int>& sections) {
    record([&](ListUpdate& update) { update.reloadSections(sections); });
}

void CollectionView::insertItemsAtIndexPaths(const std::vector<IndexPath>& indexPaths) {
    record([&](ListUpdate& update) { update.insertItems(indexPaths); });
}

void CollectionView::deleteItemsAtIndexPaths(const std::vector<IndexPath>& indexPaths) {
    record([&](ListUpdate& update) { update.deleteItems(indexPaths); });
}

void CollectionView::insertSections(const std::vector<int>& sections) {
    record([&](ListUpdate& update) { update.insertSections(sections); });
}

void CollectionView::deleteSections(const std::vector<int>& sections) {
    record([&](ListUpdate& update) { update.deleteSections(sections); });
}

void CollectionView::performBatchUpdates_completion(const std::function<void()>& updates,
                                                    std::function<void(bool finished)> completion) {
    ++updateDepth_;
    try {
        if (updates) {
            updates();
        }
    } catch (...) {
        --updateDepth_;
        pending_ = ListUpdate{};
        throw;
    }
    if (--updateDepth_ == 0) {
        apply(std::exchange(pending_, ListUpdate{}));
    }
    if (completion) {
        MainLoop::main().post([weakSelf = std::weak_ptr<CollectionView>(sharedAs<CollectionView>()),
                               completion = std::move(completion)] {
            if (weakSelf.lock()) {
                completion(true);
            }
        });
    }
}

void CollectionView::record(const std::function<void(ListUpdate&)>& change) {
    change(pending_);
    if (updateDepth_ == 0) {
        apply(std::exchange(pending_, ListUpdate{}));
    }
}

void CollectionView::apply(ListUpdate change) {
    const auto keepAlive = sharedAs<CollectionView>();
    if (!loaded_) {
        setNeedsLayout();
        return;
    }
    const std::vector<int> newCounts = readCounts();
    change.validate(counts_, newCounts, "item");
    selected_ = change.keptSelection(selected_);
    visible_ = change.keptViews(
        visible_, [this](const std::shared_ptr<CollectionViewCell>& cell) { recycleCell(cell); });
    for (const auto& [indexPath, cell] : visible_) {
        cell->setSelected(selected_.count(indexPath) > 0);
    }
    recycleSupplementaryViews();
    counts_ = newCounts;
    layout_->invalidateLayout();
    clampPending_ = true;
    update();
}

// ---- Selection ------------------------------------------------------------------------------

void CollectionView::setItemSelected(const IndexPath& indexPath, bool selected) {
    if (selected) {
        selected_.insert(indexPath);
    } else {
        selected_.erase(indexPath);
    }
    if (const auto found = visible_.find(indexPath); found != visible_.end()) {
        found->second->setSelected(selected);
    }
}

void CollectionView::selectItemAtIndexPath_animated_scrollPosition(std::optional<IndexPath> indexPath,
                                                                   bool animated,
                                                                   CollectionViewScrollPosition position) {
    update();
    if (!indexPath || !allowsMultipleSelection_) {
        for (const IndexPath& selected : std::set<IndexPath>(selected_)) {
            if (selected != indexPath) {
                setItemSelected(selected, false);
            }
        }
    }
    if (!indexPath || !isValid(*indexPath)) {
        return;
    }
    setItemSelected(*indexPath, true);
    if (position != CollectionViewScrollPosition::None) {
        scrollToItemAtIndexPath_atScrollPosition_animated(*indexPath, position, animated);
    }
}

void CollectionView::deselectItemAtIndexPath_animated(const IndexPath& indexPath, bool animated) {
    (void)animated;
    setItemSelected(indexPath, false);
}

std::vector<IndexPath> CollectionView::indexPathsForSelectedItems() const {
    return {selected_.begin(), selected_.end()};
}

std::shared_ptr<CollectionViewCell> CollectionView::cellContaining(const View* view) const {
    for (auto current = view ? std::const_pointer_cast<View>(view->sharedAs<View>()) : nullptr; current;
         current = current->superview()) {
        if (current->superview().get() == static_cast<const View*>(this)) {
            return std::dynamic_pointer_cast<CollectionViewCell>(current);
        }
    }
    return nullptr;
}

void CollectionView::touchesBegan(const Touch& touch) {
    const auto hit = touch.view.lock();
    const auto cell = cellContaining(hit.get());
    if (!cell) {
        ScrollView::touchesBegan(touch);
        return;
    }
    if (allowsSelection_) {
        cell->setHighlighted(true);
    }
}

void CollectionView::touchesEnded(const Touch& touch) {
    const auto hit = touch.view.lock();
    const auto cell = cellContaining(hit.get());
    if (!cell) {
        ScrollView::touchesEnded(touch);
        return;
    }
    cell->setHighlighted(false);
    if (const auto indexPath = indexPathForCell(*cell)) {
        tapItem(*indexPath);
    }
}

void CollectionView::touchesCancelled(const Touch& touch) {
    const auto hit = touch.view.lock();
    if (const auto cell = cellContaining(hit.get())) {
        cell->setHighlighted(false);
        return;
    }
    ScrollView::touchesCancelled(touch);
}

void CollectionView::tapItem(const IndexPath& indexPath) {
    if (!allowsSelection_) {
        return;
    }
    const auto keepAlive = sharedAs<CollectionView>();
    if (allowsMultipleSelection_ && selected_.count(indexPath)) {
        setItemSelected(indexPath, false);
        if (const auto owner = delegate()) {
            owner->collectionView_didDeselectItemAtIndexPath(*this, indexPath);
        }
        return;
    }
    if (const auto owner = delegate();
        owner && !owner->collectionView_shouldSelectItemAtIndexPath(*this, indexPath)) {
        return;
    }
    if (!allowsMultipleSelection_) {
        for (const IndexPath& previous : std::set<IndexPath>(selected_)) {
            if (previous != indexPath) {
                setItemSelected(previous, false);
                if (const auto owner = delegate()) {
                    owner->collectionView_didDeselectItemAtIndexPath(*this, previous);
                }
            }
        }
    }
    setItemSelected(indexPath, true);
    if (const auto owner = delegate()) {
        owner->collectionView_didSelectItemAtIndexPath(*this, indexPath);
    }
}

// ---- Scrolling ------------------------------------------------------------------------------

void CollectionView::scrollToRect(const Rect& rect, CollectionViewScrollPosition position, bool animated) {
    const Size size = bounds().size;
    const EdgeInsets& inset = contentInset();
    Point offset = contentOffset();
    switch (position) {
        case CollectionViewScrollPosition::None:
            scrollRectToVisible_animated(rect, animated);
            return;
        case CollectionViewScrollPosition::Top:
            offset.y = rect.minY() - inset.top;
            break;
        case CollectionViewScrollPosition::CenteredVertically:
            offset.y = rect.midY() - inset.top - (size.height - inset.top - inset.bottom) / 2;
            break;
        case CollectionViewScrollPosition::Bottom:
            offset.y = rect.maxY() - size.height + inset.bottom;
            break;
        case CollectionViewScrollPosition::Left:
            offset.x = rect.minX() - inset.left;
            break;
        case CollectionViewScrollPosition::CenteredHorizontally:
            offset.x = rect.midX() - inset.left - (size.width - inset.left - inset.right) / 2;
            break;
        case CollectionViewScrollPosition::Right:
            offset.x = rect.maxX() - size.width + inset.right;
            break;
    }
    const Point minimum = minimumContentOffset();
    const Point maximum = maximumContentOffset();
    setContentOffset_animated(
        {std::clamp(offset.x, minimum.x, maximum.x), std::clamp(offset.y, minimum.y, maximum.y)}, animated);
}

void CollectionView::scrollToItemAtIndexPath_atScrollPosition_animated(const IndexPath& indexPath,
                                                                       CollectionViewScrollPosition position,
                                                                       bool animated) {
    update();
    if (const auto attributes = layout_->layoutAttributesForItemAtIndexPath(indexPath)) {
        scrollToRect(attributes->frame, position, animated);
    }
}

}  // namespace parlivo::ui
