/*
 * Draws a button whose background images follow a numeric style. Setting up and changing the style
 * both end in reset(), which picks the normal and highlighted images for the current style.
 */
#include "messaging/contacts/card/KOVAColorButton.h"

#include "platform/ui/BundleImageName.h"
#include "platform/ui/Image.h"

namespace parlivo {

namespace {

constexpr double kColorButtonCap = 10;
constexpr double kColorButtonHeight = 45;
constexpr double kColorButtonMargin = 20;

// The outer 10 points on each side keep their size and only the middle stretches, so the image's
// edges aren't distorted at any button width.
ui::ImagePtr colorButtonImage(const char* name) {
    return ui::Image::imageNamed(name)->resizableImageWithCapInsets(
        {kColorButtonCap, kColorButtonCap, kColorButtonCap, kColorButtonCap});
}

}  // namespace

void KOVAColorButton::setUp() {
    Button::setUp();
    reset();
}

void KOVAColorButton::setStyle(std::int64_t style) {
    style_ = style;
    reset();
}

// Both names stay null for a style other than red or blue, and null images are then set for both
// states. That clears the old background when a button changes from a known style to an unknown
// one.
void KOVAColorButton::reset() {
    const char* normal = nullptr;
    const char* pressed = nullptr;
    if (style_ == Blue) {
        normal = ui::bundleImageName("icon_cell_blue_normal");
        pressed = ui::bundleImageName("icon_cell_blue_pressed");
    } else if (style_ == Red) {
        normal = ui::bundleImageName("icon_cell_red_normal");
        pressed = ui::bundleImageName("icon_cell_red_pressed");
    }
    setBackgroundImage_forState(normal ? colorButtonImage(normal) : nullptr, ui::ControlStateNormal);
    setBackgroundImage_forState(pressed ? colorButtonImage(pressed) : nullptr, ui::ControlStateHighlighted);
}

// The offered height is ignored: an offer of 320 by 60 gives 300 by 45.
ui::Size KOVAColorButton::sizeThatFits(ui::Size size) const {
    return {size.width - kColorButtonMargin, kColorButtonHeight};
}

}  // namespace parlivo
