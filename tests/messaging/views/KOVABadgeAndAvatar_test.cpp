/*
 * Checks how badges and avatars draw by reading back the list of drawing operations each view
 * records, not pixels. A test builds a view, changes it, has it displayed through displayedDrawing
 * and compares the shapes, colours, rectangles and clips that come out. Badge tests tie the size
 * and outline to the value; avatar tests cover scaling, clipping, the highlighted image and the
 * ready-made demo avatars. Some changes make the view redraw by themselves, while after others the
 * test calls setNeedsDisplay first.
 */
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "messaging/views/KOVAAvatarImageView.h"
#include "messaging/views/KOVAAvatarImageViewZYNDemo.h"
#include "messaging/views/KOVABadgeView.h"
#include "platform/ui/Image.h"
#include "tests/support/SandboxTest.h"

namespace parlivo {
namespace {

using ui::DrawOperation;

using BadgeAndAvatarTest = testing::SandboxTest;

// Displays only if the view is marked as needing it, so a change that does not mark the view would
// return the old drawing. The result is a copy and is not altered by later redraws.
std::vector<DrawOperation> displayedDrawing(ui::View& view) {
    view.displayIfNeeded();
    return view.drawing();
}

// Keeps the order of painting, so for a badge the first fill is the ring and the second lies on
// top of it.
std::vector<DrawOperation> pathFillsOf(const std::vector<DrawOperation>& drawing) {
    std::vector<DrawOperation> fills;
    for (const auto& operation : drawing) {
        if (operation.kind == DrawOperation::Kind::FillPath) {
            fills.push_back(operation);
        }
    }
    return fills;
}

// The result points into the vector passed in, so that vector must outlive it: callers keep the
// drawing in a local and never pass a temporary. Null means no text was drawn.
const DrawOperation* drawnTextOf(const std::vector<DrawOperation>& drawing) {
    for (const auto& operation : drawing) {
        if (operation.kind == DrawOperation::Kind::Text) {
            return &operation;
        }
    }
    return nullptr;
}

double boldTwelveWidth(const std::string& text) {
    return ui::Font::boldSystemFontOfSize(12).sizeOfText(text).width;
}

TEST_F(BadgeAndAvatarTest, ABadgeSizesItselfAndDrawsItsMarkByItsValue) {
    struct Case {
        // No value and an empty one are separate cases that must both end as the plain dot.
        std::optional<std::string> tip;
        // Every marked badge adds 2 points of ring and 2 of top padding on each side of the text's
        // height: 15 + 2 * (2 + 2) = 23.
        ui::Size size;
        // The width adds the ring and this padding on both sides. "9" gives 15 + 2 * (2 + 2) = 23,
        // and "10" gives 15 + 2 * (2 + 6) = 31. It is not compared for the dot, whose check ends
        // before the paddings.
        double leftPadding;
        // The elements of the mark's shape: 1 a round mark, 3 a capsule; 0 the plain red dot.
        std::size_t shapeElements;
    };
    // Bold 12 is 15 points high; a narrower text is measured 15 wide.
    const std::vector<Case> cases = {
        {std::nullopt, {8, 8}, 0, 0},
        {"", {8, 8}, 0, 0},
        {"9", {23, 23}, 2, 1},
        {"10", {31, 23}, 6, 3},
        {"99+", {boldTwelveWidth("99+") + 16, 23}, 6, 3},
        {"A", {23, 23}, 2, 1},
        {"new", {boldTwelveWidth("new") + 8, 23}, 2, 1},  // no number: round however wide
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.tip.value_or("(none)"));
        const auto badge = KOVABadgeView::viewWithBadgeTip(c.tip);
        EXPECT_EQ(badge->frame(), (ui::Rect{{0, 0}, c.size}));
        EXPECT_EQ(badge->backgroundColor(), ui::Color::clearColor());
        const auto drawing = displayedDrawing(*badge);
        const auto fills = pathFillsOf(drawing);
        const auto* text = drawnTextOf(drawing);
        if (c.shapeElements == 0) {
            // The dot is a single fill with no ring or text, so the checks below do not apply to
            // it.
            ASSERT_EQ(drawing.size(), 1u);
            EXPECT_EQ(drawing[0].description(), "fillPath E {{0, 0}, {8, 8}} #FF0000");
            continue;
        }
        EXPECT_EQ(badge->badgeLeftPadding(), c.leftPadding);
        EXPECT_EQ(badge->badgeTopPadding(), 2);
        ASSERT_EQ(fills.size(), 2u);
        EXPECT_EQ(fills[0].color, ui::Color::whiteColor());  // the ring over the whole badge
        EXPECT_EQ(fills[0].path.bounds(), badge->bounds());
        EXPECT_EQ(fills[0].path.elements().size(), c.shapeElements);
        EXPECT_EQ(fills[1].color, ui::Color::redColor());
        // The red lies 2 points inside the white on every side, which leaves the ring visible: 19
        // by 19 within a badge of 23 by 23.
        EXPECT_EQ(fills[1].path.bounds(), badge->bounds().insetBy(2, 2));
        ASSERT_NE(text, nullptr);
        EXPECT_EQ(text->text, *c.tip);
        EXPECT_EQ(text->color, ui::Color::whiteColor());
        EXPECT_EQ(text->font, ui::Font::boldSystemFontOfSize(12));
        EXPECT_DOUBLE_EQ(text->rect.midX(), badge->bounds().midX());
        EXPECT_EQ(text->rect.minY(), 4);  // inside the ring and the top padding
    }
}

TEST_F(BadgeAndAvatarTest, ACapsuleIsTwoCirclesJoinedByARectangle) {
    const auto badge = KOVABadgeView::viewWithBadgeTip("10");
    const auto fills = pathFillsOf(displayedDrawing(*badge));
    ASSERT_EQ(fills.size(), 2u);
    // The badge is 31 by 23. The circles take the height as their diameter, so the second starts
    // at 31 - 23 = 8, and the rectangle runs from the first centre, 11.5, for 8 points to the
    // second.
    EXPECT_EQ(fills[0].path.description(),
              "E {{0, 0}, {23, 23}} R {{11.5, 0}, {8, 23}} E {{8, 0}, {23, 23}}");
    // The same construction inside the ring, on 27 by 19: the rectangle starts at 2 + 9.5 = 11.5
    // and is 27 - 19 = 8 wide, and the second circle starts at 2 + 8 = 10.
    EXPECT_EQ(fills[1].path.description(),
              "E {{2, 2}, {19, 19}} R {{11.5, 2}, {8, 19}} E {{10, 2}, {19, 19}}");
}

TEST_F(BadgeAndAvatarTest, ABadgeWithoutBackgroundColourDrawsOnlyItsText) {
    const auto badge = KOVABadgeView::viewWithBadgeTip("5");
    // Without a colour the white ring goes too, not just the red, so the text is the one operation
    // left.
    badge->setBadgeBackgroundColor(std::nullopt);
    badge->setNeedsDisplay();
    const auto drawing = displayedDrawing(*badge);
    ASSERT_EQ(drawing.size(), 1u);
    EXPECT_EQ(drawing[0].kind, DrawOperation::Kind::Text);
    EXPECT_EQ(drawing[0].text, "5");

    // The empty badge stays a red dot whatever the colour says.
    badge->setBadgeValue("");
    const auto dot = displayedDrawing(*badge);
    ASSERT_EQ(dot.size(), 1u);
    EXPECT_EQ(dot[0].color, ui::Color::redColor());
}

TEST_F(BadgeAndAvatarTest, ANewFontDrawsAtOnceButResizesOnlyWithTheNextValue) {
    const auto badge = KOVABadgeView::viewWithBadgeTip("12");
    const ui::Rect before = badge->frame();
    const ui::Font large = ui::Font::boldSystemFontOfSize(20);
    badge->setBadgeTextFont(large);
    // Asks for a redraw with the new font but leaves the frame alone, which the comparison with
    // the earlier frame confirms.
    badge->setNeedsDisplay();
    const auto drawing = displayedDrawing(*badge);
    const auto* text = drawnTextOf(drawing);
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->font, large);
    EXPECT_EQ(badge->frame(), before);

