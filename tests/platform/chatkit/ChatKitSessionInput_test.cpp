/*
 * Checks what a user does in a chat beyond reading it: recording and sending a voice, choosing
 * emoticons and stickers, copying from the menu and playing voice messages. The session view under
 * test records its input hooks as strings, and its configuration can be changed while the screen
 * is open. Sound comes from a file that stands in for the microphone, and results are read from
 * the hooks, the media service, the upload server and bob's copy of the conversation. Tests call
 * open() before they use the screen or navigation members.
 */
#include <filesystem>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "fixtures/TinyMedia.h"
#include "platform/chatkit/ChatKitChartletCatalog.h"
#include "platform/chatkit/ChatKitEmoticonPanel.h"
#include "platform/chatkit/ChatKitSessionView.h"
#include "platform/core/FileIo.h"
#include "platform/core/Text.h"
#include "platform/im/ImClient.h"
#include "platform/im/ImConversationService.h"
#include "platform/im/ImMediaService.h"
#include "platform/im/ImMessageObject.h"
#include "platform/media/AudioDuration.h"
#include "platform/media/Microphone.h"
#include "platform/media/WavReader.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Pasteboard.h"
#include "platform/ui/Snapshot.h"
#include "platform/ui/TextField.h"
#include "tests/support/WaitForIdle.h"
#include "tests/support/messaging/MessagingScreenTest.h"
#include "tests/support/speech/WavReadings.h"

namespace parlivo {
namespace {

using testing::kToAlice;
using testing::kToBob;

// Both getters read the public fields at the time of the call, so a test may change them after the
// screen has opened.
class InputConfig : public ChatKitSessionConfig {
  public:
    bool disableProximityMonitor() override { return proximityOff; }
    int recordType() override { return type; }

    bool proximityOff = false;
    int type = ImAudioTypeAAC;
};

// Writes down the input hooks; a finished recording is judged by `canBeSent` (by default as
// the application judges it: longer than one second, read from the file).
class InputSessionView : public ChatKitSessionView {
  public:
    using ChatKitSessionView::ChatKitSessionView;
    std::shared_ptr<ChatKitSessionConfig> sessionConfig() override { return config; }
    void onTextChanged(const std::string& text) override { calls.push_back("text " + text); }
    void onRecordFailed(const ImError& error) override {
        calls.push_back("failed " + std::to_string(error.code));
    }
    bool recordFileCanBeSend(const std::string& filepath) override {
        // A file whose length cannot be read counts as 0 seconds and is turned down.
        const double seconds = audioFileDuration(filepath).value_or(0);
        calls.push_back(text::format("check %.3f", seconds));
        // Strictly longer: 1.000 is refused and 1.050 passes.
        return seconds > 1.0;
    }
    void showRecordFileNotSendReason() override { calls.push_back("too short"); }
    void onSelectChartlet_catalog(const std::string& chartletId, const std::string& catalog) override {
        calls.push_back("chartlet " + chartletId + " " + catalog);
    }

