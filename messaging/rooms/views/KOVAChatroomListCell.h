#pragma once

#include <memory>
#include <string>

#include "platform/ui/CollectionViewCell.h"

namespace parlivo {

struct ImChatroom;
class KOVAChatroomListCellInfoView;

namespace ui {
class ImageView;
}

// One room's tile on the room list: its cover filling the tile, the info band at the foot.
class KOVAChatroomListCell : public ui::CollectionViewCell {
  public:
    using CollectionViewCell::CollectionViewCell;
    std::string kindName() const override { return "KOVAChatroomListCell"; }

    void refresh(const ImChatroom& chatroom);
    void layoutSubviews() override;

    const std::shared_ptr<ui::ImageView>& coverImageView() const { return coverImageView_; }
    const std::shared_ptr<KOVAChatroomListCellInfoView>& infoView() const { return infoView_; }

  protected:
    void setUp() override;

  private:
    std::shared_ptr<ui::ImageView> coverImageView_;
    std::shared_ptr<KOVAChatroomListCellInfoView> infoView_;
};

}  // namespace parlivo
