/*
 * Checks the progress bar by its stored value and by the operations it records into a graphics
 * context. A progress that is set is first brought into the range 0 to 1, then marks the view for
 * redrawing; drawing turns it into an outline, a track and a filled part, in that order. The order
 * matters, since later operations cover earlier ones.
 */
#include "foundation/views/ProgressView.h"

#include <cmath>
#include <limits>

#include <gtest/gtest.h>

#include "foundation/views/UIColorHex.h"

namespace parlivo {
namespace {

using ui::Color;
using ui::DrawOperation;
using ui::Path;
using ui::Rect;

TEST(ProgressViewTest, ProgressIsKeptWithinZeroAndOne) {
    // NaN has to be caught on its own, because it compares false with both limits and would slip
    // through a plain clamp; it is stored as 0.
    const std::pair<float, float> cases[] = {
        {1.5f, 1.0f},
        {-0.2f, 0.0f},
        {0.25f, 0.25f},
        {std::numeric_limits<float>::infinity(), 1.0f},
        {std::numeric_limits<float>::quiet_NaN(), 0.0f},
    };
    auto view = ProgressView::create({0, 0, 200, 20});
    for (const auto& [given, stored] : cases) {
        view->setProgress(given);
        EXPECT_EQ(view->progress(), stored) << given;
    }
}

TEST(ProgressViewTest, StartsWithItsColoursOnAClearBackground) {
    auto view = ProgressView::create({0, 0, 200, 20});
    EXPECT_EQ(view->progress(), 0.0f);
    EXPECT_EQ(view->innerColor(), UIColorHex::colorWithHex_alpha(0xFFB300, 1));
    EXPECT_EQ(view->outerColor(), Color::blackColor());
    EXPECT_EQ(view->emptyColor(), Color::clearColor());
    EXPECT_EQ(view->backgroundColor(), Color::clearColor());
}

TEST(ProgressViewTest, DrawsOutlineTrackAndAFilledPartNeverNarrowerThanACircle) {
    auto view = ProgressView::create({0, 0, 200, 20});
    view->setEmptyColor(Color::grayColor());
    // Track: (4, 4, 192, 12).
    const std::pair<float, double> cases[] = {{0.0f, 12}, {0.05f, 12}, {0.5f, 96}, {1.0f, 192}};
    // The filled width is the progress times the track's 192, but at least the track's height of
    // 12: 0.05 gives 9.6 and is raised to 12, 0.5 gives 96. Even a progress of 0 therefore shows a
    // circle.
    for (const auto& [progress, filledWidth] : cases) {
        view->setProgress(progress);
        // A fresh context for each case keeps the count of three operations to a single drawing.
        ui::GraphicsContext context;
        view->drawRect(context, view->bounds());

        const auto& ops = context.operations();
        ASSERT_EQ(ops.size(), 3u);
        EXPECT_EQ(ops[0].kind, DrawOperation::Kind::StrokePath);
        // The outline is inset by 1, half its line width of 2, so that the stroke stays inside the
        // bounds of 200 × 20.
        EXPECT_EQ(ops[0].path, Path::roundedRect({1, 1, 198, 18}, 9));
        EXPECT_EQ(ops[0].color, Color::blackColor());
        EXPECT_EQ(ops[0].lineWidth, 2);
        EXPECT_EQ(ops[1].kind, DrawOperation::Kind::FillPath);
        EXPECT_EQ(ops[1].path, Path::roundedRect({4, 4, 192, 12}, 6));
        EXPECT_EQ(ops[1].color, Color::grayColor());
        EXPECT_EQ(ops[2].kind, DrawOperation::Kind::FillPath);
        EXPECT_EQ(ops[2].path, Path::roundedRect({4, 4, filledWidth, 12}, 6)) << progress;
        EXPECT_EQ(ops[2].color, view->innerColor());

        // The drawing state is handed back as it was found.
        EXPECT_EQ(context.fillColor(), Color::blackColor());
        EXPECT_EQ(context.lineWidth(), 1);
    }
}

TEST(ProgressViewTest, SettingProgressRedrawsAndShowsInTheDescription) {
    auto view = ProgressView::create({0, 0, 200, 20});
    // Clears the redraw that a new view may still be waiting for; without it the later check would
    // not prove that setProgress asked for one.
    view->displayIfNeeded();
    view->setProgress(0.1f);
    EXPECT_TRUE(view->needsDisplay());
    ui::ViewDescription description;
    view->describe(description);
    EXPECT_EQ(description.states, std::vector<std::string>{"progress=0.1"});
}

}  // namespace
}  // namespace parlivo
