/*
 * Checks the two texts ChatKitUtil derives from a message, the tip inside the chat and the
 * one-line summary, for each kind of message object. Each case is read first with no provider and
 * then with one that looks up its wording by the message's text. The provider lives in the shared
 * ChatKit, so it has to be put in place and removed around the checks.
 */
#include "platform/chatkit/ChatKitUtil.h"

#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/im/ImCustomObject.h"
#include "platform/im/ImNotificationObject.h"
#include "tests/support/SandboxTest.h"
#include "tests/support/messaging/MessagingScreenTest.h"

namespace parlivo {
namespace {

// A null object leaves a plain text message, as in the "text" case.
std::shared_ptr<ImMessage> messageOf(std::shared_ptr<ImMessageObject> object, const std::string& text) {
    auto message = std::make_shared<ImMessage>();
    message->messageObject = std::move(object);
    message->text = text;
    return message;
}

class ChatKitUtilTest : public testing::SandboxTest {
  protected:
    // The shared ChatKit outlives the test; without this the next test would still see this test's
    // provider.
    void TearDown() override {
        ChatKit::shared().setProvider(nullptr);
        SandboxTest::TearDown();
    }
};

TEST_F(ChatKitUtilTest, TipAndSummaryOfEachKindWithAndWithoutTheProvidersText) {
    struct Case {
        const char* name;
        std::shared_ptr<ImMessageObject> object;
        const char* text;
        const char* tipWithoutProvider;
        const char* tipWithProvider;
        const char* summaryWithProvider;
    };
    // Without a provider only a tip object shows its own text; a notification or custom message
    // shows nothing. In the summary the provider's wording comes first, and a kind with no wording
    // falls back to its bracketed label: the custom message with 白板 reads 白板演示已结束, the one without
    // text [自定义消息].
    const std::vector<Case> cases{
        {"text", nullptr, "你好", "", "", "你好"},
        {"tip", std::make_shared<ImTipObject>(), "对方已撤回", "对方已撤回", "对方已撤回", "对方已撤回"},
        {"tip the provider words", std::make_shared<ImTipObject>(), "白板", "白板", "白板演示已结束",
         "白板演示已结束"},
        {"image", std::make_shared<ImImageObject>(), "", "", "", "[图片]"},
        {"audio", std::make_shared<ImAudioObject>(), "", "", "", "[语音]"},
        {"video", std::make_shared<ImVideoObject>(), "", "", "", "[视频]"},
        {"location", std::make_shared<ImLocationObject>(), "", "", "", "[位置]"},
        {"file", std::make_shared<ImFileObject>(), "", "", "", "[文件]"},
        {"notification", std::make_shared<ImNotificationObject>(), "群通知", "", "群已更新", "群已更新"},
        {"custom without a text", std::make_shared<ImCustomObject>(), "", "", "", "[自定义消息]"},
        {"custom the provider words", std::make_shared<ImCustomObject>(), "白板", "", "白板演示已结束",
         "白板演示已结束"},
    };
    auto provider = std::make_shared<testing::TableDataProvider>();
    provider->tips = {{"白板", "白板演示已结束"}, {"群通知", "群已更新"}};
    for (const auto& each : cases) {
        SCOPED_TRACE(each.name);
        const auto message = messageOf(each.object, each.text);
        // The pass before left the provider set, so it is removed again before the reading without
        // one.
        ChatKit::shared().setProvider(nullptr);
        EXPECT_EQ(ChatKitUtil::messageTipContent(*message), each.tipWithoutProvider);
        ChatKit::shared().setProvider(provider);
        EXPECT_EQ(ChatKitUtil::messageTipContent(*message), each.tipWithProvider);
        EXPECT_EQ(ChatKitUtil::messageSummary(*message), each.summaryWithProvider);
    }
}

}  // namespace
}  // namespace parlivo
