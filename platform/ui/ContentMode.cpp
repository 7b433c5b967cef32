/*
 * Works out where content of a given size lands in a rectangle, and names the modes. The filling
 * and aspect modes return from a first switch; the unscaled ones start centred, and two further
 * switches move x and y independently.
 */
#include "platform/ui/ContentMode.h"

#include <algorithm>

namespace parlivo::ui {

Rect rectForContentMode(ContentMode mode, Size content, const Rect& bounds) {
    const Rect b = bounds.standardized();
    // Returning here also keeps the aspect modes from dividing by zero.
    if (content.width <= 0 || content.height <= 0) {
        return {b.center(), {0, 0}};
    }
    switch (mode) {
        case ContentMode::ScaleToFill:
        case ContentMode::Redraw:
            return b;
        case ContentMode::ScaleAspectFit:
        case ContentMode::ScaleAspectFill: {
            const double sx = b.width() / content.width;
            const double sy = b.height() / content.height;
            // The smaller ratio keeps all the content inside, the larger leaves no gap. Content
            // 100 by 50 in 200 by 200 has ratios 2 and 4: fit gives 200 by 100, starting 50 down;
            // fill gives 400 by 200, starting 100 left of the bounds.
            const double scale = mode == ContentMode::ScaleAspectFit ? std::min(sx, sy) : std::max(sx, sy);
            const Size size{content.width * scale, content.height * scale};
            return {b.midX() - size.width / 2, b.midY() - size.height / 2, size.width, size.height};
        }
        default:
            break;
    }
    // The unscaled modes: left, centre or right; top, middle or bottom.
    double x = b.midX() - content.width / 2;
    double y = b.midY() - content.height / 2;
    switch (mode) {
        case ContentMode::Left:
        case ContentMode::TopLeft:
        case ContentMode::BottomLeft:
            x = b.minX();
            break;
        case ContentMode::Right:
        case ContentMode::TopRight:
        case ContentMode::BottomRight:
            // Content wider than the bounds sticks out on the left: 300 in 200 starts at minX -
            // 100.
            x = b.maxX() - content.width;
            break;
        default:
            break;
    }
    // Corner modes match in both switches, edge modes in one, so Top keeps its centred x; Center
    // matches in neither.
    switch (mode) {
        case ContentMode::Top:
        case ContentMode::TopLeft:
        case ContentMode::TopRight:
            y = b.minY();
            break;
        case ContentMode::Bottom:
        case ContentMode::BottomLeft:
        case ContentMode::BottomRight:
            y = b.maxY() - content.height;
            break;
        default:
            break;
    }
    return {x, y, content.width, content.height};
}

const char* toString(ContentMode mode) {
    switch (mode) {
        case ContentMode::ScaleToFill:
            return "scaleToFill";
        case ContentMode::ScaleAspectFit:
            return "aspectFit";
        case ContentMode::ScaleAspectFill:
            return "aspectFill";
        case ContentMode::Redraw:
            return "redraw";
        case ContentMode::Center:
            return "center";
        case ContentMode::Top:
            return "top";
        case ContentMode::Bottom:
            return "bottom";
        case ContentMode::Left:
            return "left";
        case ContentMode::Right:
            return "right";
        case ContentMode::TopLeft:
            return "topLeft";
        case ContentMode::TopRight:
            return "topRight";
        case ContentMode::BottomLeft:
            return "bottomLeft";
        case ContentMode::BottomRight:
            return "bottomRight";
    }
    // Reached only by a value that is none of the enumerators, since each of them returns above.
    return "scaleToFill";
}

}  // namespace parlivo::ui
