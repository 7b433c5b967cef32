// The whiteboard's command stream between two boards: what goes on the wire, when, and what a
// received packet does.
#include "messaging/whiteboard/KOVAWhiteboardCmdStream.h"

#include <memory>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "messaging/whiteboard/KOVAWhiteboardCmds.h"
#include "messaging/whiteboard/KOVAWhiteboardDrawView.h"
#include "tests/support/screens/ScreenTest.h"

namespace parlivo {
namespace {

using Line = KOVAWhiteboardDrawView::Line;
using Kind = KOVAWhiteboardAction::Kind;

constexpr char kSession[] = "rts-1";

// Copies the characters as they are, without checking their encoding, so a test can also hand over
// bytes that are not valid UTF-8.
Data bytes(const std::string& text) {
    return Data(text.begin(), text.end());
}

// One side of a whiteboard: its two boards, its stream and the packets it sent.
struct Side {
    std::shared_ptr<KOVAWhiteboardDrawView> myDrawView;
    std::shared_ptr<KOVAWhiteboardDrawView> peerDrawView;
    // The stream's send handler keeps a plain pointer to this Side, so the Side has to stay alive,
    // at one address, for as long as the stream may still send.
    std::shared_ptr<KOVAWhiteboardCmdStream> stream;
    std::vector<std::string> packets;
    // Grows on each attempt to send, refused ones included, while packets takes the accepted ones
    // alone.
    std::vector<std::thread::id> sendingThreads;
    bool refuse = false;
};

class KOVAWhiteboardCmdStreamTest : public testing::ScreenTest {
  protected:
    // The Side lives on the heap because the send handler captures its address: handing the
    // unique_ptr to the test moves the pointer and leaves the object where it is. The one width
    // serves as the side of both square boards and as the scale given to the stream, so 80 on a
    // board of 320 travels as 0.250.
    std::unique_ptr<Side> makeSide(unsigned width) {
        auto side = std::make_unique<Side>();
        Side* raw = side.get();
        const ui::Rect frame{0, 64, double(width), double(width)};
        side->myDrawView = ui::make<KOVAWhiteboardDrawView>(frame);
        side->peerDrawView = ui::make<KOVAWhiteboardDrawView>(frame);
        side->stream = std::make_shared<KOVAWhiteboardCmdStream>(kSession, [raw](const std::string& packet) {
            // Noted before the refusal is looked at, so the list tells how many sends were tried
            // and on which thread.
            raw->sendingThreads.push_back(std::this_thread::get_id());
            if (raw->refuse) {
                return false;
            }
            raw->packets.push_back(packet);
            return true;
        });
        side->stream->setDrawViews(side->myDrawView, side->peerDrawView, width);
        return side;
    }
    // The defaults describe a packet the stream accepts: its own session and the data service.
    // Settling afterwards matters because a board applies its changes on the main loop, and
    // reading the lines earlier would show the old ones.
    void receive(Side& side, const std::string& packet, const std::string& session = kSession,
                 int service = 1) {
        side.stream->onRtsReceive(session, bytes(packet), "peer", service);
        driver.settle();
    }
    void SetUp() override {
        ScreenTest::SetUp();
        show(std::make_shared<ui::ViewController>());
    }
};

// Points are divided by the board's width, both x and y, and written with three decimals: 80.96 /
// 320 = 0.253 and 162.24 / 320 = 0.507. The leading number is the point's type (1 starts a line, 2
// continues it, 3 ends it), 4 is the undo, and the closing 5 carries the packet's number.
TEST_F(KOVAWhiteboardCmdStreamTest, ALineAndAnUndoGoOutAsTheExamplePacketsNumberedFromZero) {
    const auto side = makeSide(320);
    side->stream->startSendCmdsTimer();
    driver.settle();
    side->stream->onPointCollected_type({80, 160}, 1);
    side->stream->onPointCollected_type({80.96, 162.24}, 2);
    side->stream->onPointCollected_type({83.2, 164.8}, 3);
    driver.advanceClock(KOVAWhiteboardCmdStream::kSendCmdsInterval);
    side->stream->sendWhiteboardCmd(KOVAWhiteboardCmdTypeCancelLine);
    driver.advanceClock(KOVAWhiteboardCmdStream::kSendCmdsInterval);

    EXPECT_EQ(side->packets,
              (std::vector<std::string>{"1:0.250,0.500;2:0.253,0.507;3:0.260,0.515;5:0,0;", "4:0,0;5:1,0;"}));
    // Numbers 0 and 1 have been used, so the counter stands at the number of the next packet.
    EXPECT_EQ(side->stream->refPacketID(), 2u);
    // The own board draws the points unscaled, at once.
    EXPECT_EQ(side->myDrawView->myLines(), (std::vector<Line>{{{80, 160}, {80.96, 162.24}, {83.2, 164.8}}}));
}

TEST_F(KOVAWhiteboardCmdStreamTest, AnIdleBoardSendsNothingAndKeepsItsCounter) {
    const auto side = makeSide(320);
    side->stream->startSendCmdsTimer();
    // The timer runs for five seconds with an empty queue. A tick must not send a packet holding
    // nothing but its number, nor use that number up.
    driver.advanceClock(5);
    EXPECT_TRUE(side->packets.empty());
    EXPECT_EQ(side->stream->refPacketID(), 0u);
}

TEST_F(KOVAWhiteboardCmdStreamTest, ThirtyThousandCharactersGoOutAtOnceBeforeTheNextTick) {
    const auto side = makeSide(320);
    const std::string cmd = KOVAWhiteboardPointCmd(2, {80, 160}, 320);  // 14 characters
    std::size_t queued = 0;
    // Stops one command short of the limit. With the 30000 of the test's name, 2142 commands of 14
    // characters make 29988, and the next one brings 30002. The timer is not started here, so only
    // the length can cause the send.
    while (queued + cmd.size() < KOVAWhiteboardCmdStream::kMaxCmdsLength) {
        side->stream->addCmd(cmd);
        queued += cmd.size();
    }
    EXPECT_TRUE(side->packets.empty()) << queued << " characters wait for the timer";
    side->stream->addCmd(cmd);
    ASSERT_EQ(side->packets.size(), 1u);
    // The command that crosses the limit travels in the same packet, followed by the six
    // characters of the packet number.
    EXPECT_EQ(side->packets[0].size(), queued + cmd.size() + std::string("5:0,0;").size());
    EXPECT_TRUE(side->packets[0].ends_with(";5:0,0;"));
}

TEST_F(KOVAWhiteboardCmdStreamTest,
       ABoardOfAnotherWidthDrawsTheSamePictureScaledAndLinesAcrossPacketsStayOne) {
    const auto sender = makeSide(320);
    const auto receiver = makeSide(640);
    sender->stream->onPointCollected_type({80, 160}, 1);
    sender->stream->onPointCollected_type({96, 192}, 2);
    // Sending here cuts the first line in two packets. The next point has type 3, not 1, so the
    // receiver has to join it to the line it already holds.
    sender->stream->sendCmds();
    sender->stream->onPointCollected_type({112, 224}, 3);
    sender->stream->onPointCollected_type({0, 400}, 1);  // below the square board: still sent
    sender->stream->sendCmds();
    for (const std::string& packet : sender->packets) {
        receive(*receiver, packet);
    }
    // Each value is the sent fraction times 640: 96 / 320 = 0.3 gives 192, and 400 / 320 = 1.25
    // gives 800, a point outside the board that is not clamped.
    const std::vector<Line> expected{{{160, 320}, {192, 384}, {224, 448}}, {{0, 800}}};
    const auto& drawn = receiver->peerDrawView->myLines();
    ASSERT_EQ(drawn.size(), expected.size());
    for (std::size_t line = 0; line < expected.size(); ++line) {
        ASSERT_EQ(drawn[line].size(), expected[line].size());
        for (std::size_t i = 0; i < expected[line].size(); ++i) {
            // Fractions such as 0.3 have no exact binary form, so the scaled points are compared
            // with a small tolerance.
            EXPECT_NEAR(drawn[line][i].x, expected[line][i].x, 1e-3);
            EXPECT_NEAR(drawn[line][i].y, expected[line][i].y, 1e-3);
        }
    }
    EXPECT_TRUE(receiver->myDrawView->myLines().empty());
}

TEST_F(KOVAWhiteboardCmdStreamTest,
       AReceivedUndoTakesThePeersLastLineAndAClearEmptiesBothBoardsAndIsAnswered) {
    const auto side = makeSide(320);
    side->stream->onPointCollected_type({10, 10}, 1);
    receive(*side, "1:0.1,0.1;3:0.2,0.2;1:0.5,0.5;3:0.6,0.6;5:0,0;");
    // The packet before drew two lines, each opened by a type 1 point. The undo takes the second
    // and leaves one.
    receive(*side, "4:0,0;5:1,0;");
    EXPECT_EQ(side->peerDrawView->myLines().size(), 1u);
    EXPECT_EQ(side->myDrawView->myLines().size(), 1u) << "an undo never touches the own lines";

    receive(*side, "6:0,0;5:2,0;");
    EXPECT_TRUE(side->peerDrawView->myLines().empty());
    EXPECT_TRUE(side->myDrawView->myLines().empty());
    side->stream->sendCmds();
    // The own point, 10 / 320 = 0.031, was queued before the clear came in and still goes out
    // first, then the answer 7. The number is the own counter's 0, independent of the peer's 2.
    EXPECT_EQ(side->packets.back(), "1:0.031,0.031;7:0,0;5:0,0;");

    // The answer clears both boards once more and is not answered.
    side->stream->onPointCollected_type({10, 10}, 1);
    receive(*side, "1:0.1,0.1;5:3,0;");
    receive(*side, "7:0,0;5:4,0;");
    EXPECT_TRUE(side->peerDrawView->myLines().empty());
    EXPECT_TRUE(side->myDrawView->myLines().empty());
    side->stream->sendCmds();
    // No second 7 follows the point. If an answer were itself answered, two boards would go on
    // replying to each other.
    EXPECT_EQ(side->packets.back(), "1:0.031,0.031;5:1,0;");
}

TEST_F(KOVAWhiteboardCmdStreamTest, BadPiecesAndPacketsOfAnotherSessionOrServiceChangeNothing) {
    const auto side = makeSide(320);
    receive(*side, "1:0.5,0.5;2:0.6,0.6;");
    const std::vector<Line> before = side->peerDrawView->myLines();
    // Holds a clear, an answer and an undo, so a packet wrongly let through would change the
    // peer's board or leave a reply in the queue.
    const std::string clear = "6:0,0;7:0,0;4:0,0;";
    const struct {
        const char* what;
        std::string packet;
        std::string session;
        int service;
    } cases[] = {
        {"type 0", "0:0.1,0.1;", kSession, 1},       {"type 9", "9:0.1,0.1;", kSession, 1},
        {"no colon", "4,0,0;6;7 0 0;", kSession, 1}, {"not UTF-8", "\xff\xfe" + clear, kSession, 1},
        {"another session", clear, "rts-2", 1},      {"the audio service", clear, kSession, 4},
    };
    for (const auto& bad : cases) {
        receive(*side, bad.packet, bad.session, bad.service);
        EXPECT_EQ(side->peerDrawView->myLines(), before) << bad.what;
        // No timer runs in this test, so the queue is flushed by hand to bring out a reply that
        // might be waiting.
        side->stream->sendCmds();
        EXPECT_TRUE(side->packets.empty()) << bad.what << " was answered";
    }
}

TEST_F(KOVAWhiteboardCmdStreamTest, ValuesThatAreNotFiniteNumbersReadAsZero) {
    const auto actions = KOVAWhiteboardParseCmds("1:nan,0.5;2:inf,-inf;2:1e39,abc;3:0.25;", 320);
    ASSERT_EQ(actions.size(), 1u);
    // Each coordinate falls back to zero by itself: nan,0.5 keeps its y of 0.5 * 320 = 160. 1e39
    // is beyond the range of a float, and 3:0.25 has no y at all. The four pieces belong to one
    // line and so make one action.
    EXPECT_EQ(actions[0], (KOVAWhiteboardAction{Kind::AddPoints, {{0, 160}, {0, 0}, {0, 0}, {80, 0}}, true}));
}

TEST_F(KOVAWhiteboardCmdStreamTest, AValueThatOverflowsOnceScaledToTheBoardReadsAsZero) {
    // 3e38 still fits a float, but 320 times as much does not, so the check has to come after the
    // scaling as well.
    const auto actions = KOVAWhiteboardParseCmds("1:3e38,0.5;2:0.25,-3.4e38;", 320);
    ASSERT_EQ(actions.size(), 1u);
    EXPECT_EQ(actions[0], (KOVAWhiteboardAction{Kind::AddPoints, {{0, 160}, {80, 0}}, true}));
}

TEST_F(KOVAWhiteboardCmdStreamTest, ARefusedPacketIsToldOnTheWindowAndNotSentAgain) {
    const auto side = makeSide(320);
    side->refuse = true;
    side->stream->sendWhiteboardCmd(KOVAWhiteboardCmdTypeClearLines);
    side->stream->sendCmds();
    EXPECT_TRUE(driver.findAll("数据发送失败").empty()) << "told on the main loop";
    driver.settle();
    EXPECT_FALSE(driver.findAll("数据发送失败").empty());
    side->refuse = false;
    side->stream->sendCmds();
    EXPECT_TRUE(side->packets.empty());
    // The refused packet used number 0, and its commands left the queue with it. The second
    // sendCmds found nothing to send and took no number.
    EXPECT_EQ(side->stream->refPacketID(), 1u);
}

TEST_F(KOVAWhiteboardCmdStreamTest, TheTimerStartedFromAnotherThreadFlushesOnTheMainLoop) {
    const auto side = makeSide(320);
    std::thread service([&] {
        side->stream->startSendCmdsTimer();
        side->stream->sendWhiteboardCmd(KOVAWhiteboardCmdTypeCancelLine);
    });
    // Joining first makes sure that the timer's start and the queued undo are both in place before
    // the clock moves.
    service.join();
    driver.advanceClock(KOVAWhiteboardCmdStream::kSendCmdsInterval);
    ASSERT_EQ(side->packets, (std::vector<std::string>{"4:0,0;5:0,0;"}));
    // Comparing the whole list shows two things at once: a single attempt was made, and it ran on
    // the test's thread, not on the one that started the timer.
    EXPECT_EQ(side->sendingThreads, (std::vector<std::thread::id>{std::this_thread::get_id()}));
}

}  // namespace
}  // namespace parlivo
