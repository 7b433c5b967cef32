// The voice-to-text overlay over a voice message bob sent to alice: the text, the played mark
// kept on the device, closing by a tap (the chat row redrawn) or by the cancel button (not),
// the failure toast and tip, and a text taller than the screen.
#include "messaging/viewers/KOVAAudio2TextViewController.h"

#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/core/Sandbox.h"
#include "platform/im/ImClient.h"
#include "platform/im/ImLocalService.h"
#include "platform/im/ImMessage.h"
#include "platform/ui/TextView.h"
#include "platform/widgets/ActivityHud.h"
#include "platform/widgets/Toast.h"
#include "tests/support/messaging/MessagingScreenTest.h"

namespace parlivo {
namespace {

// Keeps one plain chat screen for the whole test, over which overlays are presented, and counts
// how often an overlay asks it to redraw the row. The inherited `phone` sends as bob and `device`
// is alice's.
class Audio2TextScreenTest : public testing::MessagingScreenTest {
  protected:
    void SetUp() override {
        MessagingScreenTest::SetUp();
        chat = show(std::make_shared<ui::ViewController>());
    }

    // A voice message bob recorded and sent to alice, as alice's device holds it: its file is
    // on the file server, not yet on the device.
    std::shared_ptr<ImMessage> voiceFromBob() {
        // The recording lies in the temporary folder and holds 2048 filler bytes; the text of a
        // conversion comes from setAudioToTextResult, not from these bytes.
        const auto recording = Sandbox::current().tmpPath() + "hello.aac";
        std::ofstream(recording, std::ios::binary) << std::string(2048, '\x11');
        auto audio = std::make_shared<ImAudioObject>();
        audio->path = recording;
        audio->duration = 1500;
        auto message = std::make_shared<ImMessage>();
        message->messageObject = audio;
        sendFrom(*phone, message, testing::kToAlice);
        // Returns the message as alice's device lists it in her session with bob, not the object
        // that was sent. It is null if nothing arrived, so callers assert on it before use.
        const auto held = device->conversationService()->messagesInSession(testing::kToBob, nullptr, 1);
        return held.empty() ? nullptr : held.front();
    }

    // The overlay over the chat, its handler counting the chat's redraws of the row.
    std::weak_ptr<KOVAAudio2TextViewController> open(std::shared_ptr<ImMessage> message) {
        // The overlay is handed back as a weak pointer, so the test does not keep it alive: once
        // this function returns, the presentation has to hold it, and expired() can show that
        // closing released it.
        auto screen = KOVAAudio2TextViewController::initWithMessage(std::move(message));
        screen->completeHandler = [this] { ++rowRedraws; };
        chat->presentViewController_animated_completion(screen, false);
        return screen;
    }

    bool playedOnTheDevice(const ImMessage& message) const {
        // Looks the message up again by its id, so the answer comes from what the device keeps and
        // not from the flag on the object the test holds.
        const auto held = device->conversationService()->messagesByIds(testing::kToBob, {message.messageId});
        return !held.empty() && held.front()->isPlayed;
    }

