/*
 * Compares the text picture of a view tree with the exact lines expected. Each test builds views
 * in a window and takes the snapshot, which writes one line for each view shown, indented by
 * depth, with its frame in window coordinates, its text and any unusual state. Views that cannot
 * be seen are left out, so the trees mix visible and invisible ones, and a missing line is as much
 * a part of the check as a present one.
 */
#include "platform/ui/Snapshot.h"

#include <gtest/gtest.h>

#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/ShapeLayer.h"
#include "platform/ui/TextField.h"
#include "tests/platform/ui/TestWindow.h"
#include "tests/support/SandboxTest.h"

namespace parlivo::ui {
namespace {

std::shared_ptr<Label> snapshotLabel(const std::string& text, const Rect& frame) {
    auto view = Label::create(frame);
    view->setText(text);
    return view;
}

class SnapshotTest : public parlivo::testing::SandboxTest {
  protected:
    std::shared_ptr<testing::TestWindow> window = testing::makeWindow();
};

TEST_F(SnapshotTest, ShowsTheVisibleTreeInWindowCoordinates) {
    auto title = snapshotLabel("Unit \"1\"", {10, 20, 100, 21});
    title->setAccessibilityIdentifier("title");
    window->addSubview(title);

    // Frames are printed with at most two decimals, so 0.333 reads 0.33 and the text field inside,
    // at 10.333, reads 10.33.
    auto panel = View::create({0.333, 100, 320, 200});
    window->addSubview(panel);
    auto hidden = snapshotLabel("hidden", {0, 0, 50, 20});
    hidden->setHidden(true);
    panel->addSubview(hidden);
    auto faded = snapshotLabel("faded", {0, 0, 50, 20});
    // So close to transparent that it is treated like a hidden view.
    faded->setAlpha(0.005);
    panel->addSubview(faded);
    auto password = TextField::create({10, 50, 200, 31});
    password->setSecureTextEntry(true);
    // A secure field shows one dot for each character, six here, so the password never reaches the
    // snapshot.
    password->setText("secret");
    panel->addSubview(password);

    auto clip = View::create({0, 400, 100, 50});
    clip->setClipsToBounds(true);
    window->addSubview(clip);
    // Begins 20 points past the clip's right edge at 100 and is dropped. The next label spans 90
    // to 140, so it is kept, and its frame is printed whole, not cut to the clip.
    clip->addSubview(snapshotLabel("outside the clip", {120, 0, 50, 20}));
    clip->addSubview(snapshotLabel("half in", {90, 0, 50, 20}));

    auto empty = View::create({0, 500, 0, 0});  // shows nothing itself, but holds a snapshotLabel
    window->addSubview(empty);
    empty->addSubview(snapshotLabel("line 1\nline 2", {5, 5, 60, 40}));

    // With clipping on, a view without area hides whatever it holds, so it has no line either. The
    // one before does not clip, and its label is shown.
    auto emptyClip = View::create({100, 500, 0, 0});
    emptyClip->setClipsToBounds(true);
    window->addSubview(emptyClip);
    emptyClip->addSubview(snapshotLabel("never", {0, 0, 50, 20}));

    // The window is 320 wide, so a label starting at 330 cannot be seen.
    window->addSubview(snapshotLabel("off screen", {330, 0, 50, 20}));

    auto scroller = ScrollView::create({0, 300, 320, 100});
    scroller->setContentSize({320, 400});
    // Moves the content up by 150: the first label lands at 300 - 150 = 150, above the scroller's
    // top at 300, and is left out. "row 8" lands at 300 + 160 - 150 = 310 and stays.
    scroller->setContentOffset({0, 150});
    window->addSubview(scroller);
    scroller->addSubview(snapshotLabel("scrolled away", {0, 0, 100, 20}));
    scroller->addSubview(snapshotLabel("row 8", {0, 160, 100, 20}));

    EXPECT_EQ(snapshotOf(*window),
              "TestWindow (0,0,320,568)\n"
              "  Label (10,20,100,21) \"Unit \\\"1\\\"\" #title\n"
              "  View (0.33,100,320,200)\n"
              "    TextField (10.33,150,200,31) \"••••••\"\n"
              "  View (0,400,100,50)\n"
              "    Label (90,400,50,20) \"half in\"\n"
              "  View (0,500,0,0)\n"
              "    Label (5,505,60,40) \"line 1\\nline 2\"\n"
              "  ScrollView (0,300,320,100) [offset=0,150]\n"
              "    Label (0,310,100,20) \"row 8\"\n");
}

TEST_F(SnapshotTest, ButtonsShowTheirTitleAndStateAndRunTheLayoutFirst) {
    auto button = Button::buttonWithType(Button::Type::System);
    button->setFrame({20, 40, 80, 44});
    button->setTitle_forState("OK", ControlStateNormal);
    button->setEnabled(false);
    window->addSubview(button);

    // The title snapshotLabel is placed by the button's layout, which the snapshot runs: "OK" at 15
    // points measures 19.5 × 18, rounded up to 20 × 18, centred in 80 × 44.
    EXPECT_EQ(snapshotOf(*window),
              "TestWindow (0,0,320,568)\n"
              "  Button (20,40,80,44) \"OK\" [disabled]\n"
              "    Label (50,53,20,18) \"OK\"\n");
    // The summary describes the button alone, without its frame or the label inside it.
    EXPECT_EQ(summaryOf(*button), "Button \"OK\" [disabled]");
}

// Progress rings and covers are shape layers: the snapshot names each one drawn on its view,
// with how far it is stroked and how high it lies when that is not the default.
TEST_F(SnapshotTest, ShapeLayersShowAsStatesOfTheirView) {
    auto button = Button::create({10, 10, 40, 40});
    window->addSubview(button);
    auto ring = ShapeLayer::layer();
    ring->setStrokeEnd(0.25);
    button->layer().addSublayer(ring);
    auto cover = ShapeLayer::layer();
    // A height other than the default is named in the snapshot; the ring keeps the default and
    // shows only its stroke end.
    cover->setZPosition(99);
    button->layer().addSublayer(cover);
    auto hidden = ShapeLayer::layer();
    hidden->setHidden(true);
    button->layer().addSublayer(hidden);
    EXPECT_EQ(snapshotOf(*window),
              "TestWindow (0,0,320,568)\n  Button (10,10,40,40) [shape end=0.25] [shape z=99]\n");
    // The hidden layer stays attached, so the last snapshot also shows that it adds no state of
    // its own.
    ring->removeFromSuperlayer();
    cover->removeFromSuperlayer();
    EXPECT_EQ(snapshotOf(*window), "TestWindow (0,0,320,568)\n  Button (10,10,40,40)\n");
}

}  // namespace
}  // namespace parlivo::ui
