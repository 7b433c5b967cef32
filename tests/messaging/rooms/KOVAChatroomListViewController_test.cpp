/*
 * Runs the chat room list against two sources that must agree: a directory server that says which
 * rooms exist, and the messaging service where a room is actually entered. listRooms fills both,
 * and showList then opens the screen and waits for the first load, so a test calls them in that
 * order. The tests then check the layout, the online counts, a failed refresh and entering a room.
 * Entering is followed from the tap through the service call to the live screen, including a
 * failure and a second tap made too early.
 */
#include "messaging/rooms/KOVAChatroomListViewController.h"

#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "messaging/config/KOVADemoConfig.h"
#include "messaging/managers/KOVAChatroomManager.h"
#include "messaging/managers/KOVAServiceManager.h"
#include "messaging/rooms/KOVAChatroomCover.h"
#include "messaging/rooms/KOVALiveViewController.h"
#include "messaging/rooms/views/KOVAChatroomListCell.h"
#include "messaging/rooms/views/KOVAChatroomListCellInfoView.h"
#include "platform/core/Settings.h"
#include "platform/core/Value.h"
#include "platform/im/ImChatroom.h"
#include "platform/im/ImChatroomService.h"
#include "platform/im/ImLocalService.h"
#include "platform/ui/CollectionView.h"
#include "platform/ui/Image.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/InterfaceRotation.h"
#include "platform/ui/Label.h"
#include "platform/widgets/ActivityHud.h"
#include "platform/widgets/PullDownRefresh.h"
#include "tests/support/messaging/MessagingScreenTest.h"

namespace parlivo {
namespace {

// Declared to the local service and registered by the client in SetUp; both sides have to use the
// same key.
constexpr const char* kSampleKey = "sample-key";
// Must equal the "/api" base set in SetUp plus the path the screen requests, or the fixture
// server's answer is not the one it gets.
constexpr const char* kListPath = "/api/chatroom/homeList";

// The count defaults to 0, so tests that don't care about it give just an id and a name.
struct ListedRoom {
    std::string roomId;
    std::string name;
    std::int64_t onlineUserCount = 0;
};

// alice (on the device, the messaging client on a sample key) opens the room list, which the
// directory server on the fixture server answers; the listed rooms are bob's on the service.
class KOVAChatroomListViewControllerTest : public testing::MessagingScreenTest {
  protected:
    void SetUp() override {
        MessagingScreenTest::SetUp();
        // The address is set before any screen opens, because the list is loaded from it.
        Settings::shared().set(kMessagingApiUrlSetting, server.url("/api"));
        ImLocalService::shared()->setDemoAppKeys({kSampleKey});
        ImClient::instance()->registerApp(kSampleKey, "ENTERPRISE");
        KOVAServiceManager::sharedManager()->start();
    }
    // Stops the manager started in SetUp while the base fixture is still in place, undoing the
    // steps in reverse order.
    void TearDown() override {
        KOVAServiceManager::sharedManager()->destory();
        MessagingScreenTest::TearDown();
    }

    // The directory server lists the rooms; each is also a room of bob's on the service.
    void listRooms(const std::vector<ListedRoom>& rooms) {
        Value list = Value::array();
        for (const auto& room : rooms) {
            // The directory sends the online count as a string, while the service is seeded with
            // the same count as a number.
            list.push_back({{"status", 1},
                            {"roomid", room.roomId},
                            {"name", room.name},
                            {"creator", "bob"},
                            {"onlineusercount", std::to_string(room.onlineUserCount)}});
            seedChatroom(room.roomId, "bob", {}, room.onlineUserCount);
        }
        server.on("GET", kListPath, testing::Reply::json({{"res", "200"}, {"msg", {{"list", list}}}}));
    }
    std::shared_ptr<KOVAChatroomListViewController> showList() {
        const auto screen = std::make_shared<KOVAChatroomListViewController>();
        stack = showInNavigation(screen);
        testing::waitForIdle();
        return screen;
    }
    std::vector<std::shared_ptr<KOVAChatroomListCell>> tiles() const {
        return driver.findAllByKind<KOVAChatroomListCell>();
    }
    // The tile of the room of that name, scrolled into view.
    std::shared_ptr<KOVAChatroomListCell> tileOf(const std::string& name) {
        // Scrolling comes first because tiles() finds what the grid currently holds, which need
        // not include a tile far down the list.
        driver.scrollTo(name);
        for (const auto& tile : tiles()) {
            if (tile->infoView()->titleLabel()->text() == name) {
                return tile;
            }
        }
        // Null when no tile carries the name.
        return nullptr;
    }
    // A running total since the test began, read from the log of alice's device; failed attempts
    // count too.
    std::size_t enterCalls() const {
        std::size_t count = 0;
        for (const auto& call : device->chatroomService()->callLog().calls()) {
            count += call.find("enterChatroom") != std::string::npos ? 1 : 0;
        }
        return count;
    }

