/*
 * Checks a chatroom's info page: how often it fetches the room, what the host card and the
 * announcement show, and which events redraw the card. The fixture seeds a local room hosted by
 * bob; showPage has alice enter it and hands the entered room to the page. Tests then move the
 * clock, cover and uncover the page or announce a change, and read the labels back. The room must
 * be seeded before showPage, since entering reads it.
 */
#include "messaging/rooms/KOVALiveInfoViewController.h"

#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "messaging/rooms/views/KOVALiveBroadcastView.h"
#include "messaging/rooms/views/KOVALiveMasterInfoView.h"
#include "platform/chatkit/ChatKit.h"
#include "platform/chatkit/ChatKitImageCache.h"
#include "platform/chatkit/ChatKitTable.h"
#include "platform/im/ImChatroomService.h"
#include "platform/im/ImLocalService.h"
#include "platform/im/ImUserService.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/TextView.h"
#include "tests/support/messaging/MessagingScreenTest.h"

namespace parlivo {
namespace {

// bob's room "room" (12,344 online, 12,345 with alice), which alice on the device has entered; its page is
// shown as the first screen of a navigation stack.
class KOVALiveInfoViewControllerTest : public testing::MessagingScreenTest {
  protected:
    void SetUp() override {
        MessagingScreenTest::SetUp();
        putRoom("");
    }

    // A test may call this again to change the announcement or the host's picture, but before
    // showPage, which builds the page from the room as entered.
    static void putRoom(const std::string& announcement, const std::string& hostAvatar = "") {
        ImChatroomMember host{"room", "bob", "bob nick", hostAvatar, 1};
        ImLocalService::shared()->chatrooms().putRoom({"room", "Room", "bob", announcement, {}, 12344},
                                                      {host});
    }
    std::shared_ptr<KOVALiveInfoViewController> showPage() {
        std::optional<ImChatroom> entered;
        device->chatroomService()->enterChatroom(
            {"room", {}, {}},
            [&](const std::optional<ImError>& error, const ImChatroom& room, const ImChatroomMember&) {
                if (!error) {
                    entered = room;
                }
            });
        testing::waitForIdle();
        EXPECT_TRUE(entered);
        // If entering failed, the check above records it and value_or still supplies an empty
        // room, so the test goes on without throwing on an empty optional.
        const auto page = KOVALiveInfoViewController::initWithChatroom(entered.value_or(ImChatroom{}));
        stack = showInNavigation(page);
        // This second wait lets the page's own fetch finish, so tests can read the host's record
        // straight after showPage.
        testing::waitForIdle();
        return page;
    }
    // The page hidden under another screen and shown again.
    void showAgain() {
        stack->pushViewController_animated(std::make_shared<ui::ViewController>(), false);
        testing::waitForIdle();
        stack->popViewControllerAnimated(false);
        testing::waitForIdle();
    }
    std::size_t fetches() const {
        std::size_t count = 0;
        // The log covers the client's calls since the test began, so tests compare running totals:
        // 1 after the first showing, 2 after a second fetch.
        for (const auto& call : device->chatroomService()->callLog().calls()) {
            count += call.find("fetchChatroomInfo") != std::string::npos ? 1 : 0;
        }
        return count;
    }

    std::shared_ptr<BaseNavigationController> stack;
};

TEST_F(KOVALiveInfoViewControllerTest, TheRoomIsFetchedAtMostOnceAMinute) {
    showPage();
    ASSERT_EQ(fetches(), 1u);

    // At 59 seconds showing the page again must not fetch; two seconds more make 61, past the
    // minute, and the next showing does.
    driver.advanceClock(59);
    showAgain();
    EXPECT_EQ(fetches(), 1u);

    driver.advanceClock(2);  // 61 s after the fetch
    showAgain();
    EXPECT_EQ(fetches(), 2u);
}

TEST_F(KOVALiveInfoViewControllerTest, TheHostCardShowsTheHostsRoomNameAndTheWholeOnlineCount) {
    const auto page = showPage();

    ASSERT_TRUE(page->master());
    EXPECT_EQ(page->masterInfoView()->nameLabel()->text(), "主播 :  bob nick");
    // The seeded 12,344 plus alice's own entry give 12345, written out in full and not shortened.
    EXPECT_EQ(page->masterInfoView()->countLabel()->text(), "12345");
}

TEST_F(KOVALiveInfoViewControllerTest, AnEmptyAnnouncementReadsNoneAndAnyOtherIsShownAsItStands) {
    const struct {
        const char* announcement;
        const char* shown;
    } cases[] = {{"", "暂无公告"}, {" ", " "}, {"今晚八点开讲", "今晚八点开讲"}};
    // The single space tells an empty text from a blank one: only the empty string is replaced by
    // the placeholder.
    for (const auto& each : cases) {
        SCOPED_TRACE(each.announcement);
        putRoom(each.announcement);
        const auto page = showPage();
        EXPECT_EQ(page->liveBroadcastView()->contentTextView()->text(), each.shown);
    }
}

TEST_F(KOVALiveInfoViewControllerTest, TheKitsMemberNotificationRefreshesTheCardOnlyWithTheHostsRecord) {
    const auto page = showPage();
    const auto& name = page->masterInfoView()->nameLabel();

    // A notification without bob's record leaves the card alone.
    ChatKit::notifyChatroomMembersChanged({{"room", "carol", "carol renamed", "", 0}});
    EXPECT_EQ(name->text(), "主播 :  bob nick");

    // Here bob stands second in the list, so the page has to search all records for the host and
    // not just look at the first.
    ChatKit::notifyChatroomMembersChanged(
        {{"room", "carol", "carol again", "", 0}, {"room", "bob", "主播小白", "", 1}});
    EXPECT_EQ(name->text(), "主播 :  主播小白");
    ASSERT_TRUE(page->master());
    EXPECT_EQ(page->master()->roomNickname, "主播小白");
}

// bob's new picture reaches the kit's cache under his address; the card draws it when a
// profile change is heard, here bob renaming himself on his phone.
TEST_F(KOVALiveInfoViewControllerTest, AChangedProfileDrawsTheHostCardAgain) {
    ASSERT_TRUE(declareContacts());
    const auto address = files.url("/live-info/bob.png");  // not served: only the cache has it
    putRoom("", address);
    const auto page = showPage();
    const auto& avatar = page->masterInfoView()->avatarImageView();
    ASSERT_TRUE(page->master());
    const auto picture = ui::Image::imageWithSize({55, 55}, "bob's new picture");
    ChatKitImageCache::shared().storeInCache(picture, address);
    // Putting the picture into the cache does not redraw the card by itself; this makes sure the
    // later match comes from the profile change.
    ASSERT_NE(avatar->image(), picture);

    bool renamed = false;
    phone->userService()->updateMyUserInfo({{ImUserInfoFieldNick, Value("小白")}},
                                           [&](const auto& error) { renamed = !error; });
    testing::waitForIdle();
    ASSERT_TRUE(renamed);
    EXPECT_EQ(avatar->image(), picture);
    // The profile's new nickname "小白" does not reach the card, which keeps showing the host's name
    // in this room.
    EXPECT_EQ(page->masterInfoView()->nameLabel()->text(), "主播 :  bob nick");
}

}  // namespace
}  // namespace parlivo
