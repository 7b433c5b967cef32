/*
 * Plays a live room's chat between two clients of one local service: bob on the phone sends, and
 * alice on the device has the chat page open. The room is seeded and entered by both before a test
 * opens the page, since messages then arrive as models that the tests read together with their
 * cells. What bob sends before the page opens is not shown until a pull fetches it. A sender's
 * role travels in the message's remote extension under "type", and the tests check both the
 * reading and the stamping of it.
 */
#include "messaging/rooms/chat/KOVAChatroomViewController.h"

#include <any>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "messaging/custom/KOVAJanKenPonAttachment.h"
#include "messaging/managers/KOVAChatroomManager.h"
#include "messaging/managers/KOVAServiceManager.h"
#include "messaging/rooms/chat/KOVAChatroomCellLayoutConfig.h"
#include "platform/chatkit/ChatKitChartletCatalog.h"
#include "platform/chatkit/ChatKitEmoticonPanel.h"
#include "platform/chatkit/ChatKitEvent.h"
#include "platform/chatkit/ChatKitMessageCell.h"
#include "platform/core/FileIo.h"
#include "platform/core/Value.h"
#include "platform/im/ImChatService.h"
#include "platform/im/ImChatroomService.h"
#include "platform/im/ImCustomObject.h"
#include "platform/ui/GraphicsContext.h"
#include "platform/ui/Image.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/TextField.h"
#include "tests/platform/im/ImRecorders.h"
#include "tests/support/messaging/MessagingScreenTest.h"

namespace parlivo {
namespace {

const ImSession kChatroomPageRoom = ImSession::make("room", ImSessionType::Chatroom);

// The chat page, noting the taps its rows report.
class ChatroomPageTapRecorder : public KOVAChatroomViewController {
  public:
    using KOVAChatroomViewController::KOVAChatroomViewController;
    // Does not call the base class, so a tap is only recorded and the page's own handling of it
    // stays out of the test.
    bool onTapCell(const ChatKitEvent& event) override {
        events.push_back(event);
        return true;
    }
    std::vector<ChatKitEvent> events;
};

// bob's room "room" with alice (a fixed member) and carol; bob on the phone and alice on the
// device have entered it; alice's chat page is pushed over a first screen.
class KOVAChatroomViewControllerTest : public testing::MessagingScreenTest {
  protected:
    // The base fixture comes first because it provides the clients, and the services are started
    // before either client enters the room.
    void SetUp() override {
        MessagingScreenTest::SetUp();
        seedChatroom("room", "bob", {{"alice", 0}, {"carol", 0}});
        KOVAServiceManager::sharedManager()->start();
        enter(*phone);
        enter(*device);
    }
    // Undoes the setup in reverse: the page and its stack are released while the services and
    // clients are still there, and the base fixture goes last.
    void TearDown() override {
        screen.reset();
        stack.reset();
        KOVAServiceManager::sharedManager()->destory();
        MessagingScreenTest::TearDown();
    }

    static void enter(ImClient& client) {
        bool entered = false;
        client.chatroomService()->enterChatroom({"room", {}, {}},
                                                [&](const std::optional<ImError>& error, const ImChatroom&,
                                                    const ImChatroomMember&) { entered = !error; });
        // The reply fills a local through a reference, so it has to have arrived before the check
        // and before this function returns.
        testing::waitForIdle();
        ASSERT_TRUE(entered);
    }
    // A test may hand in its own page, such as the tap recorder; with none given, the usual page
    // for the seeded room is made. It is pushed over an empty first screen and not made the root.
    void open(std::shared_ptr<KOVAChatroomViewController> page = nullptr) {
        screen = page ? page
                      : KOVAChatroomViewController::initWithChatroom({"room", "Room room", "bob", "", "", 2});
        stack = showInNavigation(std::make_shared<ui::ViewController>());
        stack->pushViewController_animated(screen, false);
        testing::waitForIdle();
    }
    // bob's text from the phone, with the given remote extension.
    void bobSays(const std::string& text, const Value& remoteExt = Value::object()) {
        auto message = textMessage(text);
        // Has to be set before sending, because the receiving page takes the badge and the name's
        // margin from it.
        message->remoteExt = remoteExt;
        sendFrom(*phone, message, kChatroomPageRoom);
    }
    // Gives null when the row has no cell of this kind, so callers assert on it before use.
    std::shared_ptr<ChatKitMessageCell> cellAt(int row) const {
        return std::dynamic_pointer_cast<ChatKitMessageCell>(
            screen->tableView()->cellForRowAtIndexPath({0, row}));
    }
    std::vector<std::string> shownTexts() const {
        std::vector<std::string> texts;
        for (const auto& model : screen->messageModels()) {
            texts.push_back(model->message->text);
        }
        return texts;
    }
    // Counts over the whole call log of the device's client, so the result is a running total and
    // not the fetches since the last pull.
    std::size_t historyFetches() const {
        std::size_t count = 0;
        for (const auto& call : device->chatroomService()->callLog().calls()) {
            count += call.find("fetchMessageHistory") != std::string::npos ? 1 : 0;
        }
        return count;
    }
    void pullListDown(double distance) {
        driver.drag(screen->tableView(), {0, distance});
        testing::waitForIdle();
    }
    // Goes through the text field and the send button, so the message takes the page's own sending
    // path, where the role is stamped on it.
    void say(const std::string& text) {
        driver.typeInto(driver.findByKind<ui::TextField>(), text);
        driver.tap("发送");
        testing::waitForIdle();
    }

