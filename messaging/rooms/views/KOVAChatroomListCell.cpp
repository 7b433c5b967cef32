/*
 * Builds a room tile from a cover picture and an info band laid over its lower edge. setUp creates
 * both views, refresh fills them from the room, and layoutSubviews fits them to the tile's current
 * size.
 */
#include "messaging/rooms/views/KOVAChatroomListCell.h"

#include "messaging/rooms/KOVAChatroomCover.h"
#include "messaging/rooms/views/KOVAChatroomListCellInfoView.h"
#include "platform/im/ImChatroom.h"
#include "platform/ui/ImageView.h"
#include "platform/widgets/RemoteImage.h"

namespace parlivo {

void KOVAChatroomListCell::setUp() {
    CollectionViewCell::setUp();
    coverImageView_ = ui::ImageView::create(contentView()->bounds());
    // Filling keeps the picture's proportions and lets it run past the view's edges, so the
    // overflow has to be clipped.
    coverImageView_->setContentMode(ui::ContentMode::ScaleAspectFill);
    coverImageView_->setClipsToBounds(true);
    coverImageView_->setAutoresizingMask(ui::FlexibleWidth | ui::FlexibleHeight);
    contentView()->addSubview(coverImageView_);
    infoView_ = ui::make<KOVAChatroomListCellInfoView>(ui::Rect{});
    // Added after the cover, so that it is drawn on top of it.
    contentView()->addSubview(infoView_);
    layer().setBorderWidth(0.5);
    layer().setBorderColor(ui::Color::blackColor());
}

void KOVAChatroomListCell::refresh(const ImChatroom& chatroom) {
    // No address: the local cover shows as the placeholder.
    RemoteImage::setImage(coverImageView_, "", KOVAChatroomCover::imageName(chatroom.roomId));
    infoView_->refresh(chatroom);
}

void KOVAChatroomListCell::layoutSubviews() {
    CollectionViewCell::layoutSubviews();
    const auto size = bounds().size;
    coverImageView_->setFrame({0, 0, size.width, size.height});
    // The band keeps its fixed height whatever the tile's size; its top is measured up from the
    // bottom edge.
    infoView_->setFrame({0, size.height - KOVAChatroomListCellInfoView::kHeight, size.width,
                         KOVAChatroomListCellInfoView::kHeight});
}

}  // namespace parlivo