    // Set by showList and used to find which screen is on top after a tap.
    std::shared_ptr<BaseNavigationController> stack;
};

TEST_F(KOVAChatroomListViewControllerTest, FiveRoomsFillThreeRowsOfTwoTilesSizedToTheScreen) {
    listRooms({{"r1", "一"}, {"r2", "二"}, {"r3", "三"}, {"r4", "四"}, {"r5", "五"}});
    const auto screen = showList();

    EXPECT_EQ(screen->title(), "直播间");
    auto& grid = *screen->collectionView();
    // Each section is one row of two tiles, so five rooms need three sections and the last holds
    // one. Index path {2, 0} is then room 2 * 2 + 0 = 4 counted from zero, which is "r5".
    ASSERT_EQ(screen->numberOfSectionsInCollectionView(grid), 3);
    EXPECT_EQ(screen->collectionView_numberOfItemsInSection(grid, 2), 1);
    EXPECT_EQ(screen->chatroomAtIndexPath({2, 0}).roomId, "r5");
    EXPECT_THAT(driver.snapshot(), testing::ShowsTextsInOrder({"一", "二", "三", "四", "五"}));
    const auto all = tiles();
    // Without this the loop below would pass on an empty grid.
    ASSERT_FALSE(all.empty());
    for (const auto& tile : all) {
        // The height is three quarters of the width: 145 * 0.75 = 108.75.
        EXPECT_DOUBLE_EQ(tile->bounds().size.width, 145);
        EXPECT_DOUBLE_EQ(tile->bounds().size.height, 108.75);
    }
    EXPECT_FALSE(screen->refreshControl()->isRefreshing());
}

TEST_F(KOVAChatroomListViewControllerTest, TheTilesAreDrawnAgainWhenTheDeviceTurns) {
    listRooms({{"r1", "一"}, {"r2", "二"}});
    showList();
    // A tile still drawn as before the turn.
    tileOf("一")->infoView()->titleLabel()->setText("stale");

    EXPECT_TRUE(driver.rotateDevice(ui::InterfaceOrientationLandscapeLeft));

    EXPECT_TRUE(driver.exists("一"));
    EXPECT_FALSE(driver.exists("stale"));
}

TEST_F(KOVAChatroomListViewControllerTest, OnlineCountsAboveTenThousandShowInTensOfThousands) {
    const struct {
        std::int64_t count;
        const char* shown;
    } cases[] = {{0, "0"}, {10000, "10000"}, {10001, "1.0万"}, {12345, "1.2万"}, {99999, "10.0万"}};
    std::vector<ListedRoom> rooms;
    for (const auto& each : cases) {
        rooms.push_back(
            {"c" + std::to_string(each.count), "count " + std::to_string(each.count), each.count});
    }
    listRooms(rooms);
    showList();

    for (const auto& each : cases) {
        SCOPED_TRACE(each.count);
        const auto tile = tileOf("count " + std::to_string(each.count));
        ASSERT_NE(tile, nullptr);
        EXPECT_EQ(tile->infoView()->countLabel()->text(), each.shown);
    }
}

TEST_F(KOVAChatroomListViewControllerTest, AFailedRefreshToastsItsCodeAndKeepsTheTiles) {
    listRooms({{"r1", "一"}, {"r2", "二"}});
    const auto screen = showList();
    // Changed after the first load has succeeded, so the pull fails with two rooms already on
    // screen.
    server.on("GET", kListPath, testing::Reply::withStatus(500, "{}"));

    pullDown(screen->collectionView());
    testing::waitForIdle();

    EXPECT_TRUE(driver.exists("请求失败 code:500"));
    EXPECT_EQ(screen->data().size(), 2u);
    EXPECT_THAT(driver.snapshot(), testing::ShowsTextsInOrder({"一", "二"}));
    // The refresh indicator has to stop after a failure as well as after a success.
    EXPECT_FALSE(screen->refreshControl()->isRefreshing());
}

TEST_F(KOVAChatroomListViewControllerTest, EnteringCachesTheOwnRecordAndPushesTheLiveRoomWithTheSameCover) {
    listRooms({{"r1", "一"}, {"r2", "二"}});
    const auto screen = showList();
    const auto tile = tileOf("二");
    ASSERT_NE(tile, nullptr);
    // Worked out from the room id, so the tile and the live screen can both be compared with the
    // same image name.
    const std::string cover = KOVAChatroomCover::imageName("r2");
    EXPECT_EQ(tile->coverImageView()->image()->name(), cover);

    driver.tap(tile);
    testing::waitForIdle();

    EXPECT_EQ(enterCalls(), 1u);
    EXPECT_FALSE(ActivityHud::isVisible());
    EXPECT_FALSE(screen->enteringChatroom());
    const auto live = topScreen<KOVALiveViewController>(stack);
    ASSERT_NE(live, nullptr);
    EXPECT_EQ(live->chatroom().roomId, "r2");
    // The record is cached under the room's id; after a failed enter, as in the next test, the
    // same lookup gives null.
    const auto me = KOVAChatroomManager::sharedInstance()->myInfo("r2");
    ASSERT_NE(me, nullptr);
    EXPECT_EQ(me->userId, "alice");
    EXPECT_EQ(live->liveImageView()->image()->name(), cover);
}

TEST_F(KOVAChatroomListViewControllerTest, AFailedEnterToastsItsCodeStaysAndTakesTheNextTap) {
    listRooms({{"r1", "一"}});
    // The directory still lists the room while the service no longer has it, so the tile appears
    // but entering it fails.
    ImLocalService::shared()->chatrooms().removeRoom("r1");
    const auto screen = showList();

    driver.tap(tileOf("一"));
    testing::waitForIdle();

    EXPECT_TRUE(driver.exists("进入失败 code:13002"));
    EXPECT_EQ(topScreen(stack), screen);
    EXPECT_FALSE(screen->enteringChatroom());
    EXPECT_EQ(KOVAChatroomManager::sharedInstance()->myInfo("r1"), nullptr);

    // A second call in the log proves that the failure released the entering state; if it had
    // stayed set, this tap would be ignored.
    driver.tap(tileOf("一"));
    testing::waitForIdle();
    EXPECT_EQ(enterCalls(), 2u);
}

// The driver settles after each tap, by when the enter has completed; a second tap within the
// same turn is what a user's quick second touch amounts to.
TEST_F(KOVAChatroomListViewControllerTest, ATapWhileEnteringIsIgnored) {
    listRooms({{"r1", "一"}, {"r2", "二"}});
    const auto screen = showList();
    auto& grid = *screen->collectionView();

    // Calls the selection handler directly instead of tapping, so the enter is still under way on
    // the next line. Item 1 of section 0 is "r2".
    screen->collectionView_didSelectItemAtIndexPath(grid, {0, 1});
    EXPECT_TRUE(screen->enteringChatroom());
    EXPECT_TRUE(ActivityHud::isVisible());
    // Picks "r1" while "r2" is being entered. Being ignored means no second enter call, and the
    // live screen that opens belongs to the first choice.
    screen->collectionView_didSelectItemAtIndexPath(grid, {0, 0});
    testing::waitForIdle();

    EXPECT_EQ(enterCalls(), 1u);
    const auto live = topScreen<KOVALiveViewController>(stack);
    ASSERT_NE(live, nullptr);
    EXPECT_EQ(live->chatroom().roomId, "r2");
}

}  // namespace
}  // namespace parlivo
