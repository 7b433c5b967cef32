/*
 * Checks the frame helpers on real views: reading edges and corners, changing one part of the
 * frame, and shrinking to fit. The table tests make a fresh view for each row, so no change
 * carries over, and they compare the whole frame, so a side effect on another coordinate shows as
 * well.
 */
#include "foundation/views/UIViewViewGeometry.h"

#include <gtest/gtest.h>

namespace parlivo {
namespace {

namespace geometry = UIViewViewGeometry;
using ui::Point;
using ui::Rect;
using ui::Size;

TEST(UIViewViewGeometryTest, AccessorsReadTheFrame) {
    // The far edges are origin plus size: right is 10 + 30 = 40 and bottom is 20 + 40 = 60.
    auto view = ui::View::create({10, 20, 30, 40});
    EXPECT_EQ(geometry::origin(*view), Point(10, 20));
    EXPECT_EQ(geometry::size(*view), Size(30, 40));
    EXPECT_EQ(geometry::left(*view), 10);
    EXPECT_EQ(geometry::top(*view), 20);
    EXPECT_EQ(geometry::width(*view), 30);
    EXPECT_EQ(geometry::height(*view), 40);
    EXPECT_EQ(geometry::right(*view), 40);
    EXPECT_EQ(geometry::bottom(*view), 60);
    EXPECT_EQ(geometry::bottomRight(*view), Point(40, 60));
    EXPECT_EQ(geometry::bottomLeft(*view), Point(10, 60));
    EXPECT_EQ(geometry::topRight(*view), Point(40, 20));
}

TEST(UIViewViewGeometryTest, SettersChangeOnlyWhatTheyName) {
    struct Case {
        const char* name;
        // A plain function pointer, so the lambdas in the table must not capture anything.
        void (*change)(ui::View&);
        Rect expected;
    };
    // The rows start from {0, 10, 50, 20}. Setting the bottom or right edge moves the view and
    // does not stretch it: bottom 100 gives y = 100 - 20 = 80, right 100 gives x = 100 - 50 = 50.
    // Scaling by 1.5 changes the size to 75 by 30 and leaves the origin.
    const Case cases[] = {
        {"setBottom", [](ui::View& v) { geometry::setBottom(v, 100); }, {0, 80, 50, 20}},
        {"setRight", [](ui::View& v) { geometry::setRight(v, 100); }, {50, 10, 50, 20}},
        {"setLeft", [](ui::View& v) { geometry::setLeft(v, 7); }, {7, 10, 50, 20}},
        {"setTop", [](ui::View& v) { geometry::setTop(v, 7); }, {0, 7, 50, 20}},
        {"setWidth", [](ui::View& v) { geometry::setWidth(v, 7); }, {0, 10, 7, 20}},
        {"setHeight", [](ui::View& v) { geometry::setHeight(v, 7); }, {0, 10, 50, 7}},
        {"setOrigin",
         [](ui::View& v) {
             geometry::setOrigin(v, {3, 4});
         },
         {3, 4, 50, 20}},
        {"setSize",
         [](ui::View& v) {
             geometry::setSize(v, {3, 4});
         },
         {0, 10, 3, 4}},
        {"moveBy",
         [](ui::View& v) {
             geometry::moveBy(v, {5, -5});
         },
         {5, 5, 50, 20}},
        {"scaleBy", [](ui::View& v) { geometry::scaleBy(v, 1.5); }, {0, 10, 75, 30}},
    };
    for (const auto& c : cases) {
        auto view = ui::View::create({0, 10, 50, 20});
        c.change(*view);
        EXPECT_EQ(view->frame(), c.expected) << c.name;
    }
}

TEST(UIViewViewGeometryTest, FitInSizeShrinksInProportionAndKeepsTheOrigin) {
    struct Case {
        Size frame;
        Size target;
        Size expected;
    };
    // The results equal scaling by the smaller of the two ratios, and never by more than 1. For
    // 100 by 400 the ratios are 1 and 0.25, which gives 25 by 100; for 400 by 200 they are 0.25
    // and 0.5, which gives 100 by 50.
    const Case cases[] = {
        {{200, 100}, {100, 100}, {100, 50}},  // too wide
        {{50, 50}, {100, 100}, {50, 50}},     // fits: unchanged
        {{100, 400}, {100, 100}, {25, 100}},  // too tall
        {{400, 200}, {100, 100}, {100, 50}},  // too tall, then still too wide
        {{100, 40}, {100, 100}, {100, 40}},   // exactly as wide: scaled by 1
        {{0, 0}, {100, 100}, {0, 0}},         // nothing to scale, no division by zero
        {{0, 300}, {100, 100}, {0, 100}},
    };
    for (const auto& c : cases) {
        // The origin is not zero, so a fit that reset or centred it would fail.
        auto view = ui::View::create({5, 6, c.frame.width, c.frame.height});
        geometry::fitInSize(*view, c.target);
        EXPECT_EQ(view->frame(), Rect({5, 6}, c.expected)) << c.frame << " into " << c.target;
    }
}

}  // namespace
}  // namespace parlivo
