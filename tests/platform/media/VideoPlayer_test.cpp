// The video player: its playback state, and the notifications that tell of it after the call.
#include "platform/media/VideoPlayer.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/core/MainLoop.h"
#include "platform/core/Value.h"
#include "tests/support/NotificationSpy.h"
#include "tests/support/SandboxTest.h"

namespace parlivo {
namespace {

class VideoPlayerTest : public testing::SandboxTest {};

TEST_F(VideoPlayerTest, EachChangeOfStateIsToldOnTheNextTurnWithThePlayerAsSender) {
    // Both spies exist before the player does, so no notification can be posted before they are
    // there to count it.
    testing::NotificationSpy changes(kVideoPlayerPlaybackStateDidChangeNotification);
    testing::NotificationSpy finishes(kVideoPlayerPlaybackDidFinishNotification);
    const auto player = VideoPlayer::playerWithURL("file:///films/a.mp4");
    EXPECT_EQ(player->playbackState(), VideoPlaybackState::Stopped);

    struct Step {
        const char* name;
        // A plain function pointer is enough, because the lambdas in the table capture nothing.
        void (*act)(VideoPlayer&);
        VideoPlaybackState state;
        int changesTold;  // in all, once the turn has run
    };
    // The steps share one player, and each starts from the state the step above left, so their
    // order matters. The count is a running total: a step that changes nothing, such as a second
    // play(), repeats the number above it. An interruption takes effect on a playing film but not
    // on a paused one.
    const std::vector<Step> steps{
        {"play", [](VideoPlayer& p) { p.play(); }, VideoPlaybackState::Playing, 1},
        {"play again", [](VideoPlayer& p) { p.play(); }, VideoPlaybackState::Playing, 1},
        {"interrupt", [](VideoPlayer& p) { p.interrupt(); }, VideoPlaybackState::Interrupted, 2},
        {"pause", [](VideoPlayer& p) { p.pause(); }, VideoPlaybackState::Paused, 3},
        {"interrupt a paused film", [](VideoPlayer& p) { p.interrupt(); }, VideoPlaybackState::Paused, 3},
        {"stop", [](VideoPlayer& p) { p.stop(); }, VideoPlaybackState::Stopped, 4},
        {"pause a stopped film", [](VideoPlayer& p) { p.pause(); }, VideoPlaybackState::Stopped, 4},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.name);
        const int before = changes.count();
        step.act(*player);
        EXPECT_EQ(player->playbackState(), step.state);
        EXPECT_EQ(changes.count(), before) << "told only after the call";
        // Running the loop after each step keeps a late notification from being counted against
        // the next one.
        MainLoop::main().runPending();
        EXPECT_EQ(changes.count(), step.changesTold);
    }
    for (const auto& post : changes.posts()) {
        EXPECT_EQ(post.sender, player.get());
    }
    // stop() changes the state but does not count as a finish.
    EXPECT_EQ(finishes.count(), 0);
}

TEST_F(VideoPlayerTest, TheEndAndAFailureFinishPlaybackWithTheirReason) {
    testing::NotificationSpy finishes(kVideoPlayerPlaybackDidFinishNotification);
    const auto player = VideoPlayer::playerWithURL("file:///films/a.mp4");

    player->play();
    player->playToEnd();
    EXPECT_EQ(player->playbackState(), VideoPlaybackState::Stopped);
    // The first finish left the player stopped, so it is started again. The loop has not run yet,
    // so both finishes are waiting and must arrive in the order they happened.
    player->play();
    player->failPlayback("无法解码");
    EXPECT_EQ(player->playbackState(), VideoPlaybackState::Stopped);
    MainLoop::main().runPending();

    const auto posts = finishes.posts();
    ASSERT_EQ(posts.size(), 2u);
    // The whole map is compared, so a film that simply ended must carry no error key.
    EXPECT_EQ(posts[0].userInfo, (Value{{kVideoPlayerFinishReasonKey, VideoFinishReasonPlaybackEnded}}));
    EXPECT_EQ(posts[1].userInfo, (Value{{kVideoPlayerFinishReasonKey, VideoFinishReasonPlaybackError},
                                        {kVideoPlayerErrorKey, "无法解码"}}));
    EXPECT_EQ(posts[1].sender, player.get());
}

TEST_F(VideoPlayerTest, APlayerThatHasGoneTellsNothing) {
    testing::NotificationSpy changes(kVideoPlayerPlaybackStateDidChangeNotification);
    // Nothing keeps the returned handle, so the player is released at the end of this statement
    // while its notification is still waiting. The next turn must drop that notification and not
    // use a player that is gone.
    VideoPlayer::playerWithURL("file:///films/a.mp4")->play();
    MainLoop::main().runPending();
    EXPECT_EQ(changes.count(), 0);
}

}  // namespace
}  // namespace parlivo
