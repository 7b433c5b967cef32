#pragma once

#include <algorithm>
#include <cstddef>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "platform/ui/FlagScope.h"
#include "platform/ui/IndexPath.h"
#include "platform/ui/ListUpdate.h"
#include "platform/ui/ReusePool.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/Touch.h"

namespace parlivo::ui {

enum class ListScrollAxis { Horizontal, Vertical };
// Where scrolling puts a place along the axis, within the content insets: at the start, the
// middle or the end of the visible area, or with the least scrolling that shows it.
enum class ListScrollPlacement { Start, Middle, End, Nearest };
// The offsets a list keeps within its content. A table's content is exactly as wide as the
// table, so it leaves a horizontal offset set in code alone; a collection scrolls either way.
enum class ListClampedAxes { Vertical, Both };

// What tables and collection views share: the cells on screen by index path, the cells kept
// for reuse, the selection, tap-to-select, batches of updates and scrolling to a place.
//
// A subclass keeps its geometry and its data source and delegate: it brings its cells up to
// date in bringUpToDate() (through showCell / recycleCellsExcept), applies a batch in
// apply(), and answers the selection questions (askWillSelect, tellDidSelect,
// tellDidDeselect) with its delegate's calls. Cell has setSelected, setHighlighted,
// reuseIdentifier and prepareForReuse; FactoryArgs are what the cell factories are given.
template <class Cell, class... FactoryArgs>
class ListView : public ScrollView {
  public:
    using CellFactory = std::function<std::shared_ptr<Cell>(FactoryArgs...)>;

    // In index path order.
    std::vector<std::shared_ptr<Cell>> visibleCells() {
        update();
        std::vector<std::shared_ptr<Cell>> cells;
        for (const auto& [indexPath, cell] : visible_) {
            cells.push_back(cell);
        }
        return cells;
    }
    // The index path of a visible cell, or none.
    std::optional<IndexPath> indexPathForCell(const Cell& cell) {
        update();
        for (const auto& [indexPath, shown] : visible_) {
            if (shown.get() == &cell) {
                return indexPath;
            }
        }
        return std::nullopt;
    }

    bool allowsSelection() const { return allowsSelection_; }
    void setAllowsSelection(bool allows) { allowsSelection_ = allows; }
    bool allowsMultipleSelection() const { return allowsMultipleSelection_; }
    void setAllowsMultipleSelection(bool allows) { allowsMultipleSelection_ = allows; }

    void layoutSubviews() override { update(); }

    // A touch on a cell (or on anything in it that passes touches on) highlights it while it
    // lasts and taps it when it ends; other touches go on up the responder chain.
    void touchesBegan_withEvent(const Touch& touch) override {
        if (const auto cell = cellTouched(touch)) {
            if (highlightsOnTouch()) {
                cell->setHighlighted(true);
            }
        } else {
            ScrollView::touchesBegan_withEvent(touch);
        }
    }
    void touchesEnded_withEvent(const Touch& touch) override {
        const auto cell = cellTouched(touch);
        if (!cell) {
            ScrollView::touchesEnded_withEvent(touch);
            return;
        }
        cell->setHighlighted(false);
        if (const auto indexPath = indexPathForCell(*cell)) {
            cellTapped(*indexPath);
        }
    }
    void touchesCancelled_withEvent(const Touch& touch) override {
        if (const auto cell = cellTouched(touch)) {
            cell->setHighlighted(false);
        } else {
            ScrollView::touchesCancelled_withEvent(touch);
        }
    }

  protected:
    ListView(const Rect& frame, ListClampedAxes clampedAxes) : ScrollView(frame), clampedAxes_(clampedAxes) {}

    void didChangeContentOffset() override { updateAfterChange(); }

    // Brings the data, the geometry and the views on screen up to date; a call from inside
    // (a data source asking the list something) does nothing.
    void update() {
        if (updating_) {
            return;
        }
        const auto keepAlive = sharedAs<View>();
        FlagScope scope(updating_);
        bringUpToDate();
    }
    // After a change made in code (an offset, a selection, a scroll, a batch): in a window as
    // update(); outside one only the data and the geometry, the views waiting for the list's
    // layout pass or a question about them. The platform made cells only when it laid a list
    // out, so what a screen sets up before it shows reaches the first cells it makes.
    void updateAfterChange() {
        if (window()) {
            update();
            return;
        }
        if (updating_) {
            return;
        }
        const auto keepAlive = sharedAs<View>();
        FlagScope scope(updating_);
        bringGeometryUpToDate();
        setNeedsLayout();
    }
    // The data and the geometry alone: counts, sizes, places, the content size.
    virtual void bringGeometryUpToDate() = 0;
    // bringGeometryUpToDate, then the views on screen.
    virtual void bringUpToDate() = 0;
    // Whether the place exists in the data last read.
    virtual bool isValid(const IndexPath& indexPath) const = 0;

