#pragma once

#include <string>
#include <vector>

#include "platform/ui/Geometry.h"

namespace parlivo::ui {

// A vector path as the draw pass and shape layers record it: a list of elements, never
// rasterised.
class Path {
  public:
    enum class ElementKind { MoveTo, LineTo, Rect, RoundedRect, Ellipse, Arc, Close };
    struct Element {
        ElementKind kind = ElementKind::MoveTo;
        Point point;            // MoveTo, LineTo; the centre of an Arc
        Rect rect;              // Rect, RoundedRect, Ellipse
        double radius = 0;      // RoundedRect corners; Arc
        double startAngle = 0;  // Arc, radians
        double endAngle = 0;
        bool clockwise = true;
        bool operator==(const Element&) const = default;
    };

    static Path line(Point from, Point to);
    static Path rect(const Rect& rect);
    static Path roundedRect(const Rect& rect, double cornerRadius);
    static Path ellipseInRect(const Rect& rect);

    void moveTo(Point point);
    void lineTo(Point point);
    void addRect(const Rect& rect);
    void addRoundedRect(const Rect& rect, double cornerRadius);
    void addEllipseInRect(const Rect& rect);
    void addArc(Point center, double radius, double startAngle, double endAngle, bool clockwise);
    void close();

    const std::vector<Element>& elements() const { return elements_; }
    bool isEmpty() const { return elements_.empty(); }
    // The box holding every point, rectangle and full arc circle of the path.
    Rect bounds() const;
    // "M 0 0 L 10 0 R {{…}} Z" style text for snapshots.
    std::string description() const;

    bool operator==(const Path&) const = default;

  private:
    std::vector<Element> elements_;
};

}  // namespace parlivo::ui
