#pragma once

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/ui/CollectionReusableView.h"
#include "platform/ui/CollectionViewCell.h"
#include "platform/ui/CollectionViewLayout.h"
#include "platform/ui/IndexPath.h"
#include "platform/ui/ListUpdate.h"
#include "platform/ui/ListView.h"
#include "platform/ui/ReusePool.h"
#include "platform/ui/ScrollView.h"

namespace parlivo::ui {

class CollectionView;

// Where scrolling to an item puts it (one value per axis: vertical ones for a vertical
// scroll, horizontal ones for a horizontal scroll).
enum class CollectionViewScrollPosition {
    None,
    Top,
    CenteredVertically,
    Bottom,
    Left,
    CenteredHorizontally,
    Right,
};

// What a collection view shows. Held weakly.
class CollectionViewDataSource {
  public:
    virtual ~CollectionViewDataSource() = default;
    virtual int numberOfSectionsInCollectionView(CollectionView& collectionView) {
        (void)collectionView;
        return 1;
    }
    virtual int collectionView_numberOfItemsInSection(CollectionView& collectionView, int section) = 0;
    // Never null (the collection view throws std::logic_error on a null cell); made with
    // dequeueReusableCellWithReuseIdentifier_forIndexPath.
    virtual std::shared_ptr<CollectionViewCell> collectionView_cellForItemAtIndexPath(
        CollectionView& collectionView, const IndexPath& indexPath) = 0;
    // The header or footer the layout asks for; null (the default) shows none.
    virtual std::shared_ptr<CollectionReusableView>
    collectionView_viewForSupplementaryElementOfKind_atIndexPath(CollectionView& collectionView,
                                                                 const std::string& kind,
                                                                 const IndexPath& indexPath) {
        (void)collectionView;
        (void)kind;
        (void)indexPath;
        return nullptr;
    }
};

// Told about selection. Held weakly (it is the scroll view delegate too).
class CollectionViewDelegate : public ScrollViewDelegate {
  public:
    virtual bool collectionView_shouldSelectItemAtIndexPath(CollectionView& collectionView,
                                                            const IndexPath& indexPath) {
        (void)collectionView;
        (void)indexPath;
        return true;
    }
    virtual void collectionView_didSelectItemAtIndexPath(CollectionView& collectionView,
                                                         const IndexPath& indexPath) {
        (void)collectionView;
        (void)indexPath;
    }
    virtual void collectionView_didDeselectItemAtIndexPath(CollectionView& collectionView,
                                                           const IndexPath& indexPath) {
        (void)collectionView;
        (void)indexPath;
    }
};

// A scrolling set of items in sections, placed by its layout (which it owns).
//
// As in a table, cells (and supplementary views) exist only for the elements that the layout
// places within the visible bounds; a layout pass, a change of the content offset and every
// query about cells bring them up to date, asking the data source for each element that
// comes into view and keeping for reuse those that leave (outside a window an offset, a
// selection or a scroll made in code waits for the layout pass or a query, as ListView.h
// says). The content size is the layout's.
// The data source is first asked for its counts then, and again after reloadData.
//
// A tap on a cell (through TouchDispatch; a control inside the cell keeps its taps) highlights
// and selects it: shouldSelect (may refuse); in single selection the previous item is
// deselected (didDeselect); the item is selected; didSelect. With multiple selection a tap on
// a selected item deselects it (didDeselect).
//
// Updates check the counts and keep cells and selection as a table's do (see TableView.h);
// a batch's completion runs on the next turn of the main loop.
class CollectionView : public ListView<CollectionViewCell, const Rect&> {
  public:
    using SupplementaryFactory = std::function<std::shared_ptr<CollectionReusableView>(const Rect& frame)>;

    // The layout must not be null (std::invalid_argument) nor belong to another collection
    // view (std::logic_error).
    CollectionView(const Rect& frame, std::shared_ptr<CollectionViewLayout> layout);
    static std::shared_ptr<CollectionView> create(const Rect& frame,
                                                  std::shared_ptr<CollectionViewLayout> layout) {
        return make<CollectionView>(frame, std::move(layout));
    }
    std::string kindName() const override { return "CollectionView"; }

    const std::shared_ptr<CollectionViewLayout>& collectionViewLayout() const { return layout_; }
    // The layout must not be null (std::invalid_argument), nor belong to another collection
    // view (std::logic_error).
    void setCollectionViewLayout(std::shared_ptr<CollectionViewLayout> layout);

    std::shared_ptr<CollectionViewDataSource> dataSource() const { return dataSource_.lock(); }
    void setDataSource(std::weak_ptr<CollectionViewDataSource> dataSource);
    // The scroll view's delegate, when it is a collection delegate.
    std::shared_ptr<CollectionViewDelegate> delegate() const;
    void setDelegate(std::weak_ptr<CollectionViewDelegate> delegate);

