/*
 * Pictures are fetched from a local server into image views and buttons, and the tests check which
 * picture ends up shown and what the caller is told. Results arrive through the main loop, so a
 * test starts its requests and then runs the loop until a picture is there or no request is
 * pending. The gate holds chosen replies back, which fixes the order of arrival: an older request
 * can be made to finish after a newer one, or after its view has gone.
 */
#include "platform/widgets/RemoteImage.h"

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "fixtures/FixtureServer.h"
#include "fixtures/TinyMedia.h"
#include "platform/core/MainLoop.h"
#include "tests/support/SandboxTest.h"

namespace parlivo::testing {
namespace {

// A square picture. Tests give different sides to different addresses, so the width alone tells
// which one was shown.
Reply png(std::uint32_t side) {
    const Data bytes = tinyPng(side, side, 200, 10, 10);
    Reply reply = Reply::text(std::string(bytes.begin(), bytes.end()), "image/png");
    return reply;
}

class RemoteImageTest : public SandboxTest {
  protected:
    // The order matters: a reply still held would keep its request pending, so the gate opens
    // first, then the requests drain, and the server stops when they no longer need it.
    void TearDown() override {
        gate.open();
        MainLoop::main().runUntil([] { return RemoteImage::pending() == 0; }, 20);
        server.stop();
        SandboxTest::TearDown();
    }
    // Runs the main loop until no request is pending; false means the limit passed first. A reply
    // held by the gate counts as pending, so open the gate before calling this.
    static bool settled() {
        return MainLoop::main().runUntil([] { return RemoteImage::pending() == 0; }, 20);
    }
    // A view without a picture gives 0, which no served picture has as its width.
    static double sideOf(const ui::ImageView& view) { return view.image() ? view.image()->size().width : 0; }

    FixtureServer server;
    ReplyGate gate;
};

TEST_F(RemoteImageTest, ThePictureArrivesOffTheMainThreadAndALateOneForAnEarlierItemIsDropped) {
    // Held back so that the older request is sure to answer last; unheld, the two could arrive in
    // either order.
    server.on("GET", "/old.png", gate.hold(png(2)));
    server.on("GET", "/new.png", png(3));
    const auto view = ui::ImageView::create({0, 0, 40, 60});
    RemoteImage::setImage(view, server.url("/old.png"));
    RemoteImage::setImage(view, server.url("/new.png"));  // the cell was reused
    // settled() would not do here: the held request is still pending, so the wait is for the
    // picture itself.
    ASSERT_TRUE(MainLoop::main().runUntil([&] { return view->image() != nullptr; }, 20));
    EXPECT_EQ(sideOf(*view), 3);

    gate.open();
    ASSERT_TRUE(settled());
    EXPECT_EQ(sideOf(*view), 3);
}

TEST_F(RemoteImageTest, NothingChangesForAGoneViewAFailureOrAnAddressThatIsNotHttp) {
    server.on("GET", "/slow.png", gate.hold(png(2)));
    server.on("GET", "/missing.png", Reply::withStatus(404));
    auto gone = ui::ImageView::create();
    RemoteImage::setImage(gone, server.url("/slow.png"));
    // The view goes while its reply is held, so the picture arrives with nowhere to be shown.
    gone.reset();

    const auto view = ui::ImageView::create();
    RemoteImage::setImage(view, server.url("/missing.png"));
    RemoteImage::setImage(ui::ImageView::create(), "cover.png");
    RemoteImage::setImage(nullptr, server.url("/missing.png"));
    gate.open();
    ASSERT_TRUE(settled());
    EXPECT_EQ(view->image(), nullptr);
    // Two calls named this address, one of them with a null view. A single request shows that the
    // null view's call fetched nothing.
    EXPECT_EQ(server.requestsTo("/missing.png").size(), 1u);
}

TEST_F(RemoteImageTest, APlaceholderShowsAtOnceAndStaysWhenTheFetchFails) {
    server.on("GET", "/face.png", png(5));
    server.on("GET", "/missing.png", Reply::withStatus(404));
    const auto loaded = ui::ImageView::create();
    const auto failed = ui::ImageView::create();
    RemoteImage::setImage(loaded, server.url("/face.png"), "default_user_img");
    RemoteImage::setImage(failed, server.url("/missing.png"), "default_user_img");
    // The main loop has not run since the calls, so what is shown here was set within setImage
    // itself.
    ASSERT_TRUE(loaded->image());
    EXPECT_EQ(loaded->image()->name(), "default_user_img");
    ASSERT_TRUE(settled());
    EXPECT_EQ(sideOf(*loaded), 5);
    ASSERT_TRUE(failed->image());
    EXPECT_EQ(failed->image()->name(), "default_user_img");
}

TEST_F(RemoteImageTest, AButtonsBackgroundIsLoadedForItsStateAndTheStatesDoNotOvertakeEachOther) {
    server.on("GET", "/normal.png", png(4));
    server.on("GET", "/pressed.png", png(6));
    const auto button = ui::Button::create();
    RemoteImage::setBackgroundImage(button, ui::ControlStateNormal, server.url("/normal.png"),
                                    "nextbtn_normal");
    // A second request for the same button, under another state. Unlike a second one for an image
    // view, it must not displace the first: both pictures have to arrive.
    RemoteImage::setBackgroundImage(button, ui::ControlStateHighlighted, server.url("/pressed.png"));
    EXPECT_EQ(button->backgroundImageForState(ui::ControlStateNormal)->name(), "nextbtn_normal");
    ASSERT_TRUE(settled());
    EXPECT_EQ(button->backgroundImageForState(ui::ControlStateNormal)->size().width, 4);
    EXPECT_EQ(button->backgroundImageForState(ui::ControlStateHighlighted)->size().width, 6);
}

// What a caller of setImageWithProgress heard, and on which thread.
struct Heard {
    // Pairs of bytes received and bytes expected, in the order they were reported.
    std::vector<std::pair<std::int64_t, std::int64_t>> progress;
    std::vector<ui::ImagePtr> completions;
    // Once set it stays set, so a single call on another thread shows however many follow on the
    // main one.
    bool offMainThread = false;

