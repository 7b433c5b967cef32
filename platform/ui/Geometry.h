#pragma once

#include <iosfwd>
#include <string>

namespace parlivo::ui {

// Geometry in points (doubles). The origin is the top-left corner; y grows downwards.

struct Point {
    double x = 0;
    double y = 0;

    constexpr Point() = default;
    constexpr Point(double x, double y) : x(x), y(y) {}
    bool operator==(const Point&) const = default;
    constexpr Point operator+(const Point& other) const { return {x + other.x, y + other.y}; }
    constexpr Point operator-(const Point& other) const { return {x - other.x, y - other.y}; }
};

struct Size {
    double width = 0;
    double height = 0;

    constexpr Size() = default;
    constexpr Size(double width, double height) : width(width), height(height) {}
    bool operator==(const Size&) const = default;
};

// Distances inward from each edge of a rectangle; negative values grow it.
struct EdgeInsets {
    double top = 0;
    double left = 0;
    double bottom = 0;
    double right = 0;

    constexpr EdgeInsets() = default;
    constexpr EdgeInsets(double top, double left, double bottom, double right)
        : top(top), left(left), bottom(bottom), right(right) {}
    bool operator==(const EdgeInsets&) const = default;
};

struct Rect {
    Point origin;
    Size size;

    constexpr Rect() = default;
    constexpr Rect(double x, double y, double width, double height) : origin(x, y), size(width, height) {}
    constexpr Rect(Point origin, Size size) : origin(origin), size(size) {}
    bool operator==(const Rect&) const = default;

    // The edges of the rectangle made standard (a negative width or height reads as the
    // rectangle that extends the other way, as the platform read it).
    double minX() const;
    double midX() const;
    double maxX() const;
    double minY() const;
    double midY() const;
    double maxY() const;
    double width() const;   // absolute
    double height() const;  // absolute
    Point center() const { return {midX(), midY()}; }

    // Same rectangle with a non-negative width and height.
    Rect standardized() const;
    // Zero (or negative) width or height.
    bool isEmpty() const;

    // A point on the right or bottom edge is outside, as on the platform.
    bool contains(Point point) const;
    bool contains(const Rect& other) const;
    // Overlap with a positive area; rectangles that only touch do not intersect.
    bool intersects(const Rect& other) const;
    // The overlap; an empty rectangle at the origin (0, 0, 0, 0) when they do not intersect.
    Rect intersection(const Rect& other) const;
    // The smallest rectangle holding both; an empty rectangle does not count.
    Rect unionWith(const Rect& other) const;

    Rect offsetBy(double dx, double dy) const;
    // Shrinks by dx on the left and on the right, dy at the top and at the bottom.
    Rect insetBy(double dx, double dy) const;
    Rect inset(const EdgeInsets& insets) const;
    // The smallest rectangle with whole-point edges that holds this one.
    Rect integral() const;
};

// A 2-D affine transform [a b 0; c d 0; tx ty 1] acting on row vectors, as the platform's:
// x' = a x + c y + tx, y' = b x + d y + ty.
struct AffineTransform {
    double a = 1;
    double b = 0;
    double c = 0;
    double d = 1;
    double tx = 0;
    double ty = 0;

    bool operator==(const AffineTransform&) const = default;

    static AffineTransform identity() { return {}; }
    static AffineTransform makeScale(double sx, double sy);
    // Angle in radians; positive turns clockwise on the screen (y grows downwards).
    static AffineTransform makeRotation(double angle);
    static AffineTransform makeTranslation(double tx, double ty);

    bool isIdentity() const { return *this == AffineTransform{}; }
    // This transform followed by `then`.
    AffineTransform concat(const AffineTransform& then) const;
    // The transform scaled, rotated or translated first (the platform's CGAffineTransformScale …).
    AffineTransform scaledBy(double sx, double sy) const;
    AffineTransform rotatedBy(double angle) const;
    AffineTransform translatedBy(double tx, double ty) const;
    // The inverse; the transform itself when it cannot be inverted.
    AffineTransform inverted() const;

    Point apply(Point point) const;
    Size apply(Size size) const;  // no translation
    // The bounding box of the transformed rectangle.
    Rect apply(const Rect& rect) const;
};

// Texts for snapshots and test messages: "{10, 20}", "{320, 568}", "{{0, 0}, {320, 568}}".
// Numbers print in their shortest form ("0.5", "12", never "-0").
std::string numberText(double number);
std::string toString(Point point);
std::string toString(Size size);
std::string toString(const Rect& rect);
std::string toString(const EdgeInsets& insets);
// The same texts on a stream (test failures print them).
std::ostream& operator<<(std::ostream& stream, Point point);
std::ostream& operator<<(std::ostream& stream, Size size);
std::ostream& operator<<(std::ostream& stream, const Rect& rect);
std::ostream& operator<<(std::ostream& stream, const EdgeInsets& insets);

}  // namespace parlivo::ui
