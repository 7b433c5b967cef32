/*
 * Nests an image view in a ring inside the picture's own view, then starts loading the address.
 * The image view has to exist before setUserPorUrl runs, because that method passes it to the
 * loader.
 */
#include "records/ClassUserPor.h"

#include "foundation/views/UIColorHex.h"
#include "foundation/views/UIViewCreation.h"
#include "platform/ui/BundleImageName.h"
#include "platform/widgets/RemoteImage.h"

namespace parlivo {

std::shared_ptr<ClassUserPor> ClassUserPor::initWithFrame_withPorUrl(const ui::Rect& frame,
                                                                     const std::string& url) {
    auto picture = ui::make<ClassUserPor>(frame);
    const double width = frame.size.width;
    const double height = frame.size.height;
    auto ring = UIViewCreation::createViewWithFrame_backgroundColor_conrnerRadius_borderWidth_borderColor(
        {0, 0, width, height}, UIColorHex::colorSeparateLine2(), height / 2, 2,
        UIColorHex::colorSeparateLine2());
    picture->addSubview(ring);
    picture->imageView_ = ui::ImageView::create({2, 2, width - 4, height - 4});
    picture->imageView_->setBackgroundColor(ui::Color::clearColor());
    // Half of the inset image's width: a frame of 45 gives an image of 41 and a radius of 20.5.
    // The ring rounds by height instead, so both are circles only in a square frame.
    picture->imageView_->layer().setCornerRadius(width / 2 - 2);
    picture->imageView_->layer().setBorderWidth(2);
    picture->imageView_->layer().setBorderColor(ui::Color::clearColor());
    picture->imageView_->setClipsToBounds(true);
    picture->imageView_->setContentMode(ui::ContentMode::ScaleAspectFit);
    ring->addSubview(picture->imageView_);
    picture->setUserPorUrl(url);
    return picture;
}

void ClassUserPor::setUserPorUrl(const std::string& url) {
    userPorUrl_ = url;
    RemoteImage::setImage(imageView_, url, ui::bundleImageName("default_user_img.png"));
}

}  // namespace parlivo
