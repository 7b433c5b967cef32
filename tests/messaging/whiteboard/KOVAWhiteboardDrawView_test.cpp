// A whiteboard board: its look, its lines and how seldom it redraws.
#include "messaging/whiteboard/KOVAWhiteboardDrawView.h"

#include <memory>
#include <thread>

#include <gtest/gtest.h>

#include "platform/ui/DisplayLink.h"
#include "platform/ui/ShapeLayer.h"
#include "tests/support/screens/ScreenTest.h"

namespace parlivo {
namespace {

using Line = KOVAWhiteboardDrawView::Line;

class KOVAWhiteboardDrawViewTest : public testing::ScreenTest {
  protected:
    std::shared_ptr<KOVAWhiteboardDrawView> showBoard() {
        auto board = ui::make<KOVAWhiteboardDrawView>(ui::Rect{0, 64, 320, 320});
        show(std::make_shared<ui::ViewController>())->view()->addSubview(board);
        return board;
    }
    // One frame of the display.
    void nextFrame() {
        clock().advance(ui::DisplayLink::kFrameDuration);
        driver.settle();
    }
};

TEST_F(KOVAWhiteboardDrawViewTest, ANewBoardShowsNothingInARoundBlackTwoPointStrokeCutAtItsEdges) {
    const auto board = showBoard();
    const ui::ShapeLayer& shape = board->shapeLayer();
    EXPECT_TRUE(shape.path().isEmpty());
    EXPECT_EQ(shape.strokeColor(), ui::Color::blackColor());
    EXPECT_EQ(shape.fillColor(), ui::Color::clearColor());
    EXPECT_EQ(shape.lineWidth(), 2);
    EXPECT_EQ(shape.lineCap(), "round");
    EXPECT_EQ(shape.lineJoin(), "round");
    EXPECT_TRUE(board->clipsToBounds());
    // A redraw comes at each third frame, which is why the tests below step frames in threes.
    EXPECT_EQ(board->displayLinkHolder()->frameInterval(), 3);

    board->setLineColor(ui::Color::redColor());
    // The reference still points to the board's own layer, so the new colour is seen there without
    // waiting for a frame.
    EXPECT_EQ(shape.strokeColor(), ui::Color::redColor());
}

TEST_F(KOVAWhiteboardDrawViewTest, LinesStartJoinAndAreUndoneInTheOrderTheChangesCame) {
    const auto board = showBoard();
    board->deleteLastLine();                      // nothing to undo
    board->addPoints_isNewLine({{1, 1}}, false);  // no line yet: starts the first
    board->addPoints_isNewLine({{2, 2}, {3, 3}}, false);
    board->addPoints_isNewLine({{10, 10}}, true);
    board->deleteLastLine();
    board->addPoints_isNewLine({{4, 4}}, false);  // joins the line before the undone one
    EXPECT_TRUE(board->myLines().empty()) << "changes wait for the main loop";
    driver.settle();
    // The point 10,10 opened a second line and the undo removed it whole, so 4,4 continues the
    // first one.
    EXPECT_EQ(board->myLines(), (std::vector<Line>{{{1, 1}, {2, 2}, {3, 3}, {4, 4}}}));

    board->addPoints_isNewLine({}, true);  // an empty line: drawn as nothing, undone next
    board->deleteLastLine();
    // The clear wipes what was queued ahead of it. 5,5 comes after it and survives, which shows
    // that the changes run in the order of the calls.
    board->clear();
    board->addPoints_isNewLine({{5, 5}}, true);
    driver.settle();
    EXPECT_EQ(board->myLines(), (std::vector<Line>{{{5, 5}}}));
}

TEST_F(KOVAWhiteboardDrawViewTest,
       ManyChangesAreDrawnTogetherAtTheThirdFrameAndAnUnchangedBoardIsNotRedrawn) {
    const auto board = showBoard();
    nextFrame();
    nextFrame();
    nextFrame();  // the link's count starts afresh for the changes below
    for (int i = 0; i < 50; ++i) {
        board->addPoints_isNewLine({{double(i), 0}, {double(i), 10}}, true);
    }
    board->deleteLastLine();
    // This brings the changes into the lines but not yet into the layer's path, which waits for
    // the display link.
    driver.settle();
    nextFrame();
    nextFrame();
    EXPECT_TRUE(board->shapeLayer().path().isEmpty()) << "not redrawn before the third frame";
    nextFrame();
    const ui::Path drawn = board->shapeLayer().path();
    // 50 lines less the undone one leave 49, each with one element to move to its start and one to
    // draw to its end. The last line left is that of i = 48.
    EXPECT_EQ(drawn.elements().size(), 49u * 2);
    EXPECT_EQ(drawn.elements().back().point, (ui::Point{48, 10}));

    // Nothing changed: three more frames leave whatever path the layer has.
    board->shapeLayer().setPath(ui::Path{});
    nextFrame();
    nextFrame();
    nextFrame();
    EXPECT_TRUE(board->shapeLayer().path().isEmpty());
}

TEST_F(KOVAWhiteboardDrawViewTest, ChangesFromAnotherThreadForABoardThatHasGoneAreDropped) {
    auto board = showBoard();
    // The thread's copy of the pointer is gone once it has been joined. The board then expires
    // with its superview's and the test's references, so the queued change must not own it.
    std::thread peer([board] { board->addPoints_isNewLine({{1, 1}}, true); });
    peer.join();
    std::weak_ptr<KOVAWhiteboardDrawView> gone = board;
    board->removeFromSuperview();
    board.reset();
    EXPECT_TRUE(gone.expired());
    // The queued change runs only now, after its board has been destroyed, and has to do nothing.
    driver.settle();
    nextFrame();
}

}  // namespace
}  // namespace parlivo
