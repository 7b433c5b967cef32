#include <algorithm>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/chatkit/ChatKitSessionView.h"
#include "platform/im/ImClient.h"
#include "platform/im/ImMessageReceipt.h"
#include "platform/im/ImNotificationObject.h"
#include "platform/ui/NavigationController.h"
#include "tests/support/messaging/MessagingScreenTest.h"
#include "tests/support/messaging/ServicePosts.h"

namespace parlivo {
namespace {

using testing::kToAlice;
using testing::kToBob;
using testing::ShowsText;

// Handles receipts (or not), and asks none for the message types it names.
class ReceiptConfig : public ChatKitSessionConfig {
  public:
    bool shouldHandleReceipt() override { return handles; }
    bool shouldHandleReceiptForMessage(const ImMessage& message) override {
        return !unreceipted.contains(message.messageType());
    }

    bool handles = true;
    std::set<int> unreceipted{kImMessageTypeNotification, kImMessageTypeTip};
};

class ReceiptSessionView : public ChatKitSessionView {
  public:
    ReceiptSessionView(ImSession session, std::shared_ptr<ReceiptConfig> config)
        : ChatKitSessionView(std::move(session)), config_(std::move(config)) {}
    std::shared_ptr<ChatKitSessionConfig> sessionConfig() override { return config_; }

  private:
    std::shared_ptr<ReceiptConfig> config_;
};

class ChatKitReceiptsTest : public testing::MessagingScreenTest {
  protected:
    std::shared_ptr<ReceiptSessionView> open(const ImSession& session = kToBob) {
        auto screen = std::make_shared<ReceiptSessionView>(session, config);
        show(ui::NavigationController::withRootViewController(screen));
        return screen;
    }

    // Sends and moves the clock on, so that every message has a time of its own.
    std::shared_ptr<ImMessage> send(ImClient& from, std::shared_ptr<ImMessage> message, const ImSession& to) {
        sendFrom(from, message, to);
        clock().advance(10);
        return message;
    }

    // The same for what only the service posts, as `from`'s.
    std::shared_ptr<ImMessage> post(const std::string& from, std::shared_ptr<ImMessage> message,
                                    const ImSession& to) {
        testing::postFromService(from, message, to);
        clock().advance(10);
        return message;
    }

    static std::shared_ptr<ImMessage> tipMessage(const std::string& text) {
        auto message = textMessage(text);
        message->messageObject = std::make_shared<ImTipObject>();
        return message;
    }

    // Which of bob's messages to alice the service told him she has read, by text.
    std::vector<std::string> readAtBob() const {
        std::vector<std::string> read;
        for (const auto& message : phone->conversationService()->messagesInSession(kToAlice, nullptr, 50)) {
            if (message->isOutgoingMsg() && message->isRemoteRead) {
                read.push_back(message->text);
            }
        }
        return read;
    }

    int receiptsSentByAlice() const {
        const auto calls = device->chatService()->callLog().calls();
        return static_cast<int>(std::count_if(calls.begin(), calls.end(), [](const auto& call) {
            return call.find("sendMessageReceipt") != std::string::npos;
        }));
    }

    // The texts of the rows whose "已读" shows.
    static std::vector<std::string> readLabelled(const ChatKitSessionView& screen) {
        std::vector<std::string> labelled;
        const int rows = static_cast<int>(screen.messageModels().size());
        for (int row = 0; row < rows; ++row) {
            const auto cell = std::dynamic_pointer_cast<ChatKitMessageCell>(
                screen.tableView()->cellForRowAtIndexPath({0, row}));
            if (cell && !cell->readLabel()->isHidden()) {
                labelled.push_back(cell->model()->message->text);
            }
        }
        return labelled;
    }

    // Bob's phone receipts alice's message with this text.
    void bobReads(const std::string& text) {
        for (const auto& message : phone->conversationService()->messagesInSession(kToAlice, nullptr, 50)) {
            if (message->text == text) {
                phone->chatService()->sendMessageReceipt(ImMessageReceipt(*message), nullptr);
            }
        }
        testing::waitForIdle();
    }

