/*
 * Drives one open chat on alice's device, by default the one with bob, and checks both ends: what
 * the screen shows and what each device has stored. RecordingSessionView supplies the
 * configuration the kit asks for and logs the hooks it calls, so a test can compare the log as a
 * whole. A chat takes its messages from the device unless the configuration holds a message
 * provider, which has to be set before the view is shown. Sending, deleting and resending finish
 * later, so the tests wait for idle before they look at the outcome.
 */
#include "platform/chatkit/ChatKitSessionView.h"

#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/im/ImClient.h"
#include "platform/im/ImConversationService.h"
#include "platform/ui/NavigationController.h"
#include "tests/support/FullDisk.h"
#include "tests/support/messaging/MessagingScreenTest.h"
#include "tests/support/messaging/ServicePosts.h"

namespace parlivo {
namespace {

using testing::kToAlice;
using testing::kToBob;

using testing::ShowsText;
using testing::ShowsTextsInOrder;

// A "more" panel of two items of which the configuration hides one, and an optional page of
// messages from elsewhere.
class PanelConfig : public ChatKitSessionConfig {
  public:
    // The tag is what identifies an item afterwards: shouldHideItem drops tag 7, and a tap on the
    // other is logged as "item 0".
    std::vector<ChatKitMediaItem> mediaItems() override {
        return {
            ChatKitMediaItem::item_normalImage_selectedImage_title(0, "picture", "picture_pressed", "相册"),
            ChatKitMediaItem::item_normalImage_selectedImage_title(7, "snap", "snap_pressed", "阅后即焚")};
    }
    bool shouldHideItem(const ChatKitMediaItem& item) override { return item.tag == 7; }
    // Null unless a test sets it, and the chat then opens with the messages stored on the device.
    std::shared_ptr<ChatKitMessageProvider> messageDataProvider() override { return provider; }
    // Tied to the provider, so a test that sets one gets a chat without an input bar as well.
    bool disableInputView() override { return provider != nullptr; }

    std::shared_ptr<ChatKitMessageProvider> provider;
};

class PageProvider : public ChatKitMessageProvider {
  public:
    // Answers before it returns, with whatever page holds at that moment, so a test must fill page
    // before the pull that should receive it. The same page is given again until it is replaced.
    void pullDown_handler(const std::shared_ptr<ImMessage>& firstMessage, Handler handler) override {
        asked.push_back(firstMessage);
        handler(std::nullopt, page);
    }
    std::vector<std::shared_ptr<ImMessage>> page;
    std::vector<std::shared_ptr<ImMessage>> asked;
};

// Writes down every hook the kit calls.
class RecordingSessionView : public ChatKitSessionView {
  public:
    using ChatKitSessionView::ChatKitSessionView;
    // The configuration exists as soon as the view does, which lets a test change it between
    // construction and show.
    std::shared_ptr<ChatKitSessionConfig> sessionConfig() override { return config; }
    void onTextChanged(const std::string& text) override { calls.push_back("text " + text); }
    bool onTapMediaItem(const ChatKitMediaItem& item) override {
        calls.push_back("item " + std::to_string(item.tag));
        return true;
    }
    bool onTapCell(const ChatKitEvent& event) override {
        // Logs the event name with the message text, so a test sees both what was tapped and in
        // which message.
        calls.push_back("cell " + event.eventName + " " + event.messageModel->message->text);
        return true;
    }
    bool onTapAvatar(const std::string& userId) override {
        calls.push_back("avatar " + userId);
        return true;
    }
    void messageDataIsReady() override { calls.push_back("ready"); }