    // The value is the same as before, yet setting it measures again. An early return for an
    // unchanged value would leave the frame at its old size.
    badge->setBadgeValue("12");
    EXPECT_EQ(badge->frame().size, (ui::Size{24 + 16, 24 + 8}));  // bold 20 is 24 high
}

TEST_F(BadgeAndAvatarTest, AnAvatarCoversItsCircleWithTheImageCentred) {
    struct Case {
        ui::Size image;
        // The larger of the two scales is used, then the result is centred. For 200 by 100 in a
        // side of 40 the scales are 0.2 and 0.4; 0.4 gives 80 by 40, placed at (40 - 80) / 2 =
        // -20. A 20 by 20 image is enlarged by 2.
        ui::Rect drawn;
    };
    const std::vector<Case> cases = {
        {{200, 100}, {-20, 0, 80, 40}},  // the left and right quarters fall outside the circle
        {{100, 200}, {0, -20, 40, 80}},
        {{20, 20}, {0, 0, 40, 40}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(ui::toString(c.image));
        // The frame starts away from zero on purpose: the expected rectangles are in the avatar's
        // own coordinates, so its position must not show up in them.
        const auto avatar = ui::make<KOVAAvatarImageView>(ui::Rect{100, 100, 40, 40});
        const auto image = ui::Image::imageWithSize(c.image, "photo");
        avatar->setImage(image);
        const auto drawing = displayedDrawing(*avatar);
        ASSERT_EQ(drawing.size(), 1u);
        EXPECT_EQ(drawing[0].image, image);
        EXPECT_EQ(drawing[0].rect, c.drawn);
        ASSERT_EQ(drawing[0].clip.size(), 1u);
        // A corner radius of 20 is half the side of 40, which makes the rounded rectangle a
        // circle.
        EXPECT_EQ(drawing[0].clip[0].description(), "RR {{0, 0}, {40, 40}} r 20");
        EXPECT_TRUE(drawing[0].flipped);  // a Core Graphics image shows upright on the flipped layer
    }
}

TEST_F(BadgeAndAvatarTest, AnAvatarWithoutClippingOrSizeOrImage) {
    ui::Image::setImagesFolderForTesting(home() + "/no-images");  // the default picture is missing
    const auto avatar = ui::make<KOVAAvatarImageView>(ui::Rect{0, 0, 40, 40});
    // Null does not clear the avatar but puts the default picture in. Even with its file missing
    // the image object exists and has its name.
    avatar->setImage(nullptr);  // the default picture
    ASSERT_TRUE(avatar->image());
    EXPECT_EQ(avatar->image()->name(), "avatar_user");
    EXPECT_TRUE(displayedDrawing(*avatar).empty());  // the resource is missing: nothing of no size is drawn

    avatar->setImage(ui::Image::imageWithSize({40, 40}, "photo"));
    avatar->setClipPath(false);
    // Turning the clip off is followed by an explicit request to redraw, so the drawing that is
    // read back is made without it.
    avatar->setNeedsDisplay();
    const auto drawing = displayedDrawing(*avatar);
    ASSERT_EQ(drawing.size(), 1u);
    EXPECT_TRUE(drawing[0].clip.empty());

    // With no width there is nothing to fill, so the drawing is empty although a photo is set.
    avatar->setFrame({0, 0, 0, 40});
    EXPECT_TRUE(displayedDrawing(*avatar).empty());
}

TEST_F(BadgeAndAvatarTest, TheHighlightedImageShowsOnlyInAStateOfItsOwn) {
    const auto avatar = ui::make<KOVAAvatarImageView>(ui::Rect{0, 0, 40, 40});
    const auto image = ui::Image::imageWithSize({40, 40}, "photo");
    const auto highlighted = ui::Image::imageWithSize({40, 40}, "pressed");
    avatar->setImage(image);
    avatar->setHilghtedImage(highlighted);
    struct Case {
        bool highlighted;
        bool selected;
        ui::ImagePtr shown;
    };
    // The highlighted image shows when exactly one of the two flags is set; with both or neither
    // the normal one does. The rows run in sequence on one avatar, so the fourth adds highlighting
    // to an avatar already selected and must bring the normal image back.
    const std::vector<Case> cases = {
        {true, false, highlighted}, {false, false, image}, {false, true, highlighted},
        {true, true, image},        {false, false, image},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.highlighted ? "highlighted " : "") + (c.selected ? "selected" : ""));
        avatar->setHighlighted(c.highlighted);
        avatar->setSelected(c.selected);
        const auto drawing = displayedDrawing(*avatar);  // each change redraws
        ASSERT_EQ(drawing.size(), 1u);
        EXPECT_EQ(drawing[0].image, c.shown);
    }
}

