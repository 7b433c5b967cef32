/*
 * Answers the size of the one shared screen, in points by its current profile and in pixels by the
 * scale.
 */
#include "platform/ui/Screen.h"

#include "platform/core/SingleInstance.h"

namespace parlivo::ui {

Screen& Screen::mainScreen() {
    return *SingleInstance<Screen>::get([] { return std::shared_ptr<Screen>(new Screen()); });
}

Rect Screen::bounds() const {
    switch (profile()) {
        case DeviceProfile::Tablet:
            return {0, 0, 768, 1024};
        case DeviceProfile::SmallPhone:
            return {0, 0, 320, 480};
        case DeviceProfile::Phone:
            break;
    }
    return {0, 0, 320, 568};
}

// A phone's 320 × 568 points at scale 2 give 640 × 1136 pixels.
Size Screen::currentModeSize() const {
    const Size size = bounds().size;
    return {size.width * scale(), size.height * scale()};
}

}  // namespace parlivo::ui