    std::shared_ptr<ui::ViewController> chat;
    int rowRedraws = 0;
};

TEST_F(Audio2TextScreenTest,
       ASuccessfulConversionShowsTheTextMarksTheVoicePlayedAndATapClosesAndRedrawsTheRow) {
    // Set before the overlay opens, because opening is what starts the conversion. No error means
    // success, and the second argument is the text to show.
    device->mediaService()->setAudioToTextResult(std::nullopt, "See you at the library");
    const auto voice = voiceFromBob();
    ASSERT_TRUE(voice);
    ASSERT_FALSE(voice->isPlayed);
    open(voice);

    // Looked at before the main loop runs idle, while the answer is still outstanding: the
    // progress text and the cancel button show in this stage alone.
    EXPECT_THAT(driver.snapshot(), testing::ShowsText("正在转换"));
    EXPECT_TRUE(driver.exists("取消"));
    testing::waitForIdle();

    EXPECT_FALSE(ActivityHud::isVisible());
    EXPECT_FALSE(driver.exists("取消"));
    const auto text = driver.findByKind<ui::TextView>();
    EXPECT_EQ(text->text(), "See you at the library");
    EXPECT_FALSE(text->isEditable());
    EXPECT_TRUE(voice->isPlayed);
    EXPECT_TRUE(playedOnTheDevice(*voice)) << "the mark is kept with the message";
    // The arrived text does not redraw the chat row by itself; the count goes from 0 to 1 with the
    // tap that closes the overlay.
    EXPECT_EQ(rowRedraws, 0);

    driver.tap(text);
    EXPECT_EQ(chat->presentedViewController(), nullptr);
    EXPECT_EQ(rowRedraws, 1);
}

TEST_F(Audio2TextScreenTest, TheCancelButtonClosesWithoutRedrawingAndTheLateResultFindsNoScreen) {
    device->mediaService()->setAudioToTextResult(std::nullopt, "too late");
    const auto voice = voiceFromBob();
    ASSERT_TRUE(voice);
    const auto screen = open(voice);

    // Pressed before waitForIdle, so the conversion has not yet answered. The idle wait then lets
    // the late result arrive with the overlay already closed.
    driver.tap("取消");
    testing::waitForIdle();

    EXPECT_EQ(chat->presentedViewController(), nullptr);
    // Expired means that nothing owns the overlay any more, the pending conversion included. A
    // callback holding a shared pointer would fail here.
    EXPECT_TRUE(screen.expired());
    EXPECT_FALSE(ActivityHud::isVisible());
    EXPECT_EQ(rowRedraws, 0);
    // A result that comes after cancelling must not mark the voice as played, neither on the
    // object in hand nor in what the device keeps.
    EXPECT_FALSE(voice->isPlayed);
    EXPECT_FALSE(playedOnTheDevice(*voice));
}

TEST_F(Audio2TextScreenTest, AFailedConversionShowsTheToastAndTheTipAndLeavesTheVoiceUnplayed) {
    struct Case {
        const char* name;
        bool online;
        std::optional<ImError> answer;
        bool withAudio;
    };
    // Three causes, one outcome. The first fails by the service's answer, the second because the
    // service is offline, though no error is set, and the third because the audio object is empty
    // and there is nothing to convert.
    const std::vector<Case> cases{
        {"the service finds no speech", true, ImError{kImErrorBadReply, "no speech"}, true},
        {"the service cannot be reached", false, std::nullopt, true},
        {"a voice with neither an address nor a file", true, std::nullopt, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The cases share one fixture, so the count left by the tap of the case before has to go.
        rowRedraws = 0;
        device->mediaService()->setAudioToTextResult(c.answer, "never shown");
        auto voice = c.withAudio ? voiceFromBob() : std::make_shared<ImMessage>();
        ASSERT_TRUE(voice);
        if (!c.withAudio) {
            voice->messageObject = std::make_shared<ImAudioObject>();
        }
        // Switched after voiceFromBob, so that bob's message is sent while the service is still
        // online.
        ImLocalService::shared()->setOnline(c.online);
        open(voice);
        testing::waitForIdle();

        EXPECT_EQ(driver.findByKind<Toast>()->text(), "转换失败");
        EXPECT_FALSE(driver.existsKind("TextView"));
        EXPECT_FALSE(driver.exists("取消"));
        EXPECT_FALSE(ActivityHud::isVisible());
        const auto tip = driver.findById("errorTipView");
        // The tip's top edge lies at 33 % of the screen height: 568 * 0.33 = 187.44.
        EXPECT_DOUBLE_EQ(tip->frame().origin.y, 568 * 0.33);
        EXPECT_DOUBLE_EQ(tip->frame().midX(), 160);
        EXPECT_FALSE(voice->isPlayed);

        // Two seconds are enough for the toast to go, while the tip stays until the user closes
        // the overlay.
        driver.advanceClock(2.0);
        EXPECT_FALSE(driver.existsKind("Toast"));
        EXPECT_TRUE(driver.existsId("errorTipView"));

        driver.tap(tip);  // a touch on no control reaches the screen
        EXPECT_EQ(chat->presentedViewController(), nullptr);
        EXPECT_EQ(rowRedraws, 1);
        // The service is shared, so the next case would start offline without this.
        ImLocalService::shared()->setOnline(true);
    }
}

TEST_F(Audio2TextScreenTest, ATextTallerThanTheScreenScrollsInsideTheTextView) {
    std::string longText;
    // Sixty lines in 568 points would leave each about 9.5 points, so the text has to overflow the
    // screen.
    for (int line = 1; line <= 60; ++line) {
        longText += "line " + std::to_string(line) + "\n";
    }
    struct Case {
        const char* name;
        std::string text;
        bool scrolls;
    };
    const std::vector<Case> cases{{"a short text", "Hello", false}, {"sixty lines", longText, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        device->mediaService()->setAudioToTextResult(std::nullopt, c.text);
        open(voiceFromBob());
        testing::waitForIdle();

        const auto text = driver.findByKind<ui::TextView>();
        EXPECT_EQ(text->isScrollEnabled(), c.scrolls);
        const auto frame = text->frame();
        // Long text stops the frame at the bottom edge and leaves the rest to scrolling, so the
        // content is taller than the frame. Short text gets a frame exactly as tall as it needs,
        // ending above that edge.
        if (c.scrolls) {
            EXPECT_DOUBLE_EQ(frame.maxY(), 568) << "down to the bottom of the screen";
            EXPECT_GT(text->contentSize().height, frame.size.height);
        } else {
            EXPECT_DOUBLE_EQ(frame.size.height, text->sizeThatFits(frame.size).height)
                << "fitted to the text";
            EXPECT_LT(frame.maxY(), 568);
        }
        // Closes the overlay, so that the next case presents its own over a free chat.
        driver.tap(text);
    }
}

}  // namespace
}  // namespace parlivo
