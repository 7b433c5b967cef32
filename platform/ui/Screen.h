#pragma once

#include <atomic>

#include "platform/ui/Geometry.h"

namespace parlivo::ui {

// The devices the application lays itself out for.
enum class DeviceProfile { Phone, SmallPhone, Tablet };

// The device's screen: a phone of 320 × 568 points, a small phone of 320 × 480 points or a
// tablet of 768 × 1024 points, all at scale 2. The profile is chosen once at start-up (the device's --device
// option, or a test); a phone until then.
class Screen {
  public:
    static Screen& mainScreen();
    // The main screen's width and height in points, which many layouts start from.
    static double mainWidth() { return mainScreen().bounds().width(); }
    static double mainHeight() { return mainScreen().bounds().height(); }

    DeviceProfile profile() const { return profile_.load(); }
    void setProfile(DeviceProfile profile) { profile_.store(profile); }

    // In points, at the origin.
    Rect bounds() const;
    double scale() const { return 2; }
    // In pixels: the bounds' size times the scale.
    Size currentModeSize() const;

  private:
    Screen() = default;

    std::atomic<DeviceProfile> profile_{DeviceProfile::Phone};
};

}  // namespace parlivo::ui
