#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "foundation/WithScreenRequests.h"
#include "platform/ui/CollectionViewFlowLayout.h"
#include "platform/ui/InterfaceRotation.h"
#include "platform/ui/ViewController.h"

namespace parlivo {

struct ImChatroom;
class PullDownRefresh;

namespace ui {
class CollectionView;
}

// "直播间": the directory server's rooms as a grid of cover tiles, two to a row, refreshed by
// a pull-down; a tapped tile enters its room and opens the live room.
class KOVAChatroomListViewController : public WithScreenRequests<ui::ViewController>,
                                       public ui::CollectionViewDataSource,
                                       public ui::CollectionViewDelegateFlowLayout,
                                       public ui::InterfaceRotationObserver {
  public:
    static constexpr int numberOfItems = 2;
    static constexpr double itemSpacing = 10;

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewDidLayoutSubviews() override;
    // The tiles are laid out again for the turned screen.
    void didRotateFromInterfaceOrientation(int fromInterfaceOrientation) override;

    // Fetches the room list, the refresh control spinning meanwhile.
    void refresh();
    void reloadCollectionView(bool animated);
    // The room of the tile: row `section`, `item` within it.
    const ImChatroom& chatroomAtIndexPath(const ui::IndexPath& indexPath) const;

    const std::vector<std::shared_ptr<ImChatroom>>& data() const { return data_; }
    void setData(std::vector<std::shared_ptr<ImChatroom>> data) { data_ = std::move(data); }
    bool enteringChatroom() const { return enteringChatroom_; }
    const std::shared_ptr<ui::CollectionView>& collectionView() const { return collectionView_; }
    const std::shared_ptr<PullDownRefresh>& refreshControl() const { return refreshControl_; }

    int numberOfSectionsInCollectionView(ui::CollectionView& collectionView) override;
    int collectionView_numberOfItemsInSection(ui::CollectionView& collectionView, int section) override;
    std::shared_ptr<ui::CollectionViewCell> collectionView_cellForItemAtIndexPath(
        ui::CollectionView& collectionView, const ui::IndexPath& indexPath) override;
    void collectionView_didSelectItemAtIndexPath(ui::CollectionView& collectionView,
                                                 const ui::IndexPath& indexPath) override;

  private:
    void onPull2Refresh();
    void enter(const ImChatroom& chatroom);
    // A flow layout of (itemWidth × itemHeight) tiles for the current width.
    std::shared_ptr<ui::CollectionViewFlowLayout> makeLayout();

    std::vector<std::shared_ptr<ImChatroom>> data_;
    bool enteringChatroom_ = false;
    std::shared_ptr<ui::CollectionView> collectionView_;
    std::shared_ptr<PullDownRefresh> refreshControl_;
    std::optional<double> laidOutWidth_;
};

}  // namespace parlivo