    std::shared_ptr<InputConfig> config = std::make_shared<InputConfig>();
    std::vector<std::string> calls;
};

class ChatKitSessionInputTest : public testing::MessagingScreenTest {
  protected:
    // Keeps the screen and its navigation controller in members, so that tests can push another
    // screen over the chat and return.
    std::shared_ptr<InputSessionView> open() {
        screen = std::make_shared<InputSessionView>(kToBob);
        navigation = ui::NavigationController::withRootViewController(screen);
        show(navigation);
        return screen;
    }
    // The microphone hears a tone for `seconds`.
    void speak(double seconds) {
        const auto wav = testing::wavFile(testing::toneSamples(seconds));
        const auto path = home() + "/voice.wav";
        fileio::writeFileAtomically(path, std::string(wav.begin(), wav.end()), 0644);
        // The whole tone is offered as input; how much of it is recorded depends on how long the
        // button is held.
        Microphone::shared().setInputFile(path);
    }
    // Switches to voice input just when the hold button is not showing yet, so a test can call
    // this several times in a row. The wait at the end lets the recording be checked and sent
    // before the caller looks at results.
    void holdRecordButton(double seconds) {
        if (!driver.exists("按住说话")) {
            driver.tap("语音");
        }
        driver.pressAndHold(driver.findById("record"), seconds);
        ASSERT_TRUE(testing::waitForIdle());
    }
    // A voice message whose sound, `wav`, is the file `name` in the home.
    std::shared_ptr<ImMessage> voiceMessage(const std::string& name, const Data& wav) const {
        const auto path = home() + "/" + name;
        fileio::writeFileAtomically(path, std::string(wav.begin(), wav.end()), 0644);
        auto audio = std::make_shared<ImAudioObject>();
        audio->path = path;
        auto voice = std::make_shared<ImMessage>();
        voice->messageObject = audio;
        return voice;
    }
    // Bob's view of the conversation, up to 50 messages. It is the whole history, so counts grow
    // over the course of a test.
    std::vector<std::shared_ptr<ImMessage>> atBob() const {
        return phone->conversationService()->messagesInSession(kToAlice, nullptr, 50);
    }

