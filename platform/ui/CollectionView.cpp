/*
 * Shows the cells and supplementary views that a layout places within the visible bounds. Counts
 * and views come from the data source and frames from the layout; bringUpToDate() joins them,
 * recycling what has left the screen and asking for what has arrived. Everything depends on
 * counts_, so ensureLoaded() runs first, and reloadData() only clears loaded_ to have the next
 * pass read afresh. Recorded changes reach apply(), which checks them against the old and new
 * counts before it touches any view. Supplementary views have a pool of their own, apart from the
 * cells.
 */
#include "platform/ui/CollectionView.h"

#include <algorithm>
#include <stdexcept>

#include "platform/core/MainLoop.h"

namespace parlivo::ui {

namespace {

std::string supplementaryKey(const std::string& kind, const std::string& identifier) {
    // The separator keeps pairs apart that would otherwise join to the same text, such as "ab"
    // with "c" and "a" with "bc".
    return kind + '\x1f' + identifier;
}

// The axis and the placement along it of a position other than None.
std::pair<ListScrollAxis, ListScrollPlacement> placementFor(CollectionViewScrollPosition position) {
    switch (position) {
        case CollectionViewScrollPosition::Top:
            return {ListScrollAxis::Vertical, ListScrollPlacement::Start};
        case CollectionViewScrollPosition::CenteredVertically:
            return {ListScrollAxis::Vertical, ListScrollPlacement::Middle};
        case CollectionViewScrollPosition::Bottom:
            return {ListScrollAxis::Vertical, ListScrollPlacement::End};
        case CollectionViewScrollPosition::Left:
            return {ListScrollAxis::Horizontal, ListScrollPlacement::Start};
        case CollectionViewScrollPosition::CenteredHorizontally:
            return {ListScrollAxis::Horizontal, ListScrollPlacement::Middle};
        case CollectionViewScrollPosition::Right:
            return {ListScrollAxis::Horizontal, ListScrollPlacement::End};
        case CollectionViewScrollPosition::None:
            break;
    }
    // Reached only for None, which scrollToItemAtIndexPath_atScrollPosition_animated() handles
    // before it calls this.
    return {ListScrollAxis::Vertical, ListScrollPlacement::Nearest};
}

}  // namespace

CollectionView::CollectionView(const Rect& frame, std::shared_ptr<CollectionViewLayout> layout)
    : ListView(frame, ListClampedAxes::Both), layout_(std::move(layout)) {}

void CollectionView::setUp() {
    ScrollView::setUp();
    // Moving the layout out leaves layout_ null, so the call below treats it as a first layout
    // with no old one to detach. A null layout given to the constructor is rejected there.
    auto layout = std::move(layout_);
    setCollectionViewLayout(std::move(layout));
}

void CollectionView::setCollectionViewLayout(std::shared_ptr<CollectionViewLayout> layout) {
    if (!layout) {
        throw std::invalid_argument("a collection view needs a layout");
    }
    // A layout serves one collection view at a time. Both checks come before any change, so a
    // refused layout leaves the installed one in place.
    const auto owner = layout->collectionView();
    if (owner && owner.get() != this) {
        throw std::logic_error("the layout already belongs to another collection view");
    }
    // Cutting the old layout's link lets it be given to another collection view. Setting the same
    // layout again skips this and just invalidates it.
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
    // The counts, cells and selection all belong to the old source, so everything is loaded again.
    reloadData();
}

std::shared_ptr<CollectionViewDelegate> CollectionView::delegate() const {
    // The base class holds the delegate, and the cast gives null if it is not a collection view
    // delegate. Callers have to test for that.
    return std::dynamic_pointer_cast<CollectionViewDelegate>(ScrollView::delegate());
}

void CollectionView::setDelegate(std::weak_ptr<CollectionViewDelegate> delegate) {
    ScrollView::setDelegate(std::move(delegate));
    // Frames worked out under the previous delegate are dropped. The layout is used without a
    // test, so setUp() must have run by now.
    layout_->invalidateLayout();
    setNeedsLayout();
}

// ---- Views for reuse ------------------------------------------------------------------------

void CollectionView::registerClass_forCellWithReuseIdentifier(CellFactory factory,
                                                              const std::string& identifier) {
    registerCellFactory(identifier, std::move(factory));
}

void CollectionView::registerClass_forSupplementaryViewOfKind_withReuseIdentifier(
    SupplementaryFactory factory, const std::string& kind, const std::string& identifier) {
    // The kind is part of the key, so one identifier can serve headers and footers with different
    // factories.
    supplementaryPool_.registerFactory(supplementaryKey(kind, identifier), std::move(factory));
}

std::shared_ptr<CollectionViewCell> CollectionView::dequeueReusableCellWithReuseIdentifier_forIndexPath(
    const std::string& identifier, const IndexPath& indexPath) {
    checkRegistered(identifier);
    // The layout is asked for the frame first, so the data source gets a cell that already has its
    // final size while filling it. An item the layout does not know gets an empty frame.
    const auto attributes = layout_->layoutAttributesForItemAtIndexPath(indexPath);
    const Rect frame = attributes ? attributes->frame : Rect{};
    auto cell = dequeueRegisteredCell(identifier, frame);
    cell->reuseIdentifier_ = identifier;
    // A reused cell may still have the frame of the item it showed before.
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
    // recycleSupplementaryView() files the view under this identifier; without it the view would
    // be dropped after one use.
    view->reuseIdentifier_ = identifier;
    view->setFrame(frame);
    return view;
}

// ---- Data -----------------------------------------------------------------------------------

void CollectionView::reloadData() {
    // The selection goes at once, since its index paths may mean other items in the new data. The
    // counts are read at the next load, so several reloads in a row cost one reading.
    forgetSelection();
    loaded_ = false;
    setNeedsLayout();
}

std::vector<int> CollectionView::readCounts() {
    const auto source = dataSource();
    // Without a source there are no sections, and the view is simply empty.
    if (!source) {
        return {};
    }
    return countItems(source->numberOfSectionsInCollectionView(*this), [&](int section) {
        return source->collectionView_numberOfItemsInSection(*this, section);
    });
}

void CollectionView::ensureLoaded() {
    if (loaded_) {
        return;
    }
    // Set before the data source is asked, because it may call numberOfSections() or the like from
    // within its answer, and that nested call must return instead of starting another load.
    loaded_ = true;
    recycleAll();
    counts_ = readCounts();
    layout_->invalidateLayout();
    // The offset cannot be checked yet, as the new content size is not known.
    // bringGeometryUpToDate() does it once it has set that size.
    clampPending_ = true;
}

bool CollectionView::isValid(const IndexPath& indexPath) const {
    // Judged by the counts last read, without loading. With counts of 3 and 0, section 0 accepts
    // rows 0 to 2 and section 1 accepts none.
    return indexPath.section >= 0 && indexPath.section < static_cast<int>(counts_.size()) &&
           indexPath.row >= 0 && indexPath.row < counts_[indexPath.section];
}

int CollectionView::numberOfSections() {
    ensureLoaded();
    return static_cast<int>(counts_.size());
}

int CollectionView::numberOfItemsInSection(int section) {
    ensureLoaded();
    // A section out of range has no items; it is not an error.
    return section >= 0 && section < static_cast<int>(counts_.size()) ? counts_[section] : 0;
}

// ---- Views on screen ------------------------------------------------------------------------

void CollectionView::recycleSupplementaryView(const std::string& kind,
                                              const std::shared_ptr<CollectionReusableView>& view) {
    view->removeFromSuperview();
    // A view that was not dequeued has no identifier and so no pool to go to; it is only taken off
    // the screen.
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
    recycleAllCells();
    recycleSupplementaryViews();
}

void CollectionView::bringGeometryUpToDate() {
    ensureLoaded();
    // Only the size and the insets are compared, not the origin of the bounds, so plain scrolling
    // does not throw the layout's work away.
    if (bounds().size != laidOutSize_ || contentInset() != laidOutInsets_) {
        laidOutSize_ = bounds().size;
        laidOutInsets_ = contentInset();
        layout_->invalidateLayout();
    }
    // Must come before the clamp below, which measures the offset against this size.
    setContentSize(layout_->collectionViewContentSize());
    if (clampPending_) {
        // Cleared first, so the clamp runs once for each change of data even if moving the offset
        // leads to another pass.
        clampPending_ = false;
        keepOffsetWithinContent();
    }
}

void CollectionView::bringUpToDate() {
    bringGeometryUpToDate();
    std::map<IndexPath, Rect> items;
    std::map<Supplementary, Rect> supplementary;
    // Collecting into maps allows quick lookup by element below. If the layout gives an element
    // twice, the last frame counts.
    for (const auto& element : layout_->layoutAttributesForElementsInRect(bounds())) {
        if (element.category == CollectionElementCategory::Cell) {
            items[element.indexPath] = element.frame;
        } else {
            supplementary[{element.representedElementKind, element.indexPath}] = element.frame;
        }
    }
    // Views that have left are recycled before new ones are requested, so that the same pass can
    // use them again.
    recycleCellsExcept([&](const IndexPath& indexPath) { return items.count(indexPath) > 0; });
    for (auto it = supplementary_.begin(); it != supplementary_.end();) {
        if (supplementary.count(it->first)) {
            ++it;
        } else {
            recycleSupplementaryView(it->first.first, it->second);
            // Erasing invalidates the current iterator, so the loop goes on from the one erase()
            // returns.
            it = supplementary_.erase(it);
        }
    }

    const auto source = dataSource();
    if (!source) {
        return;
    }
    for (const auto& [indexPath, frame] : items) {
        // A cell already on screen is only moved. The data source is not asked again, so changed
        // content needs a reload to appear.
        if (const auto shown = shownCell(indexPath)) {
            shown->setFrame(frame);
            continue;
        }
        auto cell = source->collectionView_cellForItemAtIndexPath(*this, indexPath);
        if (!cell) {
            throw std::logic_error("the collection view's data source gave no cell for item " +
                                   toString(indexPath));
        }
        cell->setFrame(frame);
        // A reused cell may carry the selected look of its previous item, so the state is set
        // either way.
        cell->setSelected(selection().count(indexPath) > 0);
        showCell(indexPath, cell, 0);
    }
    for (const auto& [element, frame] : supplementary) {
        if (const auto found = supplementary_.find(element); found != supplementary_.end()) {
            found->second->setFrame(frame);
            continue;
        }
        auto view = source->collectionView_viewForSupplementaryElementOfKind_atIndexPath(*this, element.first,
                                                                                         element.second);
        // Unlike a cell, a supplementary view may be null. Nothing is stored then, so the source
        // is asked again on the next pass while the element is in view.
        if (view) {
            view->setFrame(frame);
            addSubview(view);
            supplementary_[element] = view;
        }
    }
}

// ---- Queries --------------------------------------------------------------------------------

std::optional<CollectionViewLayoutAttributes> CollectionView::layoutAttributesForItemAtIndexPath(
    const IndexPath& indexPath) {
    // Pending changes are brought in first, so that the answer fits the current data.
    update();
    return layout_->layoutAttributesForItemAtIndexPath(indexPath);
}

std::optional<IndexPath> CollectionView::indexPathForItemAtPoint(Point point) {
    update();
    // The layout takes a rect, so the point is widened to one by one. That can also catch a
    // neighbour: the query at x 99.5 reaches 100.5, hence the exact test on the frame below.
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
    // Only views on screen are kept here, so an element scrolled out of view gives null even if
    // the layout has a place for it.
    const auto found = supplementary_.find({kind, indexPath});
    return found == supplementary_.end() ? nullptr : found->second;
}

// ---- Updates --------------------------------------------------------------------------------

void CollectionView::reloadItemsAtIndexPaths(const std::vector<IndexPath>& indexPaths) {
    // This and the methods below only note the change; apply() receives the resulting ListUpdate
    // and carries it out.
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
    beginUpdates();
    try {
        if (updates) {
            updates();
        }
    } catch (...) {
        // The update opened above must not stay open after an exception, or later changes would be
        // added to a batch that never ends.
        abandonUpdates();
        throw;
    }
    endUpdates();
    if (completion) {
        // Posted to the main loop, so the completion runs after this call has returned. The weak
        // pointer keeps the queue from prolonging the view's life, and if the view is gone by then
        // the completion is not called.
        MainLoop::main().post([weakSelf = std::weak_ptr<CollectionView>(sharedAs<CollectionView>()),
                               completion = std::move(completion)] {
            if (weakSelf.lock()) {
                completion(true);
            }
        });
    }
}

void CollectionView::apply(ListUpdate change) {
    // The data source is called from here and could release the last outside reference to this
    // view.
    const auto keepAlive = sharedAs<CollectionView>();
    // Nothing has been read yet, so there are no old counts to compare with. The first load will
    // read counts that already include the change.
    if (!loaded_) {
        setNeedsLayout();
        return;
    }
    const std::vector<int> newCounts = readCounts();
    // The data source must already report the new state: after one insertion into a section of 3
    // it has to answer 4. The check precedes every change below, so an update that does not add up
    // leaves views and counts as they were.
    change.validate(counts_, newCounts, "item");
    keepAcross(change);
    // The change can alter both the selection and the index paths of shown cells, so each cell's
    // state is set anew from the selection.
    for (const auto& [indexPath, cell] : shownCells()) {
        cell->setSelected(selection().count(indexPath) > 0);
    }
    // Supplementary views are not carried over to new index paths. All go back to the pool, and
    // the next pass asks for those it needs.
    recycleSupplementaryViews();
    counts_ = newCounts;
    layout_->invalidateLayout();
    // Deletions can leave the offset beyond the end of the shorter content.
    clampPending_ = true;
    updateAfterChange();
}

// ---- Selection ------------------------------------------------------------------------------

void CollectionView::selectItemAtIndexPath_animated_scrollPosition(std::optional<IndexPath> indexPath,
                                                                   bool animated,
                                                                   CollectionViewScrollPosition position) {
    // The index path is dereferenced below, so selectInCode() must return true only when there is
    // one. None selects without scrolling.
    if (selectInCode(indexPath) && position != CollectionViewScrollPosition::None) {
        scrollToItemAtIndexPath_atScrollPosition_animated(*indexPath, position, animated);
    }
}

void CollectionView::deselectItemAtIndexPath_animated(const IndexPath& indexPath, bool animated) {
    (void)animated;
    setIndexPathSelected(indexPath, false);
}

std::vector<IndexPath> CollectionView::indexPathsForSelectedItems() const {
    return {selection().begin(), selection().end()};
}

std::optional<IndexPath> CollectionView::askWillSelect(const IndexPath& indexPath) {
    // Without a delegate every item may be selected; with one, a refusal is passed on as nullopt.
    if (const auto owner = delegate();
        owner && !owner->collectionView_shouldSelectItemAtIndexPath(*this, indexPath)) {
        return std::nullopt;
    }
    return indexPath;
}

void CollectionView::tellDidSelect(const IndexPath& indexPath) {
    if (const auto owner = delegate()) {
        owner->collectionView_didSelectItemAtIndexPath(*this, indexPath);
    }
}

void CollectionView::tellDidDeselect(const IndexPath& indexPath) {
    if (const auto owner = delegate()) {
        owner->collectionView_didDeselectItemAtIndexPath(*this, indexPath);
    }
}

// ---- Scrolling ------------------------------------------------------------------------------

void CollectionView::scrollToItemAtIndexPath_atScrollPosition_animated(const IndexPath& indexPath,
                                                                       CollectionViewScrollPosition position,
                                                                       bool animated) {
    // Brings the layout up to date first, or the scroll would aim at the frame the item had before
    // the latest change.
    updateAfterChange();
    const auto attributes = layout_->layoutAttributesForItemAtIndexPath(indexPath);
    // An index path the layout does not know is ignored and the offset stays where it is.
    if (!attributes) {
        return;
    }
    // Has to be dealt with here, since placementFor() has no axis of its own for None.
    if (position == CollectionViewScrollPosition::None) {
        scrollRectToVisible_animated(attributes->frame, animated);
        return;
    }
    // The position fixes the axis as well as the placement: Bottom, for instance, becomes the end
    // of the vertical axis.
    const auto [axis, placement] = placementFor(position);
    scrollToRect(attributes->frame, axis, placement, animated);
}

}  // namespace parlivo::ui