    // Factories make views at the frame the layout gives them. The template forms make
    // View(frame).
    void registerClass_forCellWithReuseIdentifier(CellFactory factory, const std::string& identifier);
    template <class Cell>
    void registerClass_forCellWithReuseIdentifier(const std::string& identifier) {
        registerClass_forCellWithReuseIdentifier([](const Rect& frame) { return make<Cell>(frame); },
                                                 identifier);
    }
    void registerClass_forSupplementaryViewOfKind_withReuseIdentifier(SupplementaryFactory factory,
                                                                      const std::string& kind,
                                                                      const std::string& identifier);
    template <class V>
    void registerClass_forSupplementaryViewOfKind_withReuseIdentifier(const std::string& kind,
                                                                      const std::string& identifier) {
        registerClass_forSupplementaryViewOfKind_withReuseIdentifier(
            [](const Rect& frame) { return make<V>(frame); }, kind, identifier);
    }
    // A view waiting for reuse (after its prepareForReuse) or a new one, placed where the
    // layout puts the element; never null. Throws std::logic_error for an identifier (of a
    // kind) that is not registered.
    std::shared_ptr<CollectionViewCell> dequeueReusableCellWithReuseIdentifier_forIndexPath(
        const std::string& identifier, const IndexPath& indexPath);
    std::shared_ptr<CollectionReusableView>
    dequeueReusableSupplementaryViewOfKind_withReuseIdentifier_forIndexPath(const std::string& kind,
                                                                            const std::string& identifier,
                                                                            const IndexPath& indexPath);

    // Forgets the selection and every view shown; the data is read again when next needed.
    void reloadData();
    void reloadItemsAtIndexPaths(const std::vector<IndexPath>& indexPaths);
    void reloadSections(const std::vector<int>& sections);
    void insertItemsAtIndexPaths(const std::vector<IndexPath>& indexPaths);
    void deleteItemsAtIndexPaths(const std::vector<IndexPath>& indexPaths);
    void insertSections(const std::vector<int>& sections);
    void deleteSections(const std::vector<int>& sections);
    // The changes made by `updates` apply together when it returns; the completion (with
    // true) runs on the next turn of the main loop while the collection view lives.
    void performBatchUpdates_completion(const std::function<void()>& updates,
                                        std::function<void(bool finished)> completion);

    int numberOfSections();
    // 0 for a section that does not exist.
    int numberOfItemsInSection(int section);
    std::optional<CollectionViewLayoutAttributes> layoutAttributesForItemAtIndexPath(
        const IndexPath& indexPath);
    // The cell of a visible item; null off screen.
    std::shared_ptr<CollectionViewCell> cellForItemAtIndexPath(const IndexPath& indexPath) {
        return cellAt(indexPath);
    }
    // In item order.
    std::vector<IndexPath> indexPathsForVisibleItems() { return visibleIndexPaths(); }
    // The item under a point of the content, or none.
    std::optional<IndexPath> indexPathForItemAtPoint(Point point);
    // The supplementary view shown for the kind and place; null when none is visible.
    std::shared_ptr<CollectionReusableView> supplementaryViewForElementKind_atIndexPath(
        const std::string& kind, const IndexPath& indexPath);

    // The position along the scroll direction (None: the least scrolling that shows the item),
    // as far as the content allows.
    void scrollToItemAtIndexPath_atScrollPosition_animated(const IndexPath& indexPath,
                                                           CollectionViewScrollPosition position,
                                                           bool animated);
    // Selects without asking or telling the delegate (none deselects every item); in single
    // selection the others are deselected. The position scrolls as above (None: not at all).
    void selectItemAtIndexPath_animated_scrollPosition(std::optional<IndexPath> indexPath, bool animated,
                                                       CollectionViewScrollPosition position);
    void deselectItemAtIndexPath_animated(const IndexPath& indexPath, bool animated);
    // In item order.
    std::vector<IndexPath> indexPathsForSelectedItems() const;

  protected:
    void setUp() override;

  private:
    // A supplementary element: its kind and place.
    using Supplementary = std::pair<std::string, IndexPath>;

    void ensureLoaded();
    std::vector<int> readCounts();
    void bringGeometryUpToDate() override;
    void bringUpToDate() override;
    void recycleAll();
    void recycleSupplementaryView(const std::string& kind,
                                  const std::shared_ptr<CollectionReusableView>& view);
    void recycleSupplementaryViews();
    void apply(ListUpdate change) override;
    bool isValid(const IndexPath& indexPath) const override;
    std::optional<IndexPath> askWillSelect(const IndexPath& indexPath) override;
    void tellDidSelect(const IndexPath& indexPath) override;
    void tellDidDeselect(const IndexPath& indexPath) override;

    std::shared_ptr<CollectionViewLayout> layout_;
    std::weak_ptr<CollectionViewDataSource> dataSource_;
    bool loaded_ = false;
    // The content changed: the offset is brought back within it at the next update.
    bool clampPending_ = false;
    std::vector<int> counts_;
    // What the layout was prepared for: a change of size or insets invalidates it.
    Size laidOutSize_;
    EdgeInsets laidOutInsets_;
    std::map<Supplementary, std::shared_ptr<CollectionReusableView>> supplementary_;
    // Keyed by kind and identifier.
    ReusePool<CollectionReusableView, const Rect&> supplementaryPool_;
};

}  // namespace parlivo::ui
