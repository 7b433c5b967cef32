#include "platform/widgets/RemoteImage.h"

#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "fixtures/FixtureServer.h"
#include "fixtures/TinyMedia.h"
#include "platform/core/MainLoop.h"
#include "tests/support/SandboxTest.h"

namespace parlivo::testing {
namespace {

Reply png(std::uint32_t side) {
    const Data bytes = tinyPng(side, side, 200, 10, 10);
    Reply reply = Reply::text(std::string(bytes.begin(), bytes.end()), "image/png");
    return reply;
}

class RemoteImageTest : public SandboxTest {
  protected:
    void TearDown() override {
        gate.open();
        MainLoop::main().runUntil([] { return RemoteImage::pending() == 0; }, 20);
        server.stop();
        SandboxTest::TearDown();
    }
    static bool settled() {
        return MainLoop::main().runUntil([] { return RemoteImage::pending() == 0; }, 20);
    }
    static double sideOf(const ui::ImageView& view) { return view.image() ? view.image()->size().width : 0; }

    FixtureServer server;
    ReplyGate gate;
};

TEST_F(RemoteImageTest, ThePictureArrivesOffTheMainThreadAndALateOneForAnEarlierItemIsDropped) {
    server.on("GET", "/old.png", gate.hold(png(2)));
    server.on("GET", "/new.png", png(3));
    const auto view = ui::ImageView::create({0, 0, 40, 60});
    RemoteImage::setImage(view, server.url("/old.png"));
    RemoteImage::setImage(view, server.url("/new.png"));  // the cell was reused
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
    gone.reset();

    const auto view = ui::ImageView::create();
    RemoteImage::setImage(view, server.url("/missing.png"));
    RemoteImage::setImage(ui::ImageView::create(), "cover.png");
    RemoteImage::setImage(nullptr, server.url("/missing.png"));
    gate.open();
    ASSERT_TRUE(settled());
    EXPECT_EQ(view->image(), nullptr);
    EXPECT_EQ(server.requestsTo("/missing.png").size(), 1u);
}

TEST_F(RemoteImageTest, APlaceholderShowsAtOnceAndStaysWhenTheFetchFails) {
    server.on("GET", "/face.png", png(5));
    server.on("GET", "/missing.png", Reply::withStatus(404));
    const auto loaded = ui::ImageView::create();
    const auto failed = ui::ImageView::create();
    RemoteImage::setImage(loaded, server.url("/face.png"), "default_user_img");
    RemoteImage::setImage(failed, server.url("/missing.png"), "default_user_img");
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
    RemoteImage::setBackgroundImage(button, ui::ControlStateHighlighted, server.url("/pressed.png"));
    EXPECT_EQ(button->backgroundImageForState(ui::ControlStateNormal)->name(), "nextbtn_normal");
    ASSERT_TRUE(settled());
    EXPECT_EQ(button->backgroundImageForState(ui::ControlStateNormal)->size().width, 4);
    EXPECT_EQ(button->backgroundImageForState(ui::ControlStateHighlighted)->size().width, 6);
}

}  // namespace
}  // namespace parlivo::testing
