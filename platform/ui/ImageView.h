#pragma once

#include <vector>

#include "platform/ui/Image.h"
#include "platform/ui/View.h"

namespace parlivo::ui {

// A view that shows an image placed by its content mode (ScaleToFill by default). It does not
// take user interaction. While highlighted it shows the highlighted image when there is one.
// An animation cycles through animationImages; headless, it only records that it runs and
// shows the first image.
class ImageView : public View {
  public:
    explicit ImageView(const Rect& frame = {});
    // Frame (0, 0, image size) for an image.
    explicit ImageView(ImagePtr image);
    static std::shared_ptr<ImageView> create(const Rect& frame = {}) { return make<ImageView>(frame); }
    static std::shared_ptr<ImageView> createWithImage(ImagePtr image) {
        return make<ImageView>(std::move(image));
    }
    std::string kindName() const override { return "ImageView"; }
    void describe(ViewDescription& description) const override;

    const ImagePtr& image() const { return image_; }
    void setImage(ImagePtr image);
    const ImagePtr& highlightedImage() const { return highlightedImage_; }
    void setHighlightedImage(ImagePtr image);
    bool isHighlighted() const { return highlighted_; }
    void setHighlighted(bool highlighted);
    // The image shown now (highlighted or not; the first animation image while animating
    // without an image); null when none.
    ImagePtr displayedImage() const;

    const std::vector<ImagePtr>& animationImages() const { return animationImages_; }
    void setAnimationImages(std::vector<ImagePtr> images);
    double animationDuration() const { return animationDuration_; }
    void setAnimationDuration(double seconds) { animationDuration_ = seconds; }
    // 0: forever.
    int animationRepeatCount() const { return animationRepeatCount_; }
    void setAnimationRepeatCount(int count) { animationRepeatCount_ = count; }
    void startAnimating();
    void stopAnimating();
    bool isAnimating() const { return animating_; }

    // Where the displayed image lands in the bounds by the content mode (zero size: none).
    Rect imageRect() const;
    // The image's size (0 × 0 without one).
    Size sizeThatFits(Size size) const override;
    void drawRect(GraphicsContext& context, const Rect& rect) override;

  private:
    ImagePtr image_;
    ImagePtr highlightedImage_;
    bool highlighted_ = false;
    std::vector<ImagePtr> animationImages_;
    double animationDuration_ = 0;
    int animationRepeatCount_ = 0;
    bool animating_ = false;
};

}  // namespace parlivo::ui
