/*
 * Checks the arithmetic of rectangles, insets and affine transforms, and the texts they print.
 * Each test works on literal values and shares no state. Whole results are compared exactly; those
 * that went through a rotation get a tolerance, because pi, sine and cosine are rounded.
 */
#include "platform/ui/Geometry.h"

#include <cmath>
#include <numbers>

#include <gtest/gtest.h>

namespace parlivo::ui {
namespace {

TEST(GeometryTest, RectEdgesReadNegativeSizesAsTheOtherWay) {
    const Rect r{10, 20, -4, 6};
    EXPECT_EQ(r.minX(), 6);
    EXPECT_EQ(r.maxX(), 10);
    EXPECT_EQ(r.midX(), 8);
    EXPECT_EQ(r.midY(), 23);
    EXPECT_EQ(r.standardized(), (Rect{6, 20, 4, 6}));
}

TEST(GeometryTest, ContainmentAndOverlap) {
    const Rect r{0, 0, 10, 10};
    struct Case {
        Point point;
        bool inside;
    };
    // The left and top edges belong to the rectangle and the right and bottom ones do not, so
    // neighbours that touch share no point.
    for (const Case& c : {Case{{0, 0}, true}, Case{{9.99, 9.99}, true}, Case{{10, 5}, false},
                          Case{{5, 10}, false}, Case{{-0.01, 5}, false}}) {
        EXPECT_EQ(r.contains(c.point), c.inside) << toString(c.point);
    }
    EXPECT_TRUE(r.contains(Rect{2, 2, 8, 8}));
    EXPECT_FALSE(r.contains(Rect{2, 2, 9, 8}));

    EXPECT_EQ(r.intersection({5, 5, 10, 10}), (Rect{5, 5, 5, 5}));
    EXPECT_FALSE(r.intersects({10, 0, 5, 5}));  // touching is not overlapping
    // Rectangles that lie apart give the zero rectangle, which a union then ignores.
    EXPECT_EQ(r.intersection({20, 20, 5, 5}), Rect{});
    EXPECT_EQ(r.unionWith({20, 20, 5, 5}), (Rect{0, 0, 25, 25}));
    EXPECT_EQ(r.unionWith({}), r);
}

TEST(GeometryTest, InsetsAndIntegral) {
    // The insets run top, left, bottom, right: the width is 100 - 10 - 20 = 70 and the height 50 -
    // 5 - 15 = 30.
    EXPECT_EQ(Rect(0, 0, 100, 50).inset({5, 10, 15, 20}), (Rect{10, 5, 70, 30}));
    EXPECT_EQ(Rect(0, 0, 100, 50).insetBy(10, -5), (Rect{10, -5, 80, 60}));
    // Grows outwards to whole edges: 0.5 to 10.5 becomes 0 to 11, and 0.2 to 10.7 does too.
    EXPECT_EQ(Rect(0.5, 0.2, 10, 10.5).integral(), (Rect{0, 0, 11, 11}));
}

TEST(GeometryTest, TransformsComposeInTheOrderApplied) {
    const auto scaleThenMove =
        AffineTransform::makeScale(2, 3).concat(AffineTransform::makeTranslation(10, 0));
    EXPECT_EQ(scaleThenMove.apply(Point{1, 1}), (Point{12, 3}));
    // The platform's "translate then scale": the translation is scaled.
    EXPECT_EQ(AffineTransform::makeScale(2, 2).translatedBy(5, 0).apply(Point{0, 0}), (Point{10, 0}));

    const Point turned = AffineTransform::makeRotation(std::numbers::pi / 2).apply(Point{1, 0});
    EXPECT_NEAR(turned.x, 0, 1e-12);
    EXPECT_NEAR(turned.y, 1, 1e-12);  // clockwise on a y-down screen

    const auto t = AffineTransform::makeRotation(0.3).scaledBy(2, 0.5).translatedBy(7, -3);
    const Point back = t.inverted().apply(t.apply(Point{4, 9}));
    EXPECT_NEAR(back.x, 4, 1e-9);
    EXPECT_NEAR(back.y, 9, 1e-9);
    // A scale of 0 cannot be undone, so the transform comes back unchanged.
    EXPECT_EQ(AffineTransform::makeScale(0, 1).inverted(), AffineTransform::makeScale(0, 1));

    EXPECT_EQ(AffineTransform::makeScale(2, 2).apply(Rect{-5, -5, 10, 10}), (Rect{-10, -10, 20, 20}));
}

TEST(GeometryTest, TextsAreShortAndStable) {
    // Negative zero prints as plain 0, which keeps the texts stable.
    EXPECT_EQ(toString(Rect{0, -0.0, 320, 568.5}), "{{0, 0}, {320, 568.5}}");
    EXPECT_EQ(toString(EdgeInsets{1, 2, 3, 4}), "{1, 2, 3, 4}");
}

}  // namespace
}  // namespace parlivo::ui