    std::shared_ptr<InputSessionView> screen;
    std::shared_ptr<ui::NavigationController> navigation;
};

TEST_F(ChatKitSessionInputTest, HoldingTheRecordButtonSendsTheVoiceAndThePeerReceivesIt) {
    speak(3);
    // Set after the screen opened and different from the default, which shows that the type is
    // read when recording starts.
    open()->config->type = ImAudioTypeAMR;
    holdRecordButton(2);

    EXPECT_EQ(screen->calls, (std::vector<std::string>{"check 2.000"}));
    EXPECT_EQ(device->mediaService()->callLog().calls().front(), "ImMediaService.record(1)")
        << "the configuration's format";
    EXPECT_FALSE(device->mediaService()->isRecording());
    const auto received = atBob();
    ASSERT_EQ(received.size(), 1u);
    const auto audio = std::dynamic_pointer_cast<ImAudioObject>(received[0]->messageObject);
    ASSERT_TRUE(audio);
    // Held for 2 seconds of a 3 second tone: the hook sees 2.000 and the message carries 2000
    // milliseconds.
    EXPECT_EQ(audio->duration, 2000);
    const auto upload = files.lastRequest(kUploadPath);
    ASSERT_TRUE(upload && upload->part("file"));
    // The uploaded file is decoded and compared sample by sample with a 2 second tone, which
    // equals the first two seconds of the longer one.
    const auto samples = readingFromWav(upload->part("file")->content);
    const auto tone = testing::toneSamples(2);
    EXPECT_EQ(samples, std::vector<std::int16_t>(tone.begin(), tone.end())) << "what the microphone heard";
    EXPECT_EQ(audio->url, files.url("/im/files/1"));
    EXPECT_TRUE(driver.exists("2\"")) << "the voice row on the sender's screen";
}

TEST_F(ChatKitSessionInputTest, RecordingsThatFailOrAreTooShortTakeTheirHooksAndSendNothing) {
    struct Case {
        const char* what;
        int failure;  // the service refuses the recording with this code; 0: it does not
        double held;
        std::vector<std::string> calls;
        bool sent;
    };
    // The refused recording has no file, so the length check is not reached. Holding for 61
    // seconds still yields one message, cut at 60.
    const std::vector<Case> cases{
        {"refused by the service", 500, 2, {"failed 500"}, false},
        {"exactly one second", 0, 1, {"check 1.000", "too short"}, false},
        {"a touch longer", 0, 1.05, {"check 1.050"}, true},
        {"held past the limit", 0, 61, {"check 60.000"}, true},
    };
    open();
    std::size_t sent = 0;
    for (const auto& each : cases) {
        SCOPED_TRACE(each.what);
        screen->calls.clear();
        if (each.failure != 0) {
            // The failure applies to the next record call alone, so it is set again for each case
            // that wants it.
            ImLocalService::shared()->failNextCall("record", each.failure);
        }
        holdRecordButton(each.held);
        // A running total, because atBob() returns earlier messages too: the expected sizes are 0,
        // 0, 1 and 2.
        sent += each.sent ? 1 : 0;
        EXPECT_EQ(screen->calls, each.calls);
        EXPECT_EQ(atBob().size(), sent);
        EXPECT_FALSE(device->mediaService()->isRecording());
    }
}

TEST_F(ChatKitSessionInputTest, TheEmoticonPanelTypesEmoticonsAndOffersTheBundlesStickers) {
    const auto bundle = home() + "/ZYNKitResouce.bundle";
    const auto png = testing::tinyPng(8, 8, 0, 200, 0);
    const std::string bytes(png.begin(), png.end());
    for (const auto* file :
         {"Emoticon/Chartlet/ajmd/content/001@2x.png", "Emoticon/Chartlet/ajmd/content/002@2x.png",
          "Emoticon/Chartlet/ajmd/content/002@3x.png", "Emoticon/Chartlet/lt/content/101@2x.png",
          "Emoticon/Chartlet/a..b/content/x@2x.png"}) {
        std::filesystem::create_directories(std::filesystem::path(bundle + "/" + file).parent_path());
        fileio::writeFileAtomically(bundle + "/" + file, bytes, 0644);
    }
    // Set before the panel is opened, so that the catalogs it lists come from this bundle.
    ChatKitChartletCatalog::setBundlePathForTesting(bundle);
    open();

    driver.tap("表情");
    driver.tap(driver.findById("[微笑]"));
    driver.tap(driver.findById("[再见]"));
    EXPECT_EQ(driver.findByKind<ui::TextField>()->text(), "[微笑][再见]");
    // Each tap appends a code to the field, and the hook gets the full text so far, not just the
    // added part.
    EXPECT_EQ(screen->calls, (std::vector<std::string>{"text [微笑]", "text [微笑][再见]"}));
    EXPECT_TRUE(driver.exists("lt"));
    EXPECT_FALSE(driver.exists("a..b")) << "a catalog that is not a plain name is not offered";

    driver.tap("ajmd");
    // Choosing a catalog replaces the emoticons, so their buttons must be gone.
    EXPECT_FALSE(driver.existsId("[微笑]"));
    const auto sticker = driver.findById<ui::Button>("002");
    ASSERT_TRUE(sticker);
    EXPECT_EQ(sticker->imageForState(ui::ControlStateNormal)->path(),
              bundle + "/Emoticon/Chartlet/ajmd/content/002@2x.png")
        << "a scale-2 screen takes the @2x file";
    driver.tap(sticker);
    // The hook gets the id without the scale suffix, followed by the catalog.
    EXPECT_EQ(screen->calls.back(), "chartlet 002 ajmd");
    EXPECT_FALSE(driver.existsId("101"));

    // A second tap on the same button closes the panel, stickers included.
    driver.tap("表情");
    EXPECT_FALSE(driver.existsId("001"));
}

// The default emoticons are drawn from the application's own images, each its own picture.
TEST_F(ChatKitSessionInputTest, EachDefaultEmoticonShowsItsOwnPicture) {
    open();
    driver.tap("表情");
    // Collects the image paths in a set: two emoticons sharing a file would make it smaller than
    // the list of emoticons.
    std::set<std::string> files;
    for (const auto& emoticon : ChatKitEmoticonPanel::defaultEmoticons()) {
        SCOPED_TRACE(emoticon.text);
        const auto item = driver.findById<ui::Button>(emoticon.text);
        ASSERT_TRUE(item);
        const auto picture = item->imageForState(ui::ControlStateNormal);
        ASSERT_TRUE(picture);
        EXPECT_FALSE(picture->isEmpty());
        EXPECT_EQ(picture->size(), (ui::Size{24, 24}));
        files.insert(picture->path());
    }
    EXPECT_EQ(files.size(), ChatKitEmoticonPanel::defaultEmoticons().size());
}

TEST_F(ChatKitSessionInputTest, AStickerOutsideTheCatalogFoldersHasNoImage) {
    const auto bundle = home() + "/kit";
    const auto png = testing::tinyPng(4, 4, 255, 0, 0);
    const std::string bytes(png.begin(), png.end());
    std::filesystem::create_directories(bundle + "/Emoticon/Chartlet/ajmd/content");
    fileio::writeFileAtomically(bundle + "/Emoticon/Chartlet/ajmd/content/001@2x.png", bytes, 0644);
    fileio::writeFileAtomically(bundle + "/Emoticon/secret@2x.png", bytes, 0644);
    // This file really exists one level above content, where "../secret" in ajmd would lead. The
    // null expected for that pair therefore comes from refusing the name, not from a missing file.
    fileio::writeFileAtomically(bundle + "/Emoticon/Chartlet/ajmd/secret@2x.png", bytes, 0644);
    ChatKitChartletCatalog::setBundlePathForTesting(bundle);

    EXPECT_NE(ChatKitChartletCatalog::image("001", "ajmd"), nullptr);
    const std::pair<const char*, const char*> refused[] = {
        {"../secret", "ajmd"},   {"secret", "../.."}, {"secret", "ajmd/.."},
        {"content/001", "ajmd"}, {"001", ""},
    };
    for (const auto& [sticker, catalog] : refused) {
        EXPECT_EQ(ChatKitChartletCatalog::image(sticker, catalog), nullptr) << sticker << " in " << catalog;
    }
    // The path leads back to the real ajmd folder, which holds a sticker, yet a name that is not
    // plain must list nothing.
    EXPECT_TRUE(ChatKitChartletCatalog::chartletIds("../Chartlet/ajmd").empty());
}

TEST_F(ChatKitSessionInputTest, TheMenuCopiesATextMessageAndOffersNoCopyForAVoice) {
    sendFrom(*phone, textMessage("复制我"), kToAlice);
    auto voice = std::make_shared<ImMessage>();
    auto audio = std::make_shared<ImAudioObject>();
    audio->url = "http://127.0.0.1:1/a.wav";
    audio->duration = 1500;
    voice->messageObject = audio;
    sendFrom(*phone, voice, kToAlice);
    open();
    // Looks the cell up on each call instead of holding on to one across menus.
    const auto bubbleOf = [&](int row) {
        return std::dynamic_pointer_cast<ChatKitMessageCell>(
                   screen->tableView()->cellForRowAtIndexPath({0, row}))
            ->bubbleView();
    };

    driver.longPress(bubbleOf(1));
    EXPECT_FALSE(driver.exists("复制"));
    EXPECT_TRUE(driver.exists("删除"));
    // Closes the voice's menu first, so that the copy entry tapped next belongs to the text
    // message.
    PopupMenu::dismissMenu();
    driver.settle();

    driver.longPress(bubbleOf(0));
    driver.tap("复制");
    EXPECT_EQ(ui::Pasteboard::generalPasteboard()->string(), "复制我");
    EXPECT_EQ(screen->messageModels().size(), 2u) << "copying keeps the message";
}

TEST_F(ChatKitSessionInputTest, AVoiceMessagePlaysWithProximityAsConfiguredUntilTheChatIsLeft) {
    const auto wav = testing::wavFile(testing::toneSamples(1.5));
    ASSERT_EQ(phone->chatService()->sendMessage(voiceMessage("from-bob.wav", wav), kToAlice), std::nullopt);
    ASSERT_TRUE(testing::waitForIdle());
    open();
    const auto media = device->mediaService();
    // Taps the bubble of row 0, the one message in this chat.
    const auto tapVoice = [&] {
        driver.tap(
            std::dynamic_pointer_cast<ChatKitMessageCell>(screen->tableView()->cellForRowAtIndexPath({0, 0}))
                ->bubbleView());
    };

    tapVoice();
    // Pushed before waiting, so the fetch started by the tap ends while the chat is covered.
    navigation->pushViewController_animated(std::make_shared<ui::ViewController>(), false);
    ASSERT_TRUE(testing::waitForIdle());
    EXPECT_FALSE(media->isPlaying()) << "fetched once the chat was left: it plays to no one";
    navigation->popViewControllerAnimated(false);
    driver.settle();

    for (const bool proximityOff : {false, true}) {
        SCOPED_TRACE(proximityOff ? "proximity off" : "proximity on");
        screen->config->proximityOff = proximityOff;
        // Sets the service to the opposite of what is expected below, so the check passes only if
        // starting playback applies the configuration.
        media->setNeedProximityMonitor(proximityOff);
        tapVoice();
        ASSERT_TRUE(testing::waitForIdle());
        EXPECT_TRUE(media->isPlaying());
        EXPECT_EQ(media->needProximityMonitor(), !proximityOff);
    }
    const auto played = screen->messageModels()[0]->message;
    // The local path on alice's side, whose file must match bob's sound byte for byte.
    const auto local = std::dynamic_pointer_cast<ImAudioObject>(played->messageObject)->path;
    EXPECT_EQ(fileio::readFile(local), std::string(wav.begin(), wav.end()))
        << "fetched from its address first";

    // Started on the service directly, so that leaving the chat has a recording to stop as well as
    // a playback.
    media->record(ImAudioTypeAAC, 60);
    navigation->pushViewController_animated(std::make_shared<ui::ViewController>(), false);
    driver.settle();
    EXPECT_FALSE(media->isPlaying());
    EXPECT_FALSE(media->isRecording());
}

// The tapped voice message's row shows it playing for the length of its sound, and only that
// row; leaving the chat stops it.
TEST_F(ChatKitSessionInputTest, AVoiceMessageShowsPlayingUntilItsSoundEnds) {
    const auto wav = testing::wavFile(testing::toneSamples(1.5));
    for (const char* name : {"first.wav", "second.wav"}) {
        // Sent by alice herself before the chat opens, which makes them rows 0 and 1.
        ASSERT_EQ(device->chatService()->sendMessage(voiceMessage(name, wav), kToBob), std::nullopt);
        ASSERT_TRUE(testing::waitForIdle());
    }
    open();
    const auto bubbleOf = [&](int row) {
        return std::dynamic_pointer_cast<ChatKitMessageCell>(
                   screen->tableView()->cellForRowAtIndexPath({0, row}))
            ->bubbleView();
    };
    // Reads the state from the bubble's summary text, where a playing voice carries the mark
    // "[playing]".
    const auto playing = [&](int row) {
        return ui::summaryOf(*bubbleOf(row)).find("[playing]") != std::string::npos;
    };
    EXPECT_FALSE(playing(0));

    driver.tap(bubbleOf(0));
    ASSERT_TRUE(testing::waitForIdle());
    EXPECT_TRUE(playing(0));
    EXPECT_FALSE(playing(1));
    // Tapped while the first is still playing, so the mark has to move from row 0 to row 1.
    driver.tap(bubbleOf(1));
    ASSERT_TRUE(testing::waitForIdle());
    EXPECT_FALSE(playing(0)) << "one plays at a time";
    EXPECT_TRUE(playing(1));
    // The sound lasts 1.5 seconds: after 1.4 the row must still show it playing, and the last 0.1
    // brings it to its end.
    driver.advanceClock(1.4);
    EXPECT_TRUE(playing(1));
    driver.advanceClock(0.1);
    ASSERT_TRUE(testing::waitForIdle());
    EXPECT_FALSE(playing(1)) << "played to its end";
    EXPECT_FALSE(device->mediaService()->isPlaying());

    driver.tap(bubbleOf(0));
    // Leaves without waiting after the tap; the row is then checked once the chat is back on top.
    navigation->pushViewController_animated(std::make_shared<ui::ViewController>(), false);
    ASSERT_TRUE(testing::waitForIdle());
    navigation->popViewControllerAnimated(false);
    ASSERT_TRUE(testing::waitForIdle());
    EXPECT_FALSE(playing(0)) << "stopped when the chat was left";
}

}  // namespace
}  // namespace parlivo
