// The chat configuration's answers: the "more" panel by conversation, the layouts, read
// receipts by message kind, and the options read afresh.
#include "messaging/chat/KOVASessionConfig.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "messaging/cells/KOVASessionCustomLayoutConfig.h"
#include "messaging/custom/KOVAJanKenPonAttachment.h"
#include "messaging/custom/KOVAWhiteboardAttachment.h"
#include "platform/chatkit/ChatKitSessionView.h"
#include "platform/core/UserDefaults.h"
#include "platform/im/ImCustomObject.h"
#include "platform/im/ImNotificationObject.h"
#include "platform/ui/NavigationController.h"
#include "tests/support/messaging/MessagingScreenTest.h"

namespace parlivo {
namespace {

using testing::kToBob;

// Puts the configuration under test into a real session view, so that its answers can be checked
// through what the screen shows as well as by direct calls.
class ConfiguredSessionView : public ChatKitSessionView {
  public:
    using ChatKitSessionView::ChatKitSessionView;
    std::shared_ptr<ChatKitSessionConfig> sessionConfig() override { return config_; }

  private:
    // The initialiser may call session() because the base class is constructed before this member.
    // The view keeps one configuration for its whole life.
    std::shared_ptr<KOVASessionConfig> config_ = std::make_shared<KOVASessionConfig>(session());
};

std::shared_ptr<ImMessage> configMessageWith(std::shared_ptr<ImMessageObject> object) {
    auto message = std::make_shared<ImMessage>();
    message->messageObject = std::move(object);
    return message;
}

// A null attachment is allowed and gives a custom object without a content, a case that the layout
// and receipt tests both use.
std::shared_ptr<ImMessage> configCustomMessage(std::shared_ptr<ImCustomAttachment> attachment) {
    auto custom = std::make_shared<ImCustomObject>();
    custom->attachment = std::move(attachment);
    return configMessageWith(custom);
}

// A custom content of some other application's.
class ForeignAttachment : public ImCustomAttachment {
  public:
    std::string encodeAttachment() const override { return "{}"; }
};

using KOVASessionConfigTest = testing::MessagingScreenTest;

TEST_F(KOVASessionConfigTest, BurnAfterReadingIsOfferedOnlyInAChatWithSomeoneElse) {
    struct Case {
        const char* name;
        ImSession session;
        bool snapchat;
    };
    const Case cases[] = {
        {"another user", kToBob, true},
        {"a team", ImSession::make("class-1", ImSessionType::Team), false},
        {"one's own account", ImSession::make("alice", ImSessionType::P2P), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case gets a new root view, so a panel opened for the previous conversation cannot
        // satisfy the checks of this one.
        show(ui::NavigationController::withRootViewController(
            std::make_shared<ConfiguredSessionView>(c.session)));
        driver.tapId("more");
        // These three titles must show in every case; they also prove that the panel did open,
        // without which the absence of the fourth title would mean nothing.
        for (const char* title : {"相册", "拍摄", "位置"}) {
            EXPECT_TRUE(driver.exists(title)) << title;
        }
        EXPECT_EQ(driver.exists("阅后即焚"), c.snapchat);

        // Calls, files and the whiteboard would go with it; the other actions stay.
        KOVASessionConfig config(c.session);
        // Hiding follows the same condition as the offer: in a team or one's own chat all four
        // tags are hidden, in a chat with another user none is.
        for (const int tag : {4, 5, 7, 8}) {
            EXPECT_EQ(config.shouldHideItem(ChatKitMediaItem{tag, "", "", ""}), !c.snapchat) << tag;
        }
        // The remaining tags stay visible in all three conversations, which guards against a rule
        // that hides too much.
        for (const int tag : {0, 1, 2, 3, 6, 9}) {
            EXPECT_FALSE(config.shouldHideItem(ChatKitMediaItem{tag, "", "", ""})) << tag;
        }
    }
    std::vector<int> tags;
    for (const auto& item : KOVASessionConfig(kToBob).mediaItems()) {
        tags.push_back(item.tag);
    }
    // Of the four items offered only 7 is among the tags hidden above, so the panel drops from
    // four entries to three in a team or one's own chat.
    EXPECT_EQ(tags, (std::vector<int>{0, 1, 2, 7}));
}

TEST_F(KOVASessionConfigTest, OnlyTheApplicationsOwnCustomKindsGetItsLayout) {
    auto hand = std::make_shared<KOVAJanKenPonAttachment>();
    hand->value = 1;
    KOVASessionConfig config(kToBob);
    // The cast gives null both for a missing layout and for one of another type, so this one check
    // covers both.
    EXPECT_NE(std::dynamic_pointer_cast<KOVASessionCustomLayoutConfig>(
                  config.layoutConfigWithMessage(configCustomMessage(hand))),
              nullptr);
    EXPECT_EQ(config.layoutConfigWithMessage(configCustomMessage(std::make_shared<ForeignAttachment>())),
              nullptr);
    // A custom message without an attachment must be handled before its kind is looked at; it gets
    // no layout, just like a foreign attachment or plain text.
    EXPECT_EQ(config.layoutConfigWithMessage(configCustomMessage(nullptr)), nullptr);
    EXPECT_EQ(config.layoutConfigWithMessage(textMessage("你好")), nullptr);
}

TEST_F(KOVASessionConfigTest, ReceiptsAreForWhatAPersonReads) {
    struct Case {
        const char* name;
        // A function rather than a finished message, so that a row can prepare its attachment in
        // place, as the janken row does with its value.
        std::function<std::shared_ptr<ImMessage>()> message;
        bool receipted;
    };
    // The custom message type alone does not decide. A janken hand gets a receipt and a whiteboard
    // notice does not, while a custom message with no attachment falls on the receipted side.
    const Case cases[] = {
        {"text", [] { return textMessage("你好"); }, true},
        {"image", [] { return configMessageWith(std::make_shared<ImImageObject>()); }, true},
        {"audio", [] { return configMessageWith(std::make_shared<ImAudioObject>()); }, true},
        {"video", [] { return configMessageWith(std::make_shared<ImVideoObject>()); }, true},
        {"location", [] { return configMessageWith(std::make_shared<ImLocationObject>()); }, true},
        {"file", [] { return configMessageWith(std::make_shared<ImFileObject>()); }, true},
        {"notification", [] { return configMessageWith(std::make_shared<ImNotificationObject>()); }, false},
        {"tip", [] { return configMessageWith(std::make_shared<ImTipObject>()); }, false},
        {"janken",
         [] {
             auto hand = std::make_shared<KOVAJanKenPonAttachment>();
             hand->value = 2;
             return configCustomMessage(hand);
         },
         true},
        {"whiteboard notice",
         [] { return configCustomMessage(std::make_shared<KOVAWhiteboardAttachment>()); }, false},
        {"custom without a content", [] { return configCustomMessage(nullptr); }, true},
    };
    KOVASessionConfig config(kToBob);
    // This answer is for the conversation as a whole and takes no message; the loop then checks
    // the finer answer for each kind.
    EXPECT_TRUE(config.shouldHandleReceipt());
    for (const auto& c : cases) {
        EXPECT_EQ(config.shouldHandleReceiptForMessage(*c.message()), c.receipted) << c.name;
    }
}

TEST_F(KOVASessionConfigTest, RecordingFormatAndProximityFollowTheOptionsAsTheyChange) {
    // One object serves the whole test on purpose: a configuration that copied the options when it
    // was built would still answer 0 and false after the changes below.
    KOVASessionConfig config(kToBob);
    EXPECT_EQ(config.recordType(), 0) << "AAC when the option was never set";
    EXPECT_FALSE(config.disableProximityMonitor());
    auto& defaults = UserDefaults::standardUserDefaults();
    defaults.setBool("using_amr", true);
    // The key has to match the configuration's spelling letter for letter, or the option would
    // read as unset and the check below would fail.
    defaults.setBool("disable_proxmity_monitor", true);
    EXPECT_EQ(config.recordType(), 1);
    EXPECT_TRUE(config.disableProximityMonitor());
    // Switching back shows that the format follows the option in both directions, 0 to 1 to 0, and
    // does not stick once AMR has been chosen.
    defaults.setBool("using_amr", false);
    EXPECT_EQ(config.recordType(), 0);
}

}  // namespace
}  // namespace parlivo
