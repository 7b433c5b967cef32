#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/ui/Color.h"
#include "platform/ui/Geometry.h"

namespace parlivo::ui {

// The look of a view's rectangle that is not its content: rounded corners, border, shadow,
// and extra layers drawn over the view (lines, shapes). Every view owns one; a layer may hold
// sublayers, which it owns. Its frame is in the coordinates of its superlayer (for the view's
// own layer: the view's bounds).
class Layer : public std::enable_shared_from_this<Layer> {
  public:
    static std::shared_ptr<Layer> layer();
    virtual ~Layer();

    const Rect& frame() const { return frame_; }
    void setFrame(const Rect& frame) { frame_ = frame; }

    double cornerRadius() const { return cornerRadius_; }
    void setCornerRadius(double radius) { cornerRadius_ = radius; }
    double borderWidth() const { return borderWidth_; }
    void setBorderWidth(double width) { borderWidth_ = width; }
    // Opaque black until set, as on the platform.
    const Color& borderColor() const { return borderColor_; }
    void setBorderColor(const Color& color) { borderColor_ = color; }
    // Clips the sublayers and, for a view's layer, the subviews (the view's clipsToBounds).
    bool masksToBounds() const { return masksToBounds_; }
    void setMasksToBounds(bool masks) { masksToBounds_ = masks; }
    // A layer's own fill; for a view's layer the view's background colour is used instead.
    const std::optional<Color>& backgroundColor() const { return backgroundColor_; }
    void setBackgroundColor(std::optional<Color> color) { backgroundColor_ = std::move(color); }
    double opacity() const { return opacity_; }
    void setOpacity(double opacity) { opacity_ = opacity; }
    bool isHidden() const { return hidden_; }
    void setHidden(bool hidden) { hidden_ = hidden; }
    // Whether the layer's y axis runs upwards: a view's drawing then marks its operations as
    // flipped (GraphicsContext), which is how Core Graphics images come out upright.
    bool isGeometryFlipped() const { return geometryFlipped_; }
    void setGeometryFlipped(bool flipped) { geometryFlipped_ = flipped; }

    // Shadow basics: colour (opaque black until set), opacity (0: no shadow), offset (0, -3)
    // and radius 3, as on the platform.
    const Color& shadowColor() const { return shadowColor_; }
    void setShadowColor(const Color& color) { shadowColor_ = color; }
    double shadowOpacity() const { return shadowOpacity_; }
    void setShadowOpacity(double opacity) { shadowOpacity_ = opacity; }
    Size shadowOffset() const { return shadowOffset_; }
    void setShadowOffset(Size offset) { shadowOffset_ = offset; }
    double shadowRadius() const { return shadowRadius_; }
    void setShadowRadius(double radius) { shadowRadius_ = radius; }

    const std::vector<std::shared_ptr<Layer>>& sublayers() const { return sublayers_; }
    std::shared_ptr<Layer> superlayer() const { return superlayer_.lock(); }
    // Moves the layer here from any former superlayer; adding a layer to itself or to one of
    // its own sublayers does nothing.
    void addSublayer(const std::shared_ptr<Layer>& layer);
    void insertSublayer_atIndex(const std::shared_ptr<Layer>& layer, std::size_t index);
    void removeFromSuperlayer();

    // "layer", "shape", "gradient": for snapshots.
    virtual std::string kindName() const { return "layer"; }

  protected:
    Layer() = default;

  private:
    bool isAncestorOrSelf(const Layer* layer) const;

    Rect frame_;
    double cornerRadius_ = 0;
    double borderWidth_ = 0;
    Color borderColor_;
    bool masksToBounds_ = false;
    std::optional<Color> backgroundColor_;
    double opacity_ = 1;
    bool hidden_ = false;
    bool geometryFlipped_ = false;
    Color shadowColor_;
    double shadowOpacity_ = 0;
    Size shadowOffset_{0, -3};
    double shadowRadius_ = 3;
    std::vector<std::shared_ptr<Layer>> sublayers_;
    std::weak_ptr<Layer> superlayer_;
};

}  // namespace parlivo::ui
