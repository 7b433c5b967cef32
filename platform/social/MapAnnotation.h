#pragma once

#include <string>

#include "platform/social/Location.h"

namespace parlivo {

// What a map marks: a place with a title for its callout (empty: none).
class MapAnnotation {
  public:
    virtual ~MapAnnotation() = default;
    virtual Location coordinate() const = 0;
    virtual std::string title() const { return {}; }
};

// The user's own place on a map that shows it, moved by the location updates.
class MapUserLocation : public MapAnnotation {
  public:
    Location coordinate() const override { return location_; }
    std::string title() const override { return "我的位置"; }
    void setLocation(const Location& location) { location_ = location; }

  private:
    Location location_;
};

}  // namespace parlivo
