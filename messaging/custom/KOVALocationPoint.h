#pragma once

#include <string>
#include <utility>

#include "platform/social/MapAnnotation.h"

namespace parlivo {

class ImLocationObject;

// A place picked on the map, or received in a location message: marked on the map with its
// title in the callout; it has no subtitle.
class KOVALocationPoint : public MapAnnotation {
  public:
    KOVALocationPoint() = default;
    KOVALocationPoint(double latitude, double longitude, std::string title)
        : coordinate_{latitude, longitude}, title_(std::move(title)) {}
    // initWithCoordinate:andTitle:
    KOVALocationPoint(const Location& coordinate, std::string title)
        : coordinate_(coordinate), title_(std::move(title)) {}
    // initWithLocationObject:
    explicit KOVALocationPoint(const ImLocationObject& locationObject);

    Location coordinate() const override { return coordinate_; }
    std::string title() const override { return title_; }

  private:
    Location coordinate_;
    std::string title_;
};

}  // namespace parlivo
