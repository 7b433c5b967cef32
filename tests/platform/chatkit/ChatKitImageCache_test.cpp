/*
 * Checks that an avatar view takes a picture from the shared cache without fetching it, and that a
 * slower reply for an earlier address cannot replace it. A local server answers the addresses, and
 * a gate holds one reply back until the test lets it arrive.
 */
#include "platform/chatkit/ChatKitImageCache.h"

#include <cstdint>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "fixtures/FixtureServer.h"
#include "fixtures/TinyMedia.h"
#include "platform/chatkit/ChatKitTable.h"
#include "platform/core/MainLoop.h"
#include "platform/widgets/RemoteImage.h"
#include "tests/support/SandboxTest.h"

namespace parlivo::testing {
namespace {

// The side length marks which picture arrived: a width of 3 can come from /other.png alone.
Reply png(std::uint32_t side) {
    const Data bytes = tinyPng(side, side, 200, 10, 10);
    return Reply::text(std::string(bytes.begin(), bytes.end()), "image/png");
}

class ChatKitImageCacheTest : public SandboxTest {
  protected:
    // The gate opens first, because a held reply would keep its fetch pending and the wait would
    // run to its limit. The server stops after the wait, so that it can still answer.
    void TearDown() override {
        gate.open();
        MainLoop::main().runUntil([] { return RemoteImage::pending() == 0; }, 20);
        server.stop();
        SandboxTest::TearDown();
    }
    static bool settled() {
        return MainLoop::main().runUntil([] { return RemoteImage::pending() == 0; }, 20);
    }

    FixtureServer server;
    ReplyGate gate;
};

// An avatar just uploaded shows at once from the cache, and the picture of the address it
// replaced, arriving late, does not cover it.
TEST_F(ChatKitImageCacheTest, AnAvatarViewShowsTheCachedPictureAtOnceAndKeepsIt) {
    server.on("GET", "/old.png", gate.hold(png(2)));
    server.on("GET", "/other.png", png(3));
    const auto uploaded = ui::Image::imageWithData(tinyPng(5, 5, 1, 2, 3));
    const auto newUrl = server.url("/new.png");  // never served: the cache answers
    ChatKitImageCache::shared().storeInCache(uploaded, newUrl);
    // Storing null must leave no cached picture, so this address still has to be fetched below.
    ChatKitImageCache::shared().storeInCache(nullptr, server.url("/other.png"));

    const auto avatar = ui::make<ChatKitAvatarView>(ui::Rect{0, 0, 40, 40});
    avatar->setAvatarUrl_placeholder(server.url("/old.png"), "");
    avatar->setAvatarUrl_placeholder(newUrl, "");
    EXPECT_EQ(avatar->image(), uploaded);
    gate.open();
    ASSERT_TRUE(settled());
    EXPECT_EQ(avatar->image(), uploaded);

    avatar->setAvatarUrl_placeholder(server.url("/other.png"), "");
    ASSERT_TRUE(settled());
    ASSERT_TRUE(avatar->image());
    EXPECT_EQ(avatar->image()->size().width, 3) << "an address without a cached picture is fetched";
}

}  // namespace
}  // namespace parlivo::testing