    // Each section's count as a data source gives it (below 0 counts as 0).
    static std::vector<int> countItems(int sections, const std::function<int(int section)>& itemsInSection) {
        std::vector<int> counts(static_cast<std::size_t>(std::max(0, sections)));
        for (std::size_t section = 0; section < counts.size(); ++section) {
            counts[section] = std::max(0, itemsInSection(static_cast<int>(section)));
        }
        return counts;
    }

    // ---- Cells for reuse

    void registerCellFactory(const std::string& identifier, CellFactory factory) {
        cellPool_.registerFactory(identifier, std::move(factory));
    }
    // A kept cell (after its prepareForReuse), else a new one, else null.
    std::shared_ptr<Cell> dequeueCell(const std::string& identifier, FactoryArgs... args) {
        return cellPool_.dequeue(identifier, args...);
    }
    // Throws std::logic_error, as the platform raised, for an identifier nobody registered.
    void checkRegistered(const std::string& identifier) const {
        if (!cellPool_.isRegistered(identifier)) {
            throw std::logic_error("unable to dequeue a cell with identifier \"" + identifier +
                                   "\": a class must be registered for it");
        }
    }
    // dequeueCell for a registered identifier; throws std::logic_error when its factory makes
    // no cell.
    std::shared_ptr<Cell> dequeueRegisteredCell(const std::string& identifier, FactoryArgs... args) {
        auto cell = dequeueCell(identifier, args...);
        if (!cell) {
            throw std::logic_error("the cell factory for \"" + identifier + "\" made no cell");
        }
        return cell;
    }

    // ---- Cells on screen

    // Every cell on screen, by index path, without bringing them up to date.
    const std::map<IndexPath, std::shared_ptr<Cell>>& shownCells() const { return visible_; }
    // The cell on screen for the place, or null, without bringing the cells up to date.
    std::shared_ptr<Cell> shownCell(const IndexPath& indexPath) const {
        const auto found = visible_.find(indexPath);
        return found == visible_.end() ? nullptr : found->second;
    }
    // The same after bringing the cells up to date.
    std::shared_ptr<Cell> cellAt(const IndexPath& indexPath) {
        update();
        return shownCell(indexPath);
    }
    std::vector<IndexPath> visibleIndexPaths() {
        update();
        std::vector<IndexPath> indexPaths;
        for (const auto& [indexPath, cell] : visible_) {
            indexPaths.push_back(indexPath);
        }
        return indexPaths;
    }
    // Puts a new cell on screen for the place, at the index among the subviews.
    void showCell(const IndexPath& indexPath, const std::shared_ptr<Cell>& cell, std::size_t subviewIndex) {
        insertSubview_atIndex(cell, subviewIndex);
        visible_[indexPath] = cell;
    }
    // Takes the cells of the places not wanted off screen, for reuse.
    void recycleCellsExcept(const std::function<bool(const IndexPath&)>& wanted) {
        for (auto it = visible_.begin(); it != visible_.end();) {
            if (wanted(it->first)) {
                ++it;
            } else {
                recycle(it->second);
                it = visible_.erase(it);
            }
        }
    }
    void recycleAllCells() {
        recycleCellsExcept([](const IndexPath&) { return false; });
    }
    // The view under the list's own subview that holds `view`, when that subview is a cell.
    std::shared_ptr<Cell> cellContaining(const View* view) const {
        for (auto current = view ? std::const_pointer_cast<View>(view->sharedAs<View>()) : nullptr; current;
             current = current->superview()) {
            if (current->superview().get() == static_cast<const View*>(this)) {
                return std::dynamic_pointer_cast<Cell>(current);
            }
        }
        return nullptr;
    }

    // ---- Updates

    // Changes wait for the outermost endUpdates; outside a batch each applies at once. An
    // endUpdates without beginUpdates does nothing.
    void beginUpdates() { ++updateDepth_; }
    void endUpdates() {
        if (updateDepth_ == 0) {
            return;
        }
        if (--updateDepth_ == 0) {
            apply(std::exchange(pending_, ListUpdate{}));
        }
    }
    // Leaves the batch and forgets every change recorded in it (its caller failed).
    void abandonUpdates() {
        --updateDepth_;
        pending_ = ListUpdate{};
    }
    void record(const std::function<void(ListUpdate&)>& change) {
        change(pending_);
        if (updateDepth_ == 0) {
            apply(std::exchange(pending_, ListUpdate{}));
        }
    }
    virtual void apply(ListUpdate change) = 0;
    // Moves the selection and the cells on screen to their places after the change; the
    // cells of places deleted or reloaded go for reuse.
    void keepAcross(const ListUpdate& change) {
        selected_ = change.keptSelection(selected_);
        visible_ = change.keptViews(visible_, [this](const std::shared_ptr<Cell>& cell) { recycle(cell); });
    }

    // ---- Selection