    std::shared_ptr<ReceiptConfig> config = std::make_shared<ReceiptConfig>();
};

TEST_F(ChatKitReceiptsTest, TheScreenReceiptsTheNewestMessageItShowsThatAsksForOneAndEachArrival) {
    send(*phone, textMessage("one"), kToAlice);
    send(*phone, textMessage("two"), kToAlice);
    post("bob", tipMessage("a tip"), kToAlice);
    const auto screen = open();

    EXPECT_EQ(readAtBob(), (std::vector<std::string>{"one", "two"})) << "the tip after them asks none";
    EXPECT_EQ(receiptsSentByAlice(), 1);

    // A receipt reads everything up to its message.
    send(*phone, textMessage("three"), kToAlice);
    EXPECT_EQ(readAtBob(), (std::vector<std::string>{"one", "two", "a tip", "three"}));

    // Neither her own message nor a notice that asks for none is receipted.
    send(*device, textMessage("mine"), kToBob);
    auto notice = textMessage("a notice");
    notice->messageObject = std::make_shared<ImNotificationObject>();
    post("bob", notice, kToAlice);
    EXPECT_EQ(receiptsSentByAlice(), 2);
    EXPECT_EQ(readAtBob(), (std::vector<std::string>{"one", "two", "a tip", "three"}));
}

TEST_F(ChatKitReceiptsTest, NoReceiptWithoutTheConfigurationOrOutsideAOneToOneChatOrWhileCovered) {
    send(*phone, textMessage("to alice"), kToAlice);
    send(*phone, textMessage("to the class"), ImSession::make("class-1", ImSessionType::Team));

    config->handles = false;
    open();
    config->handles = true;
    open(ImSession::make("class-1", ImSessionType::Team));
    EXPECT_EQ(receiptsSentByAlice(), 0);

    // A chat screen under another screen receipts what arrives meanwhile once it is back.
    const auto chat = std::make_shared<ReceiptSessionView>(kToBob, config);
    const auto navigation = show(ui::NavigationController::withRootViewController(chat));
    ASSERT_EQ(receiptsSentByAlice(), 1);
    navigation->pushViewController_animated(std::make_shared<ui::ViewController>(), false);
    driver.settle();
    send(*phone, textMessage("while away"), kToAlice);
    EXPECT_EQ(receiptsSentByAlice(), 1);
    EXPECT_EQ(readAtBob(), (std::vector<std::string>{"to alice"}));

    navigation->popViewControllerAnimated(false);
    testing::waitForIdle();
    EXPECT_EQ(readAtBob(), (std::vector<std::string>{"to alice", "while away"}));
}

TEST_F(ChatKitReceiptsTest, ReadShowsOnTheNewestOutgoingMessageThePeerHasRead) {
    send(*device, textMessage("first"), kToBob);
    send(*device, textMessage("second"), kToBob);
    const auto screen = open();
    EXPECT_TRUE(readLabelled(*screen).empty());
    EXPECT_FALSE(driver.exists("已读"));

    bobReads("first");
    EXPECT_EQ(readLabelled(*screen), std::vector<std::string>{"first"});
    EXPECT_THAT(driver.snapshot(), ShowsText("已读"));

    bobReads("second");
    EXPECT_EQ(readLabelled(*screen), std::vector<std::string>{"second"}) << "one label, on the newest";

    // A tip read with it asks for no receipt, so the mark stays on the message before it.
    send(*device, textMessage("third"), kToBob);
    post("alice", tipMessage("a tip of mine"), kToBob);
    bobReads("a tip of mine");
    EXPECT_EQ(readLabelled(*screen), std::vector<std::string>{"third"});

    // A screen opened later finds the marks kept on the device.
    const auto again = open();
    EXPECT_EQ(readLabelled(*again), std::vector<std::string>{"third"});
}

}  // namespace
}  // namespace parlivo
