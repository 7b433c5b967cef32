#pragma once

#include <memory>
#include <string>

#include "platform/ui/Control.h"
#include "platform/ui/Image.h"
#include "platform/ui/Path.h"

namespace parlivo {

// A control that draws its image filled into a circle (the image scaled to cover the view,
// centred, its overflow cut off), with a default image for none and an alternative image
// while it is highlighted or selected.
class KOVAAvatarImageView : public ui::Control {
  public:
    // initWithFrame: clear background, the layer's geometry flipped, clipped to the circle,
    // the default image "avatar_user".
    explicit KOVAAvatarImageView(const ui::Rect& frame = {});

    std::string kindName() const override { return "KOVAAvatarImageView"; }

    bool clipPath() const { return clipPath_; }
    void setClipPath(bool clip) { clipPath_ = clip; }
    const ui::ImagePtr& image() const { return image_; }
    // None stands for the default image; redraws only on a change.
    void setImage(ui::ImagePtr image);
    const ui::ImagePtr& hilghtedImage() const { return hilghtedImage_; }
    void setHilghtedImage(ui::ImagePtr image);
    const ui::ImagePtr& defaultImage() const { return defaultImage_; }
    void setDefaultImage(ui::ImagePtr image) { defaultImage_ = std::move(image); }

    void setHighlighted(bool highlighted) override;
    void setSelected(bool selected) override;

    // The outline: a rounded rectangle over the bounds with half the width as corner radius.
    ui::Path path() const;
    // The highlighted image while the state is exactly highlighted or exactly selected and
    // one is set, else the image.
    ui::ImagePtr showImage() const;

    void drawRect(ui::GraphicsContext& context, const ui::Rect& rect) override;

  private:
    bool clipPath_ = true;
    ui::ImagePtr image_;
    ui::ImagePtr hilghtedImage_;
    ui::ImagePtr defaultImage_;
};

}  // namespace parlivo