    std::shared_ptr<KOVAChatroomViewController> screen;
    std::shared_ptr<ui::NavigationController> stack;
};

// Only types 1 and 2 carry a badge. It sits at 15 and pushes the name to 50, while in the other
// rows, including one without any type, the name itself starts at 15.
TEST_F(KOVAChatroomViewControllerTest, TheSendersRoleBadgesTheRowAndSetsTheNamesMargin) {
    open();
    const struct {
        const char* text;
        Value remoteExt;
        const char* badge;  // empty: none
        double nameMargin;
    } cases[] = {
        {"creator", Value{{"type", 1}}, "chatroom_role_master", 50},
        {"manager", Value{{"type", 2}}, "chatroom_role_manager", 50},
        {"member", Value{{"type", 0}}, "", 15},
        {"muted", Value{{"type", -1}}, "", 15},
        {"guest", Value{{"type", -2}}, "", 15},
        {"none", Value::object(), "", 15},
    };
    for (const auto& each : cases) {
        bobSays(each.text, each.remoteExt);
    }
    // One model for each message makes row n the row of case n, which the loop below relies on.
    ASSERT_EQ(screen->messageModels().size(), std::size(cases));
    for (int row = 0; row < static_cast<int>(std::size(cases)); ++row) {
        const auto& each = cases[row];
        SCOPED_TRACE(each.text);
        const auto cell = cellAt(row);
        ASSERT_NE(cell, nullptr);
        cell->layoutIfNeeded();
        EXPECT_TRUE(cell->headImageView()->isHidden());
        EXPECT_FALSE(cell->nameLabel()->isHidden());
        EXPECT_EQ(cell->bubbleView()->frame().origin.x, 0);
        EXPECT_EQ(cell->nameLabel()->frame().origin.x, each.nameMargin);
        std::vector<std::string> badges;
        // A row without a badge has no custom views, so the loop adds nothing and the empty list
        // is what the comparison below expects.
        for (const auto& view : cell->model()->customViews) {
            const auto badge = std::dynamic_pointer_cast<ui::ImageView>(view);
            ASSERT_NE(badge, nullptr);
            EXPECT_EQ(badge->frame().origin, (ui::Point{15, 0}));
            EXPECT_EQ(badge->superview(), cell->contentView());
            badges.push_back(badge->image()->name());
        }
        EXPECT_EQ(badges, std::string(each.badge).empty() ? std::vector<std::string>{}
                                                          : std::vector<std::string>{each.badge});
    }
}

TEST_F(KOVAChatroomViewControllerTest, ATapOnALinkInATextRowReportsTheLinkWithTheRow) {
    const auto page =
        std::make_shared<ChatroomPageTapRecorder>(ImChatroom{"room", "Room room", "bob", "", "", 2});
    open(page);
    bobSays("看 https://ab.cd/x 吧");
    // The tap is aimed at the first label found, so exactly one may carry this text.
    const auto labels = driver.findAll("看 https://ab.cd/x 吧");
    ASSERT_EQ(labels.size(), 1U);

    // The point has to lie past the leading "看 " and inside the link: 60 points from the label's
    // left edge, at half its height.
    driver.tapAt(labels[0], {60, labels[0]->bounds().height() / 2});
    ASSERT_EQ(page->events.size(), 1U);
    EXPECT_EQ(page->events[0].eventName, ChatKitLinkTapEvent);
    // The pointer form of any_cast gives null for another type instead of throwing, so the
    // assertion can report it. The data has to be a std::string exactly.
    const auto* link = std::any_cast<std::string>(&page->events[0].data);
    ASSERT_NE(link, nullptr);
    EXPECT_EQ(*link, "https://ab.cd/x");
    // Compares the model pointers, so the event has to carry the very model of the row and not an
    // equal copy.
    EXPECT_EQ(page->events[0].messageModel, screen->messageModels()[0]);
}

// The row is measured with the pictures it shows: one line, nothing cut.
TEST_F(KOVAChatroomViewControllerTest, EmoticonCodesInATextRowAreDrawnAsTheirPictures) {
    open();
    bobSays("好 [微笑][握手] [没有]");
    // U+FFFC is the character that stands for an embedded object in text, here one for each
    // picture. "[没有]" matches no picture and stays as typed.
    const auto labels = driver.findAll("好 \uFFFC\uFFFC [没有]");
    ASSERT_EQ(labels.size(), 1U);
    const auto label = std::dynamic_pointer_cast<ui::Label>(labels[0]);
    ASSERT_NE(label, nullptr);

    EXPECT_EQ(label->displayedLines(), std::vector<std::string>{"好 \uFFFC\uFFFC [没有]"});
    EXPECT_FALSE(label->isTruncated());
    // The drawing is read only after the label has been displayed, since that is when its
    // operations are produced.
    label->displayIfNeeded();
    std::vector<std::string> pictures;
    for (const auto& operation : label->drawing()) {
        if (operation.kind == ui::DrawOperation::Kind::Image) {
            pictures.push_back(operation.image->name());
            // A picture as high as the line lets the row keep the height of plain text.
            EXPECT_EQ(operation.rect.size.height, label->font().lineHeight());
        }
    }
    EXPECT_EQ(pictures, (std::vector<std::string>{"emoji_00", "emoji_12"}));
}

TEST_F(KOVAChatroomViewControllerTest, ARoomNoticeKeepsTheKitsLayout) {
    open();
    // Starts at a value other than the expected 0, so a reply that never comes fails the check as
    // well.
    int code = -1;
    phone->chatroomService()->updateMemberMute(
        {"room", "carol", true}, [&](const std::optional<ImError>& error) { code = testing::codeOf(error); });
    testing::waitForIdle();
    ASSERT_EQ(code, 0);
    ASSERT_EQ(screen->messageModels().size(), 1u);

    const auto& model = *screen->messageModels().front();
    EXPECT_EQ(model.contentClassName, "ChatKitNotificationContentView");
    EXPECT_FALSE(model.shouldShowNickName);
    // The notice keeps the kit's default margin, not the 15 or 50 that the page sets for chat
    // rows.
    EXPECT_EQ(model.nickNameMargin, ChatKitCellLayoutConfig::kDefaultNickNameMargin);
    EXPECT_TRUE(model.customViews.empty());
}

TEST_F(KOVAChatroomViewControllerTest, OwnTextIsStampedWithTheCachedRoleAndShownLeftWithoutBubble) {
    // The case without a record has to come first, because a cached role stays for the messages
    // after it. Without a record the stamp is 0; otherwise it is the cached type, negative ones
    // included.
    const struct {
        const char* text;
        std::optional<int> cachedType;  // none: no record kept
        int stamped;
    } cases[] = {{"no record", std::nullopt, 0}, {"as manager", 2, 2}, {"as guest", -2, -2}};
    // Listens on bob's side, so the stamp is checked on the message as it arrived and not on
    // alice's own copy.
    auto bobChat = std::make_shared<testing::ChatRecorder>();
    phone->chatService()->addObserver(bobChat);
    open();
    for (const auto& each : cases) {
        SCOPED_TRACE(each.text);
        if (each.cachedType) {
            KOVAChatroomManager::sharedInstance()->cacheMyInfo_roomId(
                std::make_shared<ImChatroomMember>(
                    ImChatroomMember{"room", "alice", "", "", *each.cachedType}),
                "room");
        }
        say(each.text);
        ASSERT_FALSE(bobChat->received.empty());
        EXPECT_EQ(bobChat->received.back()->text, each.text);
        // The whole extension is compared, so it may hold nothing besides the type.
        EXPECT_EQ(bobChat->received.back()->remoteExt, (Value{{"type", each.stamped}}));

        // The message just sent is the newest, and the newest is the last row.
        const int row = static_cast<int>(screen->messageModels().size()) - 1;
        const auto cell = cellAt(row);
        ASSERT_NE(cell, nullptr);
        cell->layoutIfNeeded();
        EXPECT_TRUE(cell->model()->message->isOutgoingMsg());
        EXPECT_EQ(cell->bubbleView()->frame().origin.x, 0);
        EXPECT_EQ(cell->bubbleView()->bubbleImageView()->image(), nullptr);
        EXPECT_TRUE(cell->headImageView()->isHidden());
    }
}

TEST_F(KOVAChatroomViewControllerTest, APullOf44PointsLoadsTenOlderMessagesOldestFirst) {
    // Sent before the page opens, so the messages exist only as history, and the empty list after
    // opening shows that history is not loaded unasked.
    sendTextsFrom(*phone, numbered("m", 12), kChatroomPageRoom);
    open();
    EXPECT_TRUE(screen->messageModels().empty());  // nothing fetched on opening
    // Starting at offset 0 makes the length of the drag the length of the pull, which the step
    // from 43 to 44 depends on.
    ASSERT_EQ(screen->tableView()->contentOffset().y, 0);

    pullListDown(43);
    EXPECT_EQ(historyFetches(), 0u);

    pullListDown(44);
    EXPECT_EQ(historyFetches(), 1u);
    const auto page = numbered("m", 12);
    // Ten of the twelve messages come, the newest ones, so the first two are left out.
    EXPECT_EQ(shownTexts(), std::vector<std::string>(page.begin() + 2, page.end()));
    EXPECT_FALSE(screen->isRefreshing());  // back at the top

    // The next page starts at the oldest message shown.
    pullListDown(44);
    EXPECT_EQ(historyFetches(), 2u);
    // The second page adds the two left over above the ten, without repeating the message where
    // the pages meet.
    EXPECT_EQ(shownTexts(), page);
}

TEST_F(KOVAChatroomViewControllerTest, TheInputBarOffersTextEmoticonsAndTheGameOnly) {
    // A sticker catalog the kit would offer.
    const auto bundle = home() + "/kit";
    std::filesystem::create_directories(bundle + "/Emoticon/Chartlet/ajmd/content");
    fileio::writeFileAtomically(bundle + "/Emoticon/Chartlet/ajmd/content/001@2x.png", "png", 0644);
    // Has to be set before the page opens. With a catalog on disk, the empty panel below shows
    // that the page leaves stickers out, and not that there were none to offer.
    ChatKitChartletCatalog::setBundlePathForTesting(bundle);
    open();
    EXPECT_FALSE(driver.exists("语音"));
    driver.tap("表情");
    const auto panel = driver.findByKind<ChatKitEmoticonPanel>();
    EXPECT_TRUE(panel->catalogs().empty());
    EXPECT_FALSE(driver.exists("ajmd"));
    EXPECT_FALSE(panel->isHidden());

    // The game stands behind the "more" button, and the kit's album entry is missing there.
    driver.tapId("more");
    EXPECT_TRUE(driver.exists("石头剪刀布"));
    EXPECT_FALSE(driver.exists("相册"));
}

TEST_F(KOVAChatroomViewControllerTest, TheGameSendsOnlyHandsOneToThree) {
    open();
    std::set<std::int64_t> hands;
    // The "more" button is tapped anew in each round before the game can be chosen, and each send
    // settles before the next. The count of 40 models below then shows that every round sent one
    // message.
    for (int round = 0; round < 40; ++round) {
        driver.tapId("more");
        driver.tap("石头剪刀布");
        testing::waitForIdle();
    }
    for (const auto& model : screen->messageModels()) {
        const auto custom = std::dynamic_pointer_cast<ImCustomObject>(model->message->messageObject);
        ASSERT_NE(custom, nullptr);
        const auto hand = std::dynamic_pointer_cast<KOVAJanKenPonAttachment>(custom->attachment);
        ASSERT_NE(hand, nullptr);
        // A set keeps each different hand once, so the comparison below catches both a hand
        // outside 1 to 3 and one that never came.
        hands.insert(hand->value);
        // No role is cached for alice in this test, so the game's messages are stamped 0, just as
        // a text without a record is.
        EXPECT_EQ(model->message->remoteExt, (Value{{"type", 0}}));
    }
    EXPECT_EQ(screen->messageModels().size(), 40u);
    // 40 draws miss one of three hands with a chance of about 3 in 10 million.
    EXPECT_EQ(hands, (std::set<std::int64_t>{1, 2, 3}));
}

}  // namespace
}  // namespace parlivo
