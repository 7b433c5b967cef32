#pragma once

#include <memory>
#include <vector>

#include "platform/ui/Color.h"
#include "platform/ui/Geometry.h"
#include "platform/ui/Layer.h"

namespace parlivo::ui {

// A layer filled with a linear gradient: the colours spread from the start point to the end
// point (both in the unit square of the layer, (0.5, 0) to (0.5, 1) until set), at the
// locations given (0 … 1 each) or evenly when there are none.
class GradientLayer : public Layer {
  public:
    static std::shared_ptr<GradientLayer> layer();

    const std::vector<Color>& colors() const { return colors_; }
    void setColors(std::vector<Color> colors) { colors_ = std::move(colors); }
    const std::vector<double>& locations() const { return locations_; }
    void setLocations(std::vector<double> locations) { locations_ = std::move(locations); }
    Point startPoint() const { return startPoint_; }
    void setStartPoint(Point point) { startPoint_ = point; }
    Point endPoint() const { return endPoint_; }
    void setEndPoint(Point point) { endPoint_ = point; }

    std::string kindName() const override { return "gradient"; }

  protected:
    GradientLayer() = default;

  private:
    std::vector<Color> colors_;
    std::vector<double> locations_;
    Point startPoint_{0.5, 0};
    Point endPoint_{0.5, 1};
};

}  // namespace parlivo::ui
