/*
 * Shows one picture in two stages in a single image view that resizes with the screen.
 * initWithItem stores the item, and viewDidLoad reads it once, so the item must be in place before
 * the view loads.
 */
#include "messaging/viewers/KOVAGalleryViewController.h"

#include <utility>

#include "platform/ui/Color.h"
#include "platform/ui/ContentMode.h"
#include "platform/ui/Image.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/View.h"
#include "platform/widgets/RemoteImage.h"

namespace parlivo {

std::shared_ptr<KOVAGalleryViewController> KOVAGalleryViewController::initWithItem(KOVAGalleryItem item) {
    auto screen = std::make_shared<KOVAGalleryViewController>();
    screen->currentItem_ = std::move(item);
    return screen;
}

void KOVAGalleryViewController::viewDidLoad() {
    ui::ViewController::viewDidLoad();
    view()->setBackgroundColor(ui::Color::blackColor());
    galleryImageView_ = ui::ImageView::create(view()->bounds());
    galleryImageView_->setAutoresizingMask(ui::FlexibleWidth | ui::FlexibleHeight);
    galleryImageView_->setContentMode(ui::ContentMode::ScaleAspectFit);
    view()->addSubview(galleryImageView_);

    // The local thumbnail goes in before the remote load is started, so that it cannot overwrite
    // the full picture. Without a thumbnail path the view stays black until the load delivers.
    if (!currentItem_.thumbPath.empty()) {
        galleryImageView_->setImage(ui::Image::imageWithContentsOfFile(currentItem_.thumbPath));
    }
    RemoteImage::setImage(galleryImageView_, currentItem_.imageURL);
    if (!currentItem_.name.empty()) {
        setTitle(currentItem_.name);
    }
}

}  // namespace parlivo
