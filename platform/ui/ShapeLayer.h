#pragma once

#include <memory>
#include <optional>
#include <string>

#include "platform/ui/Layer.h"
#include "platform/ui/Path.h"

namespace parlivo::ui {

// A layer that draws a path: filled (opaque black until set; none fills nothing) and stroked
// (none until set) with the line width (1 until set), up to the stroke end.
class ShapeLayer : public Layer {
  public:
    static std::shared_ptr<ShapeLayer> layer();

    const Path& path() const { return path_; }
    void setPath(Path path) { path_ = std::move(path); }
    const std::optional<Color>& fillColor() const { return fillColor_; }
    void setFillColor(std::optional<Color> color) { fillColor_ = std::move(color); }
    const std::optional<Color>& strokeColor() const { return strokeColor_; }
    void setStrokeColor(std::optional<Color> color) { strokeColor_ = std::move(color); }
    double lineWidth() const { return lineWidth_; }
    void setLineWidth(double width) { lineWidth_ = width; }
    // How much of the path is stroked, from 0 (none) to 1 (all, the default): a progress ring.
    double strokeEnd() const { return strokeEnd_; }
    void setStrokeEnd(double end) { strokeEnd_ = end; }
    // A shape of a higher z position lies over its siblings and the view's content.
    double zPosition() const { return zPosition_; }
    void setZPosition(double z) { zPosition_ = z; }
    // The ends and corners of stroked lines, by the platform's names: "butt", "round" or
    // "square" caps; "miter", "round" or "bevel" joins.
    const std::string& lineCap() const { return lineCap_; }
    void setLineCap(std::string cap) { lineCap_ = std::move(cap); }
    const std::string& lineJoin() const { return lineJoin_; }
    void setLineJoin(std::string join) { lineJoin_ = std::move(join); }

    std::string kindName() const override { return "shape"; }

  protected:
    ShapeLayer() = default;

  private:
    Path path_;
    std::optional<Color> fillColor_ = Color::blackColor();
    std::optional<Color> strokeColor_;
    double lineWidth_ = 1;
    double strokeEnd_ = 1;
    double zPosition_ = 0;
    std::string lineCap_ = "butt";
    std::string lineJoin_ = "miter";
};

}  // namespace parlivo::ui
