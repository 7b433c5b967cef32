#pragma once

#include <memory>

#include "messaging/viewers/KOVAGalleryItem.h"
#include "messaging/viewers/KOVAGalleryViewControllerSingleView.h"
#include "platform/ui/ViewController.h"

namespace parlivo {

namespace ui {
class ImageView;
}

// An image message's picture on black, fitted with its aspect kept: the thumbnail at once, the
// full picture once loaded; titled with the item's name when it has one.
class KOVAGalleryViewController : public ui::ViewController, public KOVAGalleryViewControllerSingleView {
  public:
    static std::shared_ptr<KOVAGalleryViewController> initWithItem(KOVAGalleryItem item);

    void viewDidLoad() override;

    const KOVAGalleryItem& currentItem() const { return currentItem_; }
    const std::shared_ptr<ui::ImageView>& galleryImageView() const { return galleryImageView_; }

  private:
    KOVAGalleryItem currentItem_;
    std::shared_ptr<ui::ImageView> galleryImageView_;
};

}  // namespace parlivo
