#include "messaging/rooms/KOVALiveViewController.h"

#include "messaging/rooms/KOVAChatroomCover.h"
#include "platform/ui/ImageView.h"
#include "platform/widgets/RemoteImage.h"

namespace parlivo {

void KOVALiveViewController::viewDidLoad() {
    ui::ViewController::viewDidLoad();
    setTitle(chatroom_.name);
    view()->setBackgroundColor(ui::Color::whiteColor());
    liveImageView_ = ui::ImageView::create({0, 0, view()->bounds().size.width, liveImageViewHeight});
    liveImageView_->setContentMode(ui::ContentMode::ScaleAspectFill);
    liveImageView_->setClipsToBounds(true);
    liveImageView_->setAutoresizingMask(ui::FlexibleWidth);
    view()->addSubview(liveImageView_);
    // No address: the local cover shows as the placeholder.
    RemoteImage::setImage(liveImageView_, "", KOVAChatroomCover::imageName(chatroom_.roomId));
}

}  // namespace parlivo
