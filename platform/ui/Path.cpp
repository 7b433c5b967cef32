/*
 * Records drawing steps as a list of elements, in the order they are added, and derives a bounding
 * box and a text form from that list. The static makers start an empty path and add to it through
 * the same methods as callers do. An element fills only the fields its kind uses and leaves the
 * others at their defaults, so paths built by the same steps compare equal. A new element kind
 * needs a case in both bounds() and description(), as neither switch has a default.
 */
#include "platform/ui/Path.h"

#include <algorithm>

namespace parlivo::ui {

Path Path::line(Point from, Point to) {
    Path path;
    path.moveTo(from);
    path.lineTo(to);
    return path;
}

Path Path::rect(const Rect& rect) {
    Path path;
    path.addRect(rect);
    return path;
}

Path Path::roundedRect(const Rect& rect, double cornerRadius) {
    Path path;
    path.addRoundedRect(rect, cornerRadius);
    return path;
}

Path Path::ellipseInRect(const Rect& rect) {
    Path path;
    path.addEllipseInRect(rect);
    return path;
}

void Path::moveTo(Point point) {
    Element element;
    element.kind = ElementKind::MoveTo;
    element.point = point;
    elements_.push_back(element);
}

void Path::lineTo(Point point) {
    Element element;
    element.kind = ElementKind::LineTo;
    element.point = point;
    elements_.push_back(element);
}

void Path::addRect(const Rect& rect) {
    Element element;
    element.kind = ElementKind::Rect;
    element.rect = rect;
    elements_.push_back(element);
}

// The stored radius is at most half the shorter side, and not below 0: for a 100 by 20 rectangle,
// a radius of 50 is recorded as 10. Two oversized radii on the same rectangle therefore give equal
// elements.
void Path::addRoundedRect(const Rect& rect, double cornerRadius) {
    Element element;
    element.kind = ElementKind::RoundedRect;
    element.rect = rect;
    // The platform keeps the corners within the rectangle.
    element.radius = std::clamp(cornerRadius, 0.0, std::min(rect.width(), rect.height()) / 2);
    elements_.push_back(element);
}

void Path::addEllipseInRect(const Rect& rect) {
    Element element;
    element.kind = ElementKind::Ellipse;
    element.rect = rect;
    elements_.push_back(element);
}

// Records the angles and direction as given, without normalising them; the centre goes into the
// element's point.
void Path::addArc(Point center, double radius, double startAngle, double endAngle, bool clockwise) {
    Element element;
    element.kind = ElementKind::Arc;
    element.point = center;
    element.radius = radius;
    element.startAngle = startAngle;
    element.endAngle = endAngle;
    element.clockwise = clockwise;
    elements_.push_back(element);
}

// Carries no coordinates, so it adds nothing to the bounds.
void Path::close() {
    Element element;
    element.kind = ElementKind::Close;
    elements_.push_back(element);
}

// Grows a box over the elements, one rectangle at a time. A path that is empty, or holds nothing
// but Close, answers a zero rectangle.
Rect Path::bounds() const {
    double left = 0, top = 0, right = 0, bottom = 0;
    bool first = true;
    auto include = [&](const Rect& rect) {
        // The first rectangle replaces the initial zeros instead of being merged with them.
        // Otherwise a line from (10, 10) to (30, 20) would give a box reaching back to the origin
        // rather than one at (10, 10) sized 20 by 10.
        left = first ? rect.minX() : std::min(left, rect.minX());
        top = first ? rect.minY() : std::min(top, rect.minY());
        right = first ? rect.maxX() : std::max(right, rect.maxX());
        bottom = first ? rect.maxY() : std::max(bottom, rect.maxY());
        first = false;
    };
    for (const Element& element : elements_) {
        switch (element.kind) {
            case ElementKind::MoveTo:
            case ElementKind::LineTo:
                // A point counts as a rectangle of zero size.
                include({element.point, {0, 0}});
                break;
            case ElementKind::Rect:
            case ElementKind::RoundedRect:
            case ElementKind::Ellipse:
                include(element.rect);
                break;
            case ElementKind::Arc:
                // The angles are ignored: a quarter arc around (50, 50) with radius 10 still
                // counts as the full box at (40, 40) sized 20 by 20.
                include({element.point.x - element.radius, element.point.y - element.radius,
                         2 * element.radius, 2 * element.radius});
                break;
            case ElementKind::Close:
                break;
        }
    }
    return {left, top, right - left, bottom - top};
}

// Writes the elements in order, each as a letter code followed by its values. Every kind writes
// some text, so a non-empty string means that an element came before and a space is due.
std::string Path::description() const {
    std::string text;
    for (const Element& element : elements_) {
        if (!text.empty()) {
            text += ' ';
        }
        switch (element.kind) {
            case ElementKind::MoveTo:
                text += "M " + toString(element.point);
                break;
            case ElementKind::LineTo:
                text += "L " + toString(element.point);
                break;
            case ElementKind::Rect:
                text += "R " + toString(element.rect);
                break;
            case ElementKind::RoundedRect:
                text += "RR " + toString(element.rect) + " r " + numberText(element.radius);
                break;
            case ElementKind::Ellipse:
                text += "E " + toString(element.rect);
                break;
            case ElementKind::Arc:
                text += "A " + toString(element.point) + " r " + numberText(element.radius) + " " +
                        numberText(element.startAngle) + " " + numberText(element.endAngle) +
                        (element.clockwise ? " cw" : " ccw");
                break;
            case ElementKind::Close:
                text += "Z";
                break;
        }
    }
    return text;
}

}  // namespace parlivo::ui