TEST_F(BadgeAndAvatarTest, TheDemoAvatarsHaveTheirSizesAndPictures) {
    struct Case {
        const char* name;
        // Holds the factory itself, so each avatar is made inside the loop, under its own trace.
        std::function<std::shared_ptr<KOVAAvatarImageView>()> make;
        double side;
        bool showsTheUser;
    };
    using namespace KOVAAvatarImageViewZYNDemo;
    const std::vector<Case> cases = {
        {"recent sessions", demoInstanceRecentSessionList, 40, true},
        {"contacts", demoInstanceContactDataList, 30, true},
        {"users", demoInstanceUserList, 40, true},
        {"team card", demoInstanceTeamCardHeader, 55, false},
        {"team member", demoInstanceTeamMember, 37, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto avatar = c.make();
        EXPECT_EQ(avatar->frame(), (ui::Rect{0, 0, c.side, c.side}));
        if (c.showsTheUser) {
            ASSERT_TRUE(avatar->image());
            // The name is compared literally and has its extension here, unlike the "avatar_user"
            // that a null image leads to.
            EXPECT_EQ(avatar->image()->name(), "avatar_user.png");
        } else {
            // The two team avatars start with no image at all, not with the default picture that
            // setImage(nullptr) would put in.
            EXPECT_FALSE(avatar->image());
        }
    }
}

}  // namespace
}  // namespace parlivo