    std::shared_ptr<PanelConfig> config = std::make_shared<PanelConfig>();
    std::vector<std::string> calls;
};

class ChatKitSessionViewTest : public testing::MessagingScreenTest {
  protected:
    // Makes a new view on each call, so opening a second time stands for leaving the chat and
    // coming back. A test that needs a provider builds the view itself, because here it is shown
    // before the caller gets it.
    std::shared_ptr<RecordingSessionView> open(const ImSession& session = kToBob) {
        auto screen = std::make_shared<RecordingSessionView>(session);
        show(ui::NavigationController::withRootViewController(screen));
        return screen;
    }
    // Takes the texts from the models, so messages scrolled out of sight count too.
    std::vector<std::string> shownTexts(const ChatKitSessionView& screen) const {
        std::vector<std::string> texts;
        for (const auto& model : screen.messageModels()) {
            texts.push_back(model->message->text);
        }
        return texts;
    }
};

TEST_F(ChatKitSessionViewTest, TypedTextGoesToThePeerAndTheReplyComesBackReadAlready) {
    sendFrom(*phone, textMessage("早上好"), kToAlice);
    const auto screen = open();
    EXPECT_EQ(screen->calls, (std::vector<std::string>{"ready"}));
    EXPECT_EQ(shownTexts(*screen), (std::vector<std::string>{"早上好"}));
    EXPECT_EQ(device->conversationService()->allUnreadCount(), 0) << "opening the chat reads it";

    driver.typeInto("说点什么…", "你好");
    driver.tap("发送");
    testing::waitForIdle();
    driver.typeInto("说点什么…", "   ");
    driver.tap("发送");  // white space only: nothing sent
    testing::waitForIdle();
    EXPECT_EQ(shownTexts(*screen), (std::vector<std::string>{"早上好", "你好"}));
    EXPECT_EQ(screen->messageModels().back()->message->deliveryState, kImMessageDeliveryStateDelivered);
    // Bob's phone files the same conversation under alice, hence the other session here. Two
    // messages, his own and the reply, prove that the blank text never left.
    const auto atBob = phone->conversationService()->messagesInSession(kToAlice, nullptr, 10);
    ASSERT_EQ(atBob.size(), 2u);
    EXPECT_EQ(atBob.back()->text, "你好");

    sendFrom(*phone, textMessage("在的"), kToAlice);
    auto carol = ImClient::create(kImClientTypeComputer);
    ASSERT_TRUE(signIn(*carol, "carol"));
    // Belongs to another conversation, so it must neither appear in the open chat nor be marked
    // read, whereas bob's reply is read on arrival.
    sendFrom(*carol, textMessage("别处的消息"), kToAlice);
    EXPECT_EQ(shownTexts(*screen), (std::vector<std::string>{"早上好", "你好", "在的"}));
    EXPECT_THAT(driver.snapshot(), ShowsTextsInOrder({"早上好", "你好", "在的"}));
    EXPECT_EQ(device->conversationService()->allUnreadCount(), 1) << "only carol's stays unread";
}

// A message this device cannot store is not sent: it shows failed with its resend mark, in
// the chat opened again too (the one deleted there stays gone), and goes, kept this time, once
// the disk has room again and the mark is tapped.
TEST_F(ChatKitSessionViewTest, AMessageThatCannotBeStoredFailsWithItsResendMark) {
    sendFrom(*phone, textMessage("在吗"), kToAlice);
    auto screen = open();
    {
        // The disk is full for just this block; the guard's end gives the room back, which the
        // resend below depends on.
        const testing::FullDisk full;
        for (const char* text : {"你好", "删掉的"}) {
            driver.typeInto("说点什么…", text);
            driver.tap("发送");
            testing::waitForIdle();
        }
    }
    ASSERT_EQ(shownTexts(*screen), (std::vector<std::string>{"在吗", "你好", "删掉的"}));
    EXPECT_EQ(screen->messageModels().back()->message->deliveryState, kImMessageDeliveryStateFailed);
    EXPECT_TRUE(driver.existsId("resend"));
    // The one message is bob's own 在吗, so neither failed text reached him.
    EXPECT_EQ(phone->conversationService()->messagesInSession(kToAlice, nullptr, 10).size(), 1u);
    // Row 2 is the second failed text, after 在吗 in row 0 and 你好 in row 1.
    driver.longPress(
        std::dynamic_pointer_cast<ChatKitMessageCell>(screen->tableView()->cellForRowAtIndexPath({0, 2}))
            ->bubbleView());
    driver.tap("删除");
    testing::waitForIdle();

    screen = open();  // the chat left and opened again
    ASSERT_EQ(shownTexts(*screen), (std::vector<std::string>{"在吗", "你好"}));
    EXPECT_EQ(screen->messageModels().back()->message->deliveryState, kImMessageDeliveryStateFailed);
    driver.tapId("resend");
    testing::waitForIdle();
    EXPECT_EQ(screen->messageModels().back()->message->deliveryState, kImMessageDeliveryStateDelivered);
    EXPECT_FALSE(driver.existsId("resend"));
    const auto atBob = phone->conversationService()->messagesInSession(kToAlice, nullptr, 10);
    // Two and not three: the resend delivers the text once.
    ASSERT_EQ(atBob.size(), 2u);
    EXPECT_EQ(atBob.back()->text, "你好");
    // The device's store now has the text as well, with its delivered state, which it could not
    // take while the disk was full.
    const auto kept = device->conversationService()->messagesInSession(kToBob, nullptr, 10);
    ASSERT_EQ(kept.size(), 2u);
    EXPECT_EQ(kept.back()->deliveryState, kImMessageDeliveryStateDelivered);
}

TEST_F(ChatKitSessionViewTest, APullAtTheTopBringsTheEarlierPage) {
    for (int i = 1; i <= 25; ++i) {
        // A second between sends gives each message its own time and so a fixed order.
        clock().advance(1);
        sendFrom(*phone, textMessage("消息" + std::to_string(i)), kToAlice);
    }
    const auto screen = open();
    // The first page holds the newest 20 of 25, which makes the sixth message its first.
    ASSERT_EQ(screen->messageModels().size(), 20u);
    EXPECT_EQ(screen->messageModels().front()->message->text, "消息6");

    driver.scrollTo("消息6");  // up from the newest, to the top of the list
    driver.swipe(screen->tableView(), ui::SwipeGestureRecognizer::Down);
    ASSERT_EQ(screen->messageModels().size(), 25u);
    EXPECT_EQ(screen->messageModels().front()->message->text, "消息1");
    // The five earlier messages go in front, so 消息6 moves from index 0 to index 5 and nothing is
    // repeated.
    EXPECT_EQ(screen->messageModels()[5]->message->text, "消息6");
    driver.swipe(screen->tableView(), ui::SwipeGestureRecognizer::Down);  // nothing earlier
    EXPECT_EQ(screen->messageModels().size(), 25u);
}

// More messages than the screen holds: the chat opens (from this device or a provider's page)
// with the newest at the bottom of the list, below the input bar's top.
TEST_F(ChatKitSessionViewTest, AChatOpensAtItsNewestMessageWhereverItsPageComesFrom) {
    const auto texts = numbered("消息", 12);
    sendTextsFrom(*phone, texts, kToAlice);
    for (const bool fromProvider : {false, true}) {
        SCOPED_TRACE(fromProvider ? "provider" : "this device");
        auto screen = std::make_shared<RecordingSessionView>(kToBob);
        if (fromProvider) {
            auto provider = std::make_shared<PageProvider>();
            // The page is the same twelve messages the device holds, so one set of expectations
            // fits both rounds.
            provider->page = device->conversationService()->messagesInSession(kToBob, nullptr, 20);
            screen->config->provider = provider;
        }
        show(ui::NavigationController::withRootViewController(screen));
        ASSERT_EQ(screen->messageModels().size(), 12u);
        EXPECT_TRUE(driver.exists("消息 12"));
        // The match is on the whole text; otherwise 消息 12, which is on screen, would count as a
        // hit.
        EXPECT_FALSE(driver.exists("消息 1")) << "the oldest lies above the screen";
        const auto table = screen->tableView();
        // The offset plus the visible height is the lower edge of what is seen; it must meet the
        // end of the content, give or take half a unit.
        EXPECT_NEAR(table->contentOffset().y + table->bounds().size.height, table->contentSize().height, 0.5);
    }
}

TEST_F(ChatKitSessionViewTest, TapsOnContentAndAvatarAndTypingReachTheHooks) {
    sendFrom(*phone, textMessage("看这里"), kToAlice);
    const auto screen = open();
    // Drops the "ready" logged on opening, leaving just what the gestures below cause.
    screen->calls.clear();

    driver.tap("看这里");
    const auto cell =
        std::dynamic_pointer_cast<ChatKitMessageCell>(screen->tableView()->cellForRowAtIndexPath({0, 0}));
    ASSERT_NE(cell, nullptr);
    driver.tap(cell->headImageView());
    driver.typeInto("说点什么…", "嗨");
    driver.longPress(cell->bubbleView());
    // Closing the menu without a choice leaves messageForMenu set, as checked below, and the long
    // press itself adds nothing to the log.
    PopupMenu::dismissMenu();

    EXPECT_EQ(screen->calls,
              (std::vector<std::string>{"cell ChatKitEventNameTapContent 看这里", "avatar bob", "text 嗨"}));
    ASSERT_NE(screen->messageForMenu(), nullptr);
    EXPECT_EQ(screen->messageForMenu()->text, "看这里");
}

TEST_F(ChatKitSessionViewTest, TheMenusDeleteTakesTheMessageOffThisDeviceOnly) {
    sendFrom(*phone, textMessage("第一条"), kToAlice);
    sendFrom(*phone, textMessage("第二条"), kToAlice);
    const auto screen = open();
    const auto cell =
        std::dynamic_pointer_cast<ChatKitMessageCell>(screen->tableView()->cellForRowAtIndexPath({0, 0}));
    ASSERT_NE(cell, nullptr);

    driver.longPress(cell->bubbleView());
    driver.tap("删除");
    testing::waitForIdle();
    EXPECT_EQ(shownTexts(*screen), (std::vector<std::string>{"第二条"}));
    // Unlike a dismissed menu, a delete clears the menu's message, so the view does not go on
    // offering one that is gone.
    EXPECT_EQ(screen->messageForMenu(), nullptr);
    EXPECT_FALSE(driver.exists("第一条"));
    EXPECT_EQ(device->conversationService()->messagesInSession(kToBob, nullptr, 10).size(), 1u);
    // Bob still has both, so the delete was not passed on to the peer.
    EXPECT_EQ(phone->conversationService()->messagesInSession(kToAlice, nullptr, 10).size(), 2u);
}

TEST_F(ChatKitSessionViewTest, TheMorePanelOffersTheItemsTheConfigurationKeeps) {
    const auto screen = open();
    // The panel stays closed until the button is tapped, so its items are not on screen yet.
    EXPECT_FALSE(driver.exists("相册"));
    driver.tapId("more");
    EXPECT_THAT(driver.snapshot(), ShowsText("相册"));
    EXPECT_FALSE(driver.exists("阅后即焚"));
    driver.tap("相册");
    EXPECT_EQ(screen->calls, (std::vector<std::string>{"ready", "item 0"}));
    EXPECT_FALSE(driver.exists("相册")) << "the panel closes on a pick";
}

TEST_F(ChatKitSessionViewTest, AMessageProviderGivesTheFirstPageAndTheInputBarCanBeOff) {
    auto provider = std::make_shared<PageProvider>();
    provider->page = {textMessage("云端一"), textMessage("云端二")};
    // Stored on the device but absent from the provider's page, so it shows that the provider
    // replaces the local messages and does not add to them.
    sendFrom(*phone, textMessage("本机的"), kToAlice);
    auto screen = std::make_shared<RecordingSessionView>(kToBob);
    screen->config->provider = provider;
    show(ui::NavigationController::withRootViewController(screen));

    ASSERT_EQ(provider->asked.size(), 1u);
    EXPECT_EQ(provider->asked[0], nullptr) << "the first page is asked for with no message";
    EXPECT_EQ(shownTexts(*screen), (std::vector<std::string>{"云端一", "云端二"}));
    EXPECT_EQ(screen->sessionInputView(), nullptr);
    EXPECT_FALSE(driver.exists("发送"));

    // Replaced before the pull, since the provider answers at once. The new page goes in front of
    // the two shown texts, and the request carries the first of those.
    provider->page = {textMessage("云端零")};
    driver.swipe(screen->tableView(), ui::SwipeGestureRecognizer::Down);
    ASSERT_EQ(provider->asked.size(), 2u);
    EXPECT_EQ(provider->asked[1]->text, "云端一") << "the next page ends where the shown list begins";
    EXPECT_EQ(shownTexts(*screen), (std::vector<std::string>{"云端零", "云端一", "云端二"}));
}

TEST_F(ChatKitSessionViewTest, TipsShowAsALineInTheProvidersWords) {
    auto tip = textMessage("白板");
    tip->messageObject = std::make_shared<ImTipObject>();
    // The tip's own text is the key the wording is looked up by. This provider belongs to the base
    // fixture and is not the message provider of PanelConfig.
    provider->tips["白板"] = "白板演示已结束";
    testing::postFromService("bob", tip, kToAlice);
    open();
    EXPECT_THAT(driver.snapshot(), ShowsText("白板演示已结束"));
    // The raw key must not show beside or in place of the wording.
    EXPECT_FALSE(driver.exists("白板"));
}

}  // namespace
}  // namespace parlivo