    const std::set<IndexPath>& selection() const { return selected_; }
    void forgetSelection() { selected_.clear(); }
    // Records the place's selection and shows it on its cell, when on screen.
    void setIndexPathSelected(const IndexPath& indexPath, bool selected) {
        if (selected) {
            selected_.insert(indexPath);
        } else {
            selected_.erase(indexPath);
        }
        if (const auto cell = shownCell(indexPath)) {
            cell->setSelected(selected);
        }
    }
    // Selection in code, telling no one: none deselects every place; in single selection the
    // others are deselected. False when there is nothing to select (none, or a place that
    // does not exist).
    bool selectInCode(const std::optional<IndexPath>& indexPath) {
        updateAfterChange();
        if (!indexPath || !allowsMultipleSelection_) {
            deselectAllBut(indexPath, false);
        }
        if (!indexPath || !isValid(*indexPath)) {
            return false;
        }
        setIndexPathSelected(*indexPath, true);
        return true;
    }

    // Whether a tap on a cell selects (and a touch highlights it).
    virtual bool selectsOnTap() const { return allowsSelection_; }
    virtual bool highlightsOnTouch() const { return selectsOnTap(); }
    // A tap ended on the cell of the place: it selects as a finger does. With multiple
    // selection a tap on a selected place deselects it; else askWillSelect names the place to
    // select (or none to refuse), single selection deselects the others, then the place is
    // selected.
    virtual void cellTapped(const IndexPath& indexPath) {
        if (!selectsOnTap()) {
            return;
        }
        const auto keepAlive = sharedAs<View>();
        if (allowsMultipleSelection_ && selected_.count(indexPath)) {
            setIndexPathSelected(indexPath, false);
            tellDidDeselect(indexPath);
            return;
        }
        const auto target = askWillSelect(indexPath);
        if (!target) {
            return;
        }
        if (!allowsMultipleSelection_) {
            deselectAllBut(target, true);
        }
        setIndexPathSelected(*target, true);
        tellDidSelect(*target);
    }
    virtual std::optional<IndexPath> askWillSelect(const IndexPath& indexPath) = 0;
    virtual void tellDidSelect(const IndexPath& indexPath) = 0;
    virtual void tellDidDeselect(const IndexPath& indexPath) = 0;

    // ---- Scrolling

    // Scrolls along the axis to put the rectangle of the content at the placement, as far as
    // the content allows.
    void scrollToRect(const Rect& rect, ListScrollAxis axis, ListScrollPlacement placement, bool animated) {
        const bool vertical = axis == ListScrollAxis::Vertical;
        const EdgeInsets& inset = contentInset();
        const double length = vertical ? bounds().size.height : bounds().size.width;
        const double before = vertical ? inset.top : inset.left;
        const double after = vertical ? inset.bottom : inset.right;
        const double first = vertical ? rect.minY() : rect.minX();
        const double last = vertical ? rect.maxY() : rect.maxX();
        Point offset = contentOffset();
        double& along = vertical ? offset.y : offset.x;
        switch (placement) {
            case ListScrollPlacement::Start:
                along = first - before;
                break;
            case ListScrollPlacement::Middle:
                along = (vertical ? rect.midY() : rect.midX()) - before - (length - before - after) / 2;
                break;
            case ListScrollPlacement::End:
                along = last - length + after;
                break;
            case ListScrollPlacement::Nearest:
                if (first < along + before) {
                    along = first - before;
                } else if (last > along + length - after) {
                    along = last - length + after;
                }
                break;
        }
        const Point minimum = minimumContentOffset();
        const Point maximum = maximumContentOffset();
        offset.y = std::clamp(offset.y, minimum.y, maximum.y);
        if (clampedAxes_ == ListClampedAxes::Both) {
            offset.x = std::clamp(offset.x, minimum.x, maximum.x);
        }
        setContentOffset_animated(offset, animated);
    }
    // Brings an offset past the end of content that shrank back to it.
    void keepOffsetWithinContent() {
        const Point offset = contentOffset();
        const Point maximum = maximumContentOffset();
        Point kept{offset.x, std::min(offset.y, maximum.y)};
        if (clampedAxes_ == ListClampedAxes::Both) {
            kept.x = std::min(offset.x, maximum.x);
        }
        if (kept != offset) {
            setContentOffset(kept);
        }
    }

  private:
    std::shared_ptr<Cell> cellTouched(const Touch& touch) const {
        return cellContaining(touch.view.lock().get());
    }
    void recycle(const std::shared_ptr<Cell>& cell) {
        cell->removeFromSuperview();
        cellPool_.enqueue(cell->reuseIdentifier(), cell);
    }
    // Deselects every place but `kept`, telling the delegate when `tell`.
    void deselectAllBut(const std::optional<IndexPath>& kept, bool tell) {
        for (const IndexPath& previous : std::set<IndexPath>(selected_)) {
            if (previous != kept) {
                setIndexPathSelected(previous, false);
                if (tell) {
                    tellDidDeselect(previous);
                }
            }
        }
    }

    ListClampedAxes clampedAxes_;
    bool updating_ = false;
    std::map<IndexPath, std::shared_ptr<Cell>> visible_;
    ReusePool<Cell, FactoryArgs...> cellPool_;
    int updateDepth_ = 0;
    ListUpdate pending_;
    std::set<IndexPath> selected_;
    bool allowsSelection_ = true;
    bool allowsMultipleSelection_ = false;
};

}  // namespace parlivo::ui
