/*
 * Does the arithmetic of rectangles and affine transforms and writes geometry as text. A Rect may
 * hold a negative width or height: the min and max accessors sort its two edges, and the
 * operations that compare or combine rectangles go through them, so they work for either sign.
 * Transforms are built by concat, which fixes the order of steps, and are used through the apply
 * overloads. The stream operators print what toString gives, and numberText formats each number in
 * it.
 */
#include "platform/ui/Geometry.h"

#include <algorithm>
#include <cmath>
#include <ostream>

#include "platform/core/Value.h"

namespace parlivo::ui {

// With origin.x 10 and width -4 the rectangle spans 6 to 10, so minX is 6 and maxX is 10.
double Rect::minX() const {
    return std::min(origin.x, origin.x + size.width);
}
double Rect::maxX() const {
    return std::max(origin.x, origin.x + size.width);
}
// Needs no sorting: half of a signed width leads to the middle from either edge.
double Rect::midX() const {
    return origin.x + size.width / 2;
}
double Rect::minY() const {
    return std::min(origin.y, origin.y + size.height);
}
double Rect::maxY() const {
    return std::max(origin.y, origin.y + size.height);
}
double Rect::midY() const {
    return origin.y + size.height / 2;
}
double Rect::width() const {
    return std::abs(size.width);
}
double Rect::height() const {
    return std::abs(size.height);
}

Rect Rect::standardized() const {
    return {minX(), minY(), width(), height()};
}

// A negative size is not empty, since it still covers an area.
bool Rect::isEmpty() const {
    return size.width == 0 || size.height == 0;
}

// The left and top edges belong to the rectangle, the right and bottom ones do not, so a point on
// the border of two adjacent rectangles lies in one of them only. An empty rectangle contains no
// point.
bool Rect::contains(Point point) const {
    return point.x >= minX() && point.x < maxX() && point.y >= minY() && point.y < maxY();
}

// All edges count here, so a rectangle contains itself.
bool Rect::contains(const Rect& other) const {
    return other.minX() >= minX() && other.maxX() <= maxX() && other.minY() >= minY() &&
           other.maxY() <= maxY();
}

bool Rect::intersects(const Rect& other) const {
    return !intersection(other).isEmpty();
}

Rect Rect::intersection(const Rect& other) const {
    const double left = std::max(minX(), other.minX());
    const double right = std::min(maxX(), other.maxX());
    const double top = std::max(minY(), other.minY());
    const double bottom = std::min(maxY(), other.maxY());
    // Rectangles that merely touch, such as 0 to 10 and 10 to 20, give left = right = 10 and count
    // as not meeting. intersects relies on the result being empty then.
    if (right <= left || bottom <= top) {
        return {};
    }
    return {left, top, right - left, bottom - top};
}

// An empty rectangle adds nothing, not even its origin: a zero rectangle at 0, 0 joined with one
// at 50, 50 gives the second alone instead of stretching back to 0, 0.
Rect Rect::unionWith(const Rect& other) const {
    if (isEmpty()) {
        return other.standardized();
    }
    if (other.isEmpty()) {
        return standardized();
    }
    const double left = std::min(minX(), other.minX());
    const double top = std::min(minY(), other.minY());
    return {left, top, std::max(maxX(), other.maxX()) - left, std::max(maxY(), other.maxY()) - top};
}

// Keeps the sign of the size, unlike the insets below.
Rect Rect::offsetBy(double dx, double dy) const {
    return {origin.x + dx, origin.y + dy, size.width, size.height};
}

// Standardizing first makes a positive inset move the edges inward whatever the sign: origin 10
// and width -4 become 6 and 4, and an inset of 1 gives 7 and 2. Negative insets grow the
// rectangle. Nothing clamps the size, so insetting a width of 10 by 6 leaves -2.
Rect Rect::insetBy(double dx, double dy) const {
    const Rect r = standardized();
    return {r.origin.x + dx, r.origin.y + dy, r.size.width - 2 * dx, r.size.height - 2 * dy};
}

Rect Rect::inset(const EdgeInsets& insets) const {
    const Rect r = standardized();
    return {r.origin.x + insets.left, r.origin.y + insets.top, r.size.width - insets.left - insets.right,
            r.size.height - insets.top - insets.bottom};
}

// Rounds the edges outward and derives the size from them. From 1.2 with width 2 the right edge
// 3.2 becomes 4, giving 1 and width 3; rounding the width alone would cut off the end.
Rect Rect::integral() const {
    const double left = std::floor(minX());
    const double top = std::floor(minY());
    return {left, top, std::ceil(maxX()) - left, std::ceil(maxY()) - top};
}

AffineTransform AffineTransform::makeScale(double sx, double sy) {
    return {sx, 0, 0, sy, 0, 0};
}

// The angle is in radians. A quarter turn takes (1, 0) to (0, 1), which is clockwise where y grows
// downward.
AffineTransform AffineTransform::makeRotation(double angle) {
    const double cosine = std::cos(angle);
    const double sine = std::sin(angle);
    return {cosine, sine, -sine, cosine, 0, 0};
}

AffineTransform AffineTransform::makeTranslation(double tx, double ty) {
    return {1, 0, 0, 1, tx, ty};
}

// Applies this transform first and `then` second; the order matters. Scaling by 2 and then moving
// by 10 takes x = 3 to 16, while the reverse order gives 26.
AffineTransform AffineTransform::concat(const AffineTransform& then) const {
    return {a * then.a + b * then.c,
            a * then.b + b * then.d,
            c * then.a + d * then.c,
            c * then.b + d * then.d,
            tx * then.a + ty * then.c + then.tx,
            tx * then.b + ty * then.d + then.ty};
}

// Like the two below, puts the new step before the existing transform, so it acts in the
// coordinates that transform starts from.
AffineTransform AffineTransform::scaledBy(double sx, double sy) const {
    return makeScale(sx, sy).concat(*this);
}

AffineTransform AffineTransform::rotatedBy(double angle) const {
    return makeRotation(angle).concat(*this);
}

// On a transform that scales by 2, a translation by 10 therefore moves the result by 20.
AffineTransform AffineTransform::translatedBy(double dx, double dy) const {
    return makeTranslation(dx, dy).concat(*this);
}

AffineTransform AffineTransform::inverted() const {
    const double determinant = a * d - b * c;
    if (determinant == 0 || !std::isfinite(determinant)) {
        // A transform that flattens the plane has no inverse and comes back unchanged, so a caller
        // who needs a true inverse must check for this case.
        return *this;
    }
    const double ia = d / determinant;
    const double ib = -b / determinant;
    const double ic = -c / determinant;
    const double id = a / determinant;
    // The offset is undone after the linear part, so it goes through the inverse and is negated:
    // scale 2 with tx 10 inverts to scale 0.5 with tx -5, taking 16 back to 3.
    return {ia, ib, ic, id, -(tx * ia + ty * ic), -(tx * ib + ty * id)};
}

Point AffineTransform::apply(Point point) const {
    return {a * point.x + c * point.y + tx, b * point.x + d * point.y + ty};
}

// A size has no position, so tx and ty are left out. The result can be negative, as under a scale
// of -1.
Size AffineTransform::apply(Size size) const {
    return {a * size.width + c * size.height, b * size.width + d * size.height};
}

// Answers the upright box around the four moved corners, since a rotation can make any of them the
// outermost. A 10 × 20 rectangle at 0, 0 given a quarter turn spans x from -20 to 0 and y from 0
// to 10, up to rounding.
Rect AffineTransform::apply(const Rect& rect) const {
    const Rect r = rect.standardized();
    const Point corners[] = {apply(r.origin), apply(Point{r.maxX(), r.minY()}),
                             apply(Point{r.minX(), r.maxY()}), apply(Point{r.maxX(), r.maxY()})};
    double left = corners[0].x, right = corners[0].x, top = corners[0].y, bottom = corners[0].y;
    for (const Point& corner : corners) {
        left = std::min(left, corner.x);
        right = std::max(right, corner.x);
        top = std::min(top, corner.y);
        bottom = std::max(bottom, corner.y);
    }
    return {left, top, right - left, bottom - top};
}

std::string numberText(double value) {
    if (value == 0) {
        return "0";  // no "-0"
    }
    return valueDescription(Value(value));
}

std::string toString(Point point) {
    return "{" + numberText(point.x) + ", " + numberText(point.y) + "}";
}

std::string toString(Size size) {
    return "{" + numberText(size.width) + ", " + numberText(size.height) + "}";
}

// Prints origin and size as stored, so a negative width stays visible.
std::string toString(const Rect& rect) {
    return "{" + toString(rect.origin) + ", " + toString(rect.size) + "}";
}

// The order is top, left, bottom, right.
std::string toString(const EdgeInsets& insets) {
    return "{" + numberText(insets.top) + ", " + numberText(insets.left) + ", " + numberText(insets.bottom) +
           ", " + numberText(insets.right) + "}";
}

std::ostream& operator<<(std::ostream& stream, Point point) {
    return stream << toString(point);
}

std::ostream& operator<<(std::ostream& stream, Size size) {
    return stream << toString(size);
}

std::ostream& operator<<(std::ostream& stream, const Rect& rect) {
    return stream << toString(rect);
}

std::ostream& operator<<(std::ostream& stream, const EdgeInsets& insets) {
    return stream << toString(insets);
}

}  // namespace parlivo::ui
