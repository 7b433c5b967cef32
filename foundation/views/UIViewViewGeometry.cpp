/*
 * Reads and changes a view's position and size through its frame. The edge setters end in
 * setOrigin and the dimension setters in setSize, which copy the frame, replace one half and set
 * it back, so the other half is kept. No geometry is stored here; each call reads the view afresh.
 */
#include "foundation/views/UIViewViewGeometry.h"

namespace parlivo::UIViewViewGeometry {

ui::Point origin(const ui::View& view) {
    return view.frame().origin;
}

void setOrigin(ui::View& view, ui::Point origin) {
    ui::Rect frame = view.frame();
    frame.origin = origin;
    view.setFrame(frame);
}

ui::Size size(const ui::View& view) {
    return view.frame().size;
}

void setSize(ui::View& view, ui::Size size) {
    ui::Rect frame = view.frame();
    frame.size = size;
    view.setFrame(frame);
}

double left(const ui::View& view) {
    return view.frame().origin.x;
}

void setLeft(ui::View& view, double x) {
    setOrigin(view, {x, top(view)});
}

double top(const ui::View& view) {
    return view.frame().origin.y;
}

void setTop(ui::View& view, double y) {
    setOrigin(view, {left(view), y});
}

double width(const ui::View& view) {
    return view.frame().size.width;
}

void setWidth(ui::View& view, double width) {
    setSize(view, {width, height(view)});
}

double height(const ui::View& view) {
    return view.frame().size.height;
}

void setHeight(ui::View& view, double height) {
    setSize(view, {width(view), height});
}

double right(const ui::View& view) {
    return left(view) + width(view);
}

void setRight(ui::View& view, double right) {
    // Moves the view without resizing it: a right edge of 120 on a view 50 wide puts the left edge
    // at 70.
    setLeft(view, right - width(view));
}

double bottom(const ui::View& view) {
    return top(view) + height(view);
}

void setBottom(ui::View& view, double bottom) {
    // The height is kept, so this moves the view vertically.
    setTop(view, bottom - height(view));
}

ui::Point bottomRight(const ui::View& view) {
    return {right(view), bottom(view)};
}

ui::Point bottomLeft(const ui::View& view) {
    return {left(view), bottom(view)};
}

ui::Point topRight(const ui::View& view) {
    return {right(view), top(view)};
}

void moveBy(ui::View& view, ui::Point delta) {
    // Shifting the centre moves the view by the same amount and leaves its size alone.
    view.setCenter(view.center() + delta);
}

void scaleBy(ui::View& view, double factor) {
    // The origin is kept, so the view grows or shrinks from its top left corner, not around its
    // centre.
    setSize(view, {width(view) * factor, height(view) * factor});
}

void fitInSize(ui::View& view, ui::Size size) {
    // Qualified because the parameter `size` hides the function of that name.
    ui::Size fitted = UIViewViewGeometry::size(view);
    // Height is fitted first, then width on the result, both keeping the proportions: 200 by 100
    // into 100 by 80 becomes 160 by 80, then 100 by 50. A view that already fits is not enlarged.
    if (fitted.height != 0 && fitted.height > size.height) {
        const double scale = size.height / fitted.height;
        fitted = {fitted.width * scale, fitted.height * scale};
    }
    // The zero test keeps a view of no width from dividing 0 by 0 when the target width is 0 as
    // well.
    if (fitted.width != 0 && fitted.width >= size.width) {
        const double scale = size.width / fitted.width;
        fitted = {fitted.width * scale, fitted.height * scale};
    }
    setSize(view, fitted);
}

}  // namespace parlivo::UIViewViewGeometry