    // The callbacks keep a pointer to this object, so it must stay in place until the request has
    // finished or been dropped.
    RemoteImage::Progress onProgress() {
        return [this](std::int64_t received, std::int64_t expected) {
            offMainThread |= !MainLoop::main().isMainThread();
            progress.emplace_back(received, expected);
        };
    }
    RemoteImage::Completed onCompleted() {
        return [this](const ui::ImagePtr& image) {
            offMainThread |= !MainLoop::main().isMainThread();
            completions.push_back(image);
        };
    }
};

TEST_F(RemoteImageTest, TheCallerHearsTheBytesThenThePictureOnTheMainThread) {
    const Data bytes = tinyPng(40, 40, 1, 2, 3);
    server.on("GET", "/face.png", Reply::text(std::string(bytes.begin(), bytes.end()), "image/png"));
    const auto view = ui::ImageView::create();
    Heard heard;
    RemoteImage::setImageWithProgress(view, server.url("/face.png"), "", heard.onProgress(),
                                      heard.onCompleted());
    ASSERT_TRUE(settled());
    EXPECT_FALSE(heard.offMainThread);
    ASSERT_FALSE(heard.progress.empty());
    const auto total = static_cast<std::int64_t>(bytes.size());
    // The last report has received equal to expected, both the full size of the file served.
    EXPECT_EQ(heard.progress.back(), (std::pair<std::int64_t, std::int64_t>{total, total}));
    ASSERT_EQ(heard.completions.size(), 1u);
    EXPECT_EQ(heard.completions[0], view->image());
    EXPECT_EQ(sideOf(*view), 40);
}

// A failure is heard, later and never inside the call; a view that is gone or was asked for
// another picture since hears nothing more of the old request.
TEST_F(RemoteImageTest, AFailureIsHeardAsNoPictureAndAGoneOrReusedViewHearsNothing) {
    server.on("GET", "/missing.png", Reply::withStatus(404));
    server.on("GET", "/slow.png", gate.hold(png(2)));
    server.on("GET", "/new.png", png(3));
    // A picture whose every byte is read, however many follow the image's own.
    Reply huge = png(2);
    // One byte over the limit, behind a picture that is otherwise whole, so its size is what gets
    // it refused.
    huge.body.resize(RemoteImage::kMaxBytes + 1);
    server.on("GET", "/huge.png", huge);
    // This server has a good picture to give, so an empty result for the redirect means that it
    // was not followed; the check that no request came here confirms it.
    FixtureServer otherPort;
    otherPort.on("GET", "/new.png", png(3));
    server.on("GET", "/moved.png", Reply::redirect(otherPort.url("/new.png")));
    struct Case {
        const char* name;
        std::string url;
    };
    for (const auto& c :
         {Case{"refused", server.url("/missing.png")}, Case{"a local file", "file:///etc/hosts"},
          Case{"another scheme", "ftp://127.0.0.1:1/a.png"}, Case{"no address", ""},
          Case{"larger than a picture may be", server.url("/huge.png")},
          Case{"redirected to another port", server.url("/moved.png")}}) {
        SCOPED_TRACE(c.name);
        const auto view = ui::ImageView::create();
        Heard heard;
        RemoteImage::setImageWithProgress(view, c.url, "", heard.onProgress(), heard.onCompleted());
        // Checked before the main loop runs again: even an address refused without a fetch must
        // not call back from inside the call.
        EXPECT_TRUE(heard.completions.empty());
        ASSERT_TRUE(settled());
        ASSERT_EQ(heard.completions.size(), 1u);
        EXPECT_EQ(heard.completions[0], nullptr);
        EXPECT_EQ(view->image(), nullptr);
    }
    EXPECT_TRUE(otherPort.requests().empty());
    otherPort.stop();

    auto gone = ui::ImageView::create();
    const auto reused = ui::ImageView::create();
    Heard goneHeard;
    Heard oldHeard;
    Heard newHeard;
    RemoteImage::setImageWithProgress(gone, server.url("/slow.png"), "", goneHeard.onProgress(),
                                      goneHeard.onCompleted());
    // Same address as for the view about to go: one held reply serves both cases, a view gone and
    // a view asked for another picture.
    RemoteImage::setImageWithProgress(reused, server.url("/slow.png"), "", oldHeard.onProgress(),
                                      oldHeard.onCompleted());
    RemoteImage::setImageWithProgress(reused, server.url("/new.png"), "", newHeard.onProgress(),
                                      newHeard.onCompleted());
    gone.reset();
    // Waits for the newer picture alone, since the two held requests are still pending. The old
    // reply is then released and must leave the width at 3.
    ASSERT_TRUE(MainLoop::main().runUntil([&] { return !newHeard.completions.empty(); }, 20));
    gate.open();
    ASSERT_TRUE(settled());
    EXPECT_TRUE(goneHeard.progress.empty());
    EXPECT_TRUE(goneHeard.completions.empty());
    EXPECT_TRUE(oldHeard.completions.empty());
    EXPECT_EQ(sideOf(*reused), 3);
}

}  // namespace
}  // namespace parlivo::testing
