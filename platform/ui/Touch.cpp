/*
 * Maps a touch's stored window point into the coordinates of whichever view asks.
 */
#include "platform/ui/Touch.h"

#include "platform/ui/View.h"

namespace parlivo::ui {

Point Touch::locationInView(const View* target) const {
    if (target == nullptr) {
        return locationInWindow;
    }
    return target->convertPoint_fromView(locationInWindow, nullptr);
}

}  // namespace parlivo::ui
