#pragma once

#include "platform/ui/Font.h"
#include "platform/ui/Geometry.h"
#include "platform/ui/ViewController.h"

namespace parlivo {

// The account forms' sizes, written "phone / tablet" in points of a reference screen (320 × 568
// on phones, 768 × 1024 on tablets): horizontal values scale with the screen's width over the
// reference width, vertical ones with its height over the reference height; fonts are fixed
// per device kind. A screen is a tablet when its mode is 768 × 1024 or 1536 × 2048 pixels.
class FormMetrics {
  public:
    // The main screen's.
    FormMetrics();
    FormMetrics(ui::Size screen, ui::Size modeSize);

    static bool isTabletMode(ui::Size modeSize);
    // The main screen's mode is a tablet's.
    static bool isTablet();
    // The main screen is at least 1024 points high: many labels take the larger font there.
    static bool isLargeScreen();

    bool tablet() const { return tablet_; }
    double x(double phone, double tablet) const;
    double y(double phone, double tablet) const;
    ui::Font font(double phone, double tablet) const;
    double screenWidth() const { return screen_.width; }

    // A form at the top left, as wide as the screen and as high as the screen less a
    // navigation bar of `barHeight` and 20 points.
    ui::Rect formFrame(double barHeight) const;
    // The form frame under the screen's navigation bar (44 points without a navigation).
    static ui::Rect formFrameFor(const ui::ViewController& screen);

  private:
    ui::Size screen_;
    bool tablet_ = false;
};

}  // namespace parlivo
