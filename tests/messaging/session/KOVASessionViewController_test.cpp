// The chat screen as alice uses it on the device with bob on his phone: titles and bar buttons
// per conversation, the peer's typing, the history menu, the cards, recordings, every kind sent
// from the input bar reaching the peer, taps on received messages and the read mark.
#include "messaging/session/KOVASessionViewController.h"

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "fixtures/SamplePlacemarks.h"
#include "fixtures/TinyMedia.h"
#include "messaging/calls/KOVANetChatViewController.h"
#include "messaging/calls/KOVAVideoChatViewController.h"
#include "messaging/cells/KOVASessionSnapchatContentView.h"
#include "messaging/contacts/card/KOVAPersonalCardViewController.h"
#include "messaging/custom/KOVAChartletAttachment.h"
#include "messaging/custom/KOVACustomAttachmentDecoder.h"
#include "messaging/custom/KOVAJanKenPonAttachment.h"
#include "messaging/custom/KOVASnapchatAttachment.h"
#include "messaging/history/KOVASessionLocalHistoryViewController.h"
#include "messaging/history/KOVASessionRemoteHistoryViewController.h"
#include "messaging/managers/KOVADataManager.h"
#include "messaging/session/KOVASessionCardViewController.h"
#include "messaging/teams/cards/ZYNAdvancedTeamCardViewController.h"
#include "messaging/teams/cards/ZYNNormalTeamCardViewController.h"
#include "messaging/util/KOVAFileLocationHelper.h"
#include "messaging/viewers/KOVAFPSLabel.h"
#include "messaging/viewers/KOVAFilePreViewController.h"
#include "messaging/viewers/KOVAGalleryViewController.h"
#include "messaging/viewers/KOVALocationViewController.h"
#include "messaging/viewers/KOVAVideoViewController.h"
#include "messaging/viewers/SingleSnapView.h"
#include "messaging/views/UIViewKOVAPresent.h"
#include "messaging/whiteboard/KOVAWhiteboardViewController.h"
#include "platform/chatkit/ChatKitChartletCatalog.h"
#include "platform/chatkit/ChatKitMessageCell.h"
#include "platform/core/FileIo.h"
#include "platform/core/MainLoop.h"
#include "platform/core/UserDefaults.h"
#include "platform/core/Value.h"
#include "platform/im/ImConversationService.h"
#include "platform/im/ImCustomObject.h"
#include "platform/im/ImMessageObject.h"
#include "platform/im/ImMessageReceipt.h"
#include "platform/im/ImSystemNotificationService.h"
#include "platform/im/ImTeamService.h"
#include "platform/im/ImUserService.h"
#include "platform/media/AssetExportSession.h"
#include "platform/media/Microphone.h"
#include "platform/net/ReachabilityMonitor.h"
#include "platform/social/Geocoder.h"
#include "platform/social/LocationManager.h"
#include "platform/ui/BarButtonItem.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImagePickerController.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/NavigationItem.h"
#include "platform/ui/ProgressBar.h"
#include "platform/ui/Screen.h"
#include "tests/platform/im/ImRecorders.h"
#include "tests/support/DamagedDatabase.h"
#include "tests/support/FullDisk.h"
#include "tests/support/messaging/MessagingScreenTest.h"
#include "tests/support/speech/WavReadings.h"

namespace parlivo {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;
using testing::kToAlice;
using testing::kToBob;
using ::testing::Not;
using testing::Reply;
using testing::ShowsText;

constexpr const char* kTyping = "正在输入...";
// A chat with oneself is an ordinary P2P session whose id is the user's own; the screen has to
// tell it apart by comparing the ids.
const ImSession kToCarol = ImSession::make("carol", ImSessionType::P2P);
const ImSession kToMyself = ImSession::make("alice", ImSessionType::P2P);
const ImSession kClassOne = ImSession::make("class-1", ImSessionType::Team);

// Two clients take part: `device` is alice's, under the screen being tested, and `phone` is bob's.
// The recorders hang on bob's client, so a message counts as sent only when it has reached him.
// open() fills `screen` and `stack`; the helpers that read them need it to have run.
class KOVASessionViewControllerTest : public testing::MessagingScreenTest {
  protected:
    void SetUp() override {
        MessagingScreenTest::SetUp();
        // Received custom messages are cast to their attachment classes below, which needs the
        // decoder that builds those classes from the message content.
        ImCustomObject::registerDecoder(std::make_shared<KOVACustomAttachmentDecoder>());
        provider->userNames = {{"bob", "Bob"}, {"carol", "Carol"}};
        provider->teamNames = {{"class-1", "Class One"}};
        phone->chatService()->addObserver(bobChat);
        phone->systemNotificationService()->addObserver(bobNotices);
    }
    // The camera, the export result and the microphone's input belong to the process, not to one
    // test. Left set, they would change the tests that run after this one.
    void TearDown() override {
        ui::ImagePickerController::setCameraAvailable(false);
        AssetExportSession::setEndStateForTesting(std::nullopt);
        Microphone::shared().clearInputFile();
        MessagingScreenTest::TearDown();
    }

    // The chat pushed over a first screen, as every caller pushes it.
    std::shared_ptr<KOVASessionViewController> open(const ImSession& session = kToBob) {
        // Each call makes a new chat on a new stack, so loops begin without leftovers of the
        // screen before. The stored messages and bob's recorders stay as they are, which is why
        // several tests count upwards across rounds.
        screen = KOVASessionViewController::initWithSession(session);
        stack = showInNavigation(std::make_shared<ui::ViewController>());
        stack->pushViewController_animated(screen, false);
        testing::waitForIdle();
        return screen;
    }
    // A custom notification from bob's phone to alice.
    void bobNotifies(const std::string& content, bool onlineOnly = true) {
        // Sent through bob's client, so the notice takes the service's whole way to alice.
        // Online-only is the default because a typing notice counts only in that form.
        ImCustomSystemNotification notice;
        notice.content = content;
        notice.sendToOnlineUsersOnly = onlineOnly;
        phone->systemNotificationService()->sendCustomNotification(notice, kToAlice, nullptr);
        testing::waitForIdle();
    }
    // The content {"id": 1} is the typing notice, the same one that alice's screen is expected to
    // send when she types.
    void bobTypes() { bobNotifies(Value{{"id", 1}}.dump()); }

    // Returns the identifiers in the order of the bar's items, which begins with the rightmost
    // one; the expected lists follow that order.
    std::vector<std::string> rightButtons() const {
        std::vector<std::string> ids;
        for (const auto& item : screen->navigationItem()->rightBarButtonItems()) {
            ids.push_back(item->customView()->accessibilityIdentifier());
        }
        return ids;
    }
    // Reads the models and not the cells, so messages scrolled out of view are included. A message
    // without text adds whatever its text field holds.
    std::vector<std::string> shownTexts() const {
        std::vector<std::string> texts;
        for (const auto& model : screen->messageModels()) {
            texts.push_back(model->message->text);
        }
        return texts;
    }
    // Row n shows the n-th message model. The result is null when the row has no message cell at
    // the moment, for example outside the visible part.
    std::shared_ptr<ChatKitMessageCell> cellAt(int row) const {
        return std::dynamic_pointer_cast<ChatKitMessageCell>(
            screen->tableView()->cellForRowAtIndexPath({0, row}));
    }
    void chooseMoreItem(const std::string& title) {
        driver.tapId("more");
        driver.tap(title);
    }
    // The picker yields this photo when "使用照片" is tapped.
    void photoToPick() {
        // A real, decodable JPEG is written, because the picker reads the file and the chat makes
        // a message of it. Calling this before the picker opens is enough; the choice stays for
        // later pickers.
        const auto jpeg = testing::tinyJpeg(8, 6, 200, 10, 10);
        const auto path = home() + "/photo.jpg";
        fileio::writeFileAtomically(path, std::string(jpeg.begin(), jpeg.end()), 0644);
        ui::ImagePickerController::setPictureFile(path);
    }
    void usePhoto() {
        driver.tap("使用照片");
        testing::waitForIdle();
    }
    // What bob's phone received: the message type, or the custom kind.
    std::vector<std::string> receivedKinds() const {
        // Snapchat and chartlet are both custom messages, so their message type alone could not
        // tell them apart. They are named by attachment class first, and everything else falls
        // back to the number of its type.
        std::vector<std::string> kinds;
        for (const auto& message : bobChat->received) {
            const auto custom = std::dynamic_pointer_cast<ImCustomObject>(message->messageObject);
            const auto attachment = custom ? custom->attachment : nullptr;
            if (std::dynamic_pointer_cast<KOVASnapchatAttachment>(attachment)) {
                kinds.emplace_back("snapchat");
            } else if (std::dynamic_pointer_cast<KOVAChartletAttachment>(attachment)) {
                kinds.emplace_back("chartlet");
            } else {
                kinds.push_back(std::to_string(message->messageType()));
            }
        }
        return kinds;
    }
    // The microphone hears a tone for `seconds`.
    void speak(double seconds) {
        // Writes the tone to a file and makes it the microphone's input until TearDown clears it.
        // The tone must last longer than the longest recording of the test.
        const auto wav = testing::wavFile(testing::toneSamples(seconds));
        const auto path = home() + "/voice.wav";
        fileio::writeFileAtomically(path, std::string(wav.begin(), wav.end()), 0644);
        Microphone::shared().setInputFile(path);
    }

    std::shared_ptr<KOVASessionViewController> screen;
    std::shared_ptr<ui::NavigationController> stack;
    std::shared_ptr<testing::ChatRecorder> bobChat = std::make_shared<testing::ChatRecorder>();
    std::shared_ptr<testing::SystemNotificationRecorder> bobNotices =
        std::make_shared<testing::SystemNotificationRecorder>();
};

TEST_F(KOVASessionViewControllerTest, TitleBarButtonsAndBurnAfterReadingFollowTheConversation) {
    struct Case {
        ImSession session;
        std::string title;
        std::vector<std::string> buttons;  // rightmost first
        bool burnAfterReading;
    };
    // Burn-after-reading is offered only in a chat with another person. The chat with oneself has
    // no card button either, since there is no peer to show, and a team's title carries its member
    // count, here 3.
    const std::vector<Case> cases{
        {kToBob, "Bob", {"onTouchUpInfoBtn", "enterHistory"}, true},
        {kToMyself, "我的电脑", {"enterHistory"}, false},
        {kClassOne, "Class One(3)", {"enterTeamCard", "enterHistory"}, false},
    };
    for (const auto device : {ui::DeviceProfile::Phone, ui::DeviceProfile::Tablet}) {
        useDevice(device);
        for (const auto& c : cases) {
            SCOPED_TRACE(c.title);
            open(c.session);
            EXPECT_THAT(driver.snapshot(), ShowsText(c.title));
            EXPECT_EQ(rightButtons(), c.buttons);
            for (const auto& id : c.buttons) {
                EXPECT_TRUE(driver.existsId(id)) << id;
            }
            // The chat was opened anew for this case, so the panel is closed and one tap opens it.
            driver.tapId("more");
            EXPECT_TRUE(driver.exists("相册"));
            EXPECT_TRUE(driver.exists("拍摄"));
            EXPECT_TRUE(driver.exists("位置"));
            EXPECT_EQ(driver.exists("阅后即焚"), c.burnAfterReading);
        }
    }
}

TEST_F(KOVASessionViewControllerTest, ATeamChatsTitleFollowsARenameWhileOpen) {
    // The real provider replaces the fixture's: that one returns a fixed name for a team and would
    // not follow the rename.
    ChatKit::shared().setProvider(KOVADataManager::sharedInstance());
    declare({}, {{"team-2", "英语角", ImTeamTypeNormal, "alice", {"alice", "bob"}}});
    open(ImSession::make("team-2", ImSessionType::Team));
    EXPECT_EQ(screen->title(), "英语角(2)");

    // bob renames the team from his phone, so alice's open chat learns of it from the service and
    // not from an action of its own. The count of 2 has to survive the change.
    phone->teamService()->updateTeamName("英语角二", "team-2", nullptr);
    testing::waitForIdle();
    EXPECT_EQ(screen->title(), "英语角二(2)");
    EXPECT_THAT(driver.snapshot(), ShowsText("英语角二(2)"));
}

TEST_F(KOVASessionViewControllerTest, ThePeersTypingHoldsTheTitleFiveSecondsAfterTheLastNotice) {
    for (const auto device : {ui::DeviceProfile::Phone, ui::DeviceProfile::Tablet}) {
        useDevice(device);
        open();
        bobTypes();
        EXPECT_EQ(screen->title(), kTyping);
        EXPECT_THAT(driver.snapshot(), ShowsText(kTyping));
        // The notices come at 0 and 4 seconds, and each starts the five seconds again, so the
        // title holds until 9. At 8.9 it still shows typing and at 9.1 the name. If the second
        // notice did not restart the wait, the name would be back at 5 and the first check would
        // fail.
        driver.advanceClock(4);
        bobTypes();
        driver.advanceClock(4.9);
        EXPECT_EQ(screen->title(), kTyping) << "8.9 s after the first notice";
        driver.advanceClock(0.2);
        EXPECT_EQ(screen->title(), "Bob") << "9.1 s after the first";
    }
}

TEST_F(KOVASessionViewControllerTest, NoticesThatAreNotThePeersTypingChangeNoTitle) {
    struct Case {
        const char* what;
        ImSession session;
        std::string content;
        bool onlineOnly;
        bool blackListed;
    };
    const std::string typing = Value{{"id", 1}}.dump();
    // Each row departs from a valid typing notice in one respect: the chat that is open, the
    // online-only mark, the content or the black list. So a row that fails names the condition
    // that is not kept.
    const std::vector<Case> cases{
        {"another sender's", kToCarol, typing, true, false},
        {"in a team chat", kClassOne, typing, true, false},
        {"kept for offline users", kToBob, typing, false, false},
        {"a text notice", kToBob, Value{{"id", 2}, {"content", "hi"}}.dump(), true, false},
        {"not JSON", kToBob, "typing", true, false},
        {"not an object", kToBob, "[1]", true, false},
        {"from a black-listed peer", kToBob, typing, true, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Nothing takes bob off the black list again, so this case has to be the last; before
        // others it would silence their notices too and make them pass for the wrong reason.
        if (c.blackListed) {
            device->userService()->addToBlackList("bob", nullptr);
            testing::waitForIdle();
        }
        open(c.session);
        const auto title = screen->title();
        bobNotifies(c.content, c.onlineOnly);
        EXPECT_EQ(screen->title(), title);
        // Six seconds outlast the five of a typing title, so nothing from this case can reach into
        // the next.
        driver.advanceClock(6);
    }
}

TEST_F(KOVASessionViewControllerTest, TypingSendsTheTypingNoticeToThePeerButNotInTheChatWithOneself) {
    // The chat with oneself comes first, while the recorder is still empty. The single notice
    // counted afterwards must then belong to the chat with bob.
    open(kToMyself);
    driver.typeInto(driver.findByKind<ui::TextField>(), "嗨");
    testing::waitForIdle();
    EXPECT_THAT(bobNotices->custom, IsEmpty());

    open(kToBob);
    driver.typeInto(driver.findByKind<ui::TextField>(), "嗨");
    testing::waitForIdle();
    ASSERT_EQ(bobNotices->custom.size(), 1u);
    EXPECT_EQ(bobNotices->custom[0].content, Value({{"id", 1}}).dump());
    EXPECT_EQ(bobNotices->custom[0].sender, "alice");
}

TEST_F(KOVASessionViewControllerTest, TheHistoryMenuOpensTheCloudAndLocalHistories) {
    struct Case {
        const char* button;
        bool remote;
    };
    for (const auto& c : {Case{"云消息记录", true}, Case{"搜索本地消息记录", false}}) {
        SCOPED_TRACE(c.button);
        open();
        driver.tapId("enterHistory");
        EXPECT_EQ(alertTitle(), "选择操作");
        EXPECT_THAT(alertButtons(),
                    ElementsAre("云消息记录", "搜索本地消息记录", "清空本地聊天记录", "取消"));
        driver.pressAlertButton(c.button);
        testing::waitForIdle();
        // Both kinds are checked in each round, so the menu item has to open its own history and
        // not the other one.
        EXPECT_EQ(topScreen<KOVASessionRemoteHistoryViewController>(stack) != nullptr, c.remote);
        EXPECT_EQ(topScreen<KOVASessionLocalHistoryViewController>(stack) != nullptr, !c.remote);
    }
}

TEST_F(KOVASessionViewControllerTest, ClearingTheLocalHistoryAsksFirstAndTakesTheRecentSessionToo) {
    sendTextsFrom(*phone, {"一", "二"}, kToAlice);
    struct Case {
        const char* answer;
        std::vector<std::string> rows;
    };
    // Cancelling has to come first: once the clearing is confirmed there is nothing left to keep.
    // The first round thus proves that the question alone deletes nothing.
    for (const auto& c : {Case{"取消", {"一", "二"}}, Case{"确定", {}}}) {
        SCOPED_TRACE(c.answer);
        open();
        driver.tapId("enterHistory");
        driver.pressAlertButton("清空本地聊天记录");
        EXPECT_EQ(alertTitle(), "确定清空聊天记录？");
        EXPECT_THAT(alertButtons(), ElementsAre("确定", "取消"));
        driver.pressAlertButton(c.answer);
        testing::waitForIdle();

        EXPECT_EQ(shownTexts(), c.rows);
        EXPECT_EQ(device->conversationService()->messagesInSession(kToBob, nullptr, 10).size(),
                  c.rows.size());
        const auto recent = device->conversationService()->allRecentSessions();
        // Turns the expected rows into the expected number of recent sessions: 2 / 2 = 1 while the
        // messages are there, 0 / 2 = 0 after the clearing.
        EXPECT_EQ(recent.size(), c.rows.size() / 2);
    }
    EXPECT_EQ(phone->conversationService()->messagesInSession(kToAlice, nullptr, 10).size(), 2u)
        << "the peer keeps his";
}

TEST_F(KOVASessionViewControllerTest, TheTeamCardButtonOpensTheCardOfTheTeamsKindUnlessTheUserLeftIt) {
    declare({}, {{"team-2", "英语角", ImTeamTypeNormal, "bob", {"alice", "bob"}},
                 {"class-2", "二班", ImTeamTypeAdvanced, "bob", {"alice", "bob"}},
                 {"team-3", "已解散", ImTeamTypeNormal, "bob", {"alice", "bob"}}});
    device->teamService()->quitTeam("class-2", nullptr);
    phone->teamService()->dismissTeam("team-3", nullptr);
    testing::waitForIdle();
    // The two teams fail in different ways: class-2 is one alice has left, while team-3 is no
    // longer known to her client at all. Only the first can be answered with "您已退出该群"; for the
    // second the button does nothing visible.
    ASSERT_FALSE(device->teamService()->isMyTeam("class-2"));
    ASSERT_FALSE(device->teamService()->teamById("team-3"));
    struct Case {
        const char* team;
        const char* cardTitle;  // null: no card
        bool leftToast;
    };
    for (const auto& c : {Case{"team-2", "英语角", false}, Case{"class-1", "Class One", false},
                          Case{"class-2", nullptr, true}, Case{"team-3", nullptr, false}}) {
        SCOPED_TRACE(c.team);
        open(ImSession::make(c.team, ImSessionType::Team));
        driver.tapId("enterTeamCard");
        testing::waitForIdle();
        if (c.cardTitle == nullptr) {
            EXPECT_EQ(topScreen(stack), screen);
            EXPECT_EQ(driver.exists("您已退出该群"), c.leftToast);
            // Lets the toast run out, so that the team-3 case, which expects none, does not see
            // the one from class-2.
            driver.advanceClock(2.1);
            EXPECT_THAT(driver.snapshot(), Not(ShowsText("您已退出该群")));
            continue;
        }
        EXPECT_EQ(topScreen(stack)->title(), c.cardTitle);
        // In this test the ids beginning with "class" are the advanced teams and those beginning
        // with "team" the normal ones, so the prefix tells which card class is due. A new team
        // must keep to this naming.
        const bool classGroup = std::string(c.team).starts_with("class");
        EXPECT_EQ(topScreen<ZYNAdvancedTeamCardViewController>(stack) != nullptr, classGroup);
        EXPECT_EQ(topScreen<ZYNNormalTeamCardViewController>(stack) != nullptr, !classGroup);
    }
}

TEST_F(KOVASessionViewControllerTest, ARecordingIsSentOnlyWhenLongerThanOneSecond) {
    struct Case {
        const char* what;
        double held;
        int failure;        // the service refuses the recording with this code; 0: it does not
        const char* toast;  // null: none
        double toastLeft;   // once the finger is up
        bool sent;
    };
    // One second is the limit and is itself too short: 1.0 is turned down and 1.1 is sent. The
    // order does not matter for the result, since only the middle case adds a message.
    const std::vector<Case> cases{
        {"exactly one second", 1.0, 0, "录音时间太短", 0.2, false},
        {"a tenth longer", 1.1, 0, nullptr, 0, true},
        // Refused as the finger goes down: its 2 s run while the finger stays.
        {"refused by the service", 1.5, 500, "录音失败", 0.5, false},
    };
    // Three seconds of tone, twice the longest hold of 1.5, so no recording ends early for want of
    // sound.
    speak(3);
    open();
    driver.tap("语音");
    std::size_t sent = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.failure != 0) {
            // Applies to the next recording only, and is set before the finger goes down because
            // that is when the service is asked.
            ImLocalService::shared()->failNextCall("record", c.failure);
        }
        driver.pressAndHold(driver.findById("record"), c.held);
        testing::waitForIdle();
        // bob's recorder is not emptied between the cases, so the expected number adds up: 0, 1,
        // 1.
        sent += c.sent ? 1 : 0;
        EXPECT_EQ(bobChat->received.size(), sent);
        if (c.toast != nullptr) {
            EXPECT_THAT(driver.snapshot(), ShowsText(c.toast));
            // The small margin takes the clock just past the toast's end. In the refused case 1.5
            // seconds are gone when the finger lifts; 0.5 + 0.05 more make 2.05, just over its 2
            // seconds.
            driver.advanceClock(c.toastLeft + 0.05);
            EXPECT_THAT(driver.snapshot(), Not(ShowsText(c.toast)));
        }
    }
    ASSERT_EQ(bobChat->received.size(), 1u);
    const auto audio = std::dynamic_pointer_cast<ImAudioObject>(bobChat->received[0]->messageObject);
    ASSERT_TRUE(audio);
    // The duration is kept in milliseconds: the 1.1 seconds of the hold, not the 3 seconds of the
    // tone.
    EXPECT_EQ(audio->duration, 1100);
}

TEST_F(KOVASessionViewControllerTest, EveryKindTheInputBarMakesReachesThePeer) {
    // Builds a sticker bundle with one catalog, "ajmd", and one picture. The sticker's id is the
    // file name without "@2x.png", which is why "001" is tapped and expected below.
    const auto bundle = home() + "/kit";
    const auto png = testing::tinyPng(8, 8, 0, 200, 0);
    std::filesystem::create_directories(bundle + "/Emoticon/Chartlet/ajmd/content");
    fileio::writeFileAtomically(bundle + "/Emoticon/Chartlet/ajmd/content/001@2x.png",
                                std::string(png.begin(), png.end()), 0644);
    ChatKitChartletCatalog::setBundlePathForTesting(bundle);
    // The permission and the geocoder's answer are in place before the location screen opens, so
    // that it can turn the position sent later into a place at once.
    LocationManager::setAuthorizationStatus(LocationAuthorizationStatus::AuthorizedAlways);
    Geocoder::setAnswer({testing::shenzhenPlacemark()});
    photoToPick();
    open();

    driver.typeInto(driver.findByKind<ui::TextField>(), "你好");
    driver.tap("发送");
    testing::waitForIdle();
    // The steps keep a fixed order and wait for each delivery, because the received list is
    // compared as a whole and its entries are then read by index.
    chooseMoreItem("相册");
    usePhoto();
    chooseMoreItem("阅后即焚");
    EXPECT_THAT(alertButtons(), ElementsAre("从相册中选取", "取消")) << "no camera on this device";
    driver.pressAlertButton("从相册中选取");
    usePhoto();
    chooseMoreItem("位置");
    // The position is reported only now, while the location screen is open and listening; its
    // "action" button then sends the place.
    LocationManager::sendLocation({22.54, 113.95});
    testing::waitForIdle();
    driver.tap(driver.findById("action"));
    testing::waitForIdle();
    driver.tap("表情");
    driver.tap("ajmd");
    driver.tap(driver.findById("001"));
    testing::waitForIdle();

    EXPECT_EQ(topScreen(stack), screen);
    // In order: the text, the album picture, the burn-after-reading picture, the location and the
    // sticker. Entries 3 and 4 are read again below, so a kind added in between would shift those
    // indexes.
    EXPECT_EQ(receivedKinds(), (std::vector<std::string>{"0", "1", "snapchat", "4", "chartlet"}));
    EXPECT_EQ(bobChat->received[0]->text, "你好");
    const auto location = std::dynamic_pointer_cast<ImLocationObject>(bobChat->received[3]->messageObject);
    ASSERT_TRUE(location);
    EXPECT_DOUBLE_EQ(location->latitude, 22.54);
    const auto sticker = std::dynamic_pointer_cast<KOVAChartletAttachment>(
        std::dynamic_pointer_cast<ImCustomObject>(bobChat->received[4]->messageObject)->attachment);
    EXPECT_EQ(sticker->chartletId, "001");
    EXPECT_EQ(sticker->chartletCatalog, "ajmd");
    // One row for each of the five messages, so neither the sending nor the delivery doubled a
    // row.
    EXPECT_EQ(screen->messageModels().size(), 5u);
}

// On a full disk a text and a picture fail and say so once; they stay in the chat left and
// opened again, and the text goes once there is room and its resend mark is tapped.
TEST_F(KOVASessionViewControllerTest, MessagesThatCouldNotBeSavedStayToBeSentAgain) {
    photoToPick();
    open();
    {
        // The disk is full only while this object lives. The braces end the shortage before the
        // chat is left, so the resending further down finds room.
        const testing::FullDisk full;
        driver.typeInto(driver.findByKind<ui::TextField>(), "你好");
        driver.tap("发送");
        testing::waitForIdle();
        EXPECT_TRUE(driver.exists("存储空间不足，消息未能保存"));
        // Lets the first toast run out. One that is there after the picture would then be a second
        // one, which is what the check after the block rules out.
        driver.advanceClock(2.5);
        chooseMoreItem("相册");
        usePhoto();
    }
    EXPECT_FALSE(driver.exists("存储空间不足，消息未能保存")) << "said once";
    EXPECT_EQ(screen->messageModels().size(), 2u);

    // The new controller has none of the old one's rows, so two rows after opening mean that the
    // unsaved messages outlive the screen they were sent from.
    stack->popViewControllerAnimated(false);
    testing::waitForIdle();
    open();
    ASSERT_EQ(screen->messageModels().size(), 2u);
    EXPECT_EQ(driver.findAllById("resend").size(), 2u);
    const auto text =
        std::dynamic_pointer_cast<ChatKitMessageCell>(screen->tableView()->cellForRowAtIndexPath({0, 0}));
    ASSERT_EQ(text->model()->message->text, "你好");
    // Two resend marks are on the screen, so the text's own button is taken from its cell. Once
    // the text has gone one mark is left, and the picture's can be found by its id alone.
    driver.tap(text->resendButton());
    testing::waitForIdle();
    EXPECT_EQ(driver.findAllById("resend").size(), 1u);
    EXPECT_EQ(receivedKinds(), (std::vector<std::string>{"0"}));
    // The picture's file, which the full disk refused, is written when it is sent again.
    driver.tapId("resend");
    testing::waitForIdle();
    EXPECT_FALSE(driver.existsId("resend"));
    EXPECT_EQ(receivedKinds(), (std::vector<std::string>{"0", "1"}));
    // The message that was sent again is the same row, now with its file on disk.
    const auto picture =
        std::dynamic_pointer_cast<ImImageObject>(screen->messageModels().back()->message->messageObject);
    ASSERT_TRUE(picture);
    EXPECT_TRUE(std::filesystem::exists(picture->path));
}

// With both messaging stores damaged under the open chat, a text cannot be saved though the disk
// has room: it fails with its resend mark, and the toast blames no full disk.
TEST_F(KOVASessionViewControllerTest, AMessageADamagedStoreCouldNotSaveIsNotBlamedOnTheDisk) {
    // The chat opens while both stores are still sound; they are damaged under it afterwards, so
    // it is the saving that fails and not the opening.
    open();
    testing::damageDatabaseInPlace(home() + "/Library/ImClient/device.sqlite");
    testing::damageDatabaseInPlace(home() + "/Library/ImService/service.sqlite");
    driver.typeInto(driver.findByKind<ui::TextField>(), "你好");
    driver.tap("发送");
    testing::waitForIdle();
    // The full-disk toast ends in these same words, so a check for them inside a longer text would
    // accept the wrong toast. Hence the separate check that the disk is not mentioned anywhere.
    EXPECT_TRUE(driver.exists("消息未能保存"));
    EXPECT_FALSE(driver.existsContaining("存储空间不足"));
    EXPECT_TRUE(driver.existsId("resend"));
    EXPECT_THAT(receivedKinds(), IsEmpty());
}

TEST_F(KOVASessionViewControllerTest, TheSnapchatSheetOffersTheCameraOnlyWhereThereIsOne) {
    photoToPick();
    open();
    chooseMoreItem("阅后即焚");
    EXPECT_EQ(alertTitle(), "请选择");
    EXPECT_THAT(alertButtons(), ElementsAre("从相册中选取", "取消"));
    driver.pressAlertButton("取消");
    EXPECT_FALSE(driver.exists("使用照片")) << "no picker";
    chooseMoreItem("拍摄");
    EXPECT_EQ(alertMessage(), "检测不到相机设备");
    driver.pressAlertButton("确定");

    // The camera appears while the same chat is open, and the next sheet must offer it. The screen
    // therefore has to ask for the camera each time it builds the sheet, not once when it opens.
    ui::ImagePickerController::setCameraAvailable(true);
    chooseMoreItem("阅后即焚");
    EXPECT_THAT(alertButtons(), ElementsAre("拍照", "从相册中选取", "取消"));
    driver.pressAlertButton("拍照");
    EXPECT_TRUE(driver.exists("相机"));
    usePhoto();
    chooseMoreItem("拍摄");
    EXPECT_TRUE(driver.exists("相机"));
    usePhoto();

    EXPECT_EQ(receivedKinds(), (std::vector<std::string>{"snapchat", "1"}))
        << "the photo after a burn-after-reading one is a normal image";
    EXPECT_FALSE(driver.exists("使用照片"));
}

TEST_F(KOVASessionViewControllerTest, TappingAReceivedMessageOpensItsViewer) {
    auto location = std::make_shared<ImLocationObject>();
    location->latitude = 31.2397;
    location->longitude = 121.4998;
    location->title = "外滩";
    auto file = std::make_shared<ImFileObject>();
    file->path = home() + "/notes.pdf";
    file->displayName = "notes.pdf";
    const auto pdf = testing::tinyPdf();
    fileio::writeFileAtomically(file->path, std::string(pdf.begin(), pdf.end()), 0644);
    auto video = std::make_shared<ImVideoObject>();
    video->path = home() + "/clip.mp4";
    const auto mp4 = testing::tinyMp4();
    fileio::writeFileAtomically(video->path, std::string(mp4.begin(), mp4.end()), 0644);
    for (const std::shared_ptr<ImMessageObject>& object :
         std::vector<std::shared_ptr<ImMessageObject>>{location, file, video}) {
        auto message = std::make_shared<ImMessage>();
        message->messageObject = object;
        // A second between the messages gives them different times, so the rows follow the order
        // of sending and the row numbers of the cases hold.
        driver.advanceClock(1);
        sendFrom(*phone, message, kToAlice);
    }
    // The text comes last and becomes row 3. It is looked up by its words, as a tap on its link is
    // handled differently from a tap on a bubble.
    sendFrom(*phone, textMessage("看 https://ab.cd/x 吧"), kToAlice);
    open();
    ASSERT_EQ(screen->messageModels().size(), 4u);

    struct Case {
        int row;
        // A plain function pointer is enough because the lambdas capture nothing. Each asks
        // whether the top screen is of the viewer class that belongs to its row.
        bool (*opened)(const std::shared_ptr<ui::ViewController>&);
    };
    const std::vector<Case> cases{
        {0,
         [](const auto& top) {
             return std::dynamic_pointer_cast<KOVALocationViewController>(top) != nullptr;
         }},
        {1,
         [](const auto& top) {
             return std::dynamic_pointer_cast<KOVAFilePreViewController>(top) != nullptr;
         }},
        {2,
         [](const auto& top) { return std::dynamic_pointer_cast<KOVAVideoViewController>(top) != nullptr; }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.row);
        driver.tap(cellAt(c.row)->bubbleView());
        testing::waitForIdle();
        EXPECT_TRUE(c.opened(topScreen(stack)));
        // Back to the chat without animation, since the next round taps a bubble of the same chat.
        stack->popViewControllerAnimated(false);
        testing::waitForIdle();
    }

    const auto label = driver.find("看 https://ab.cd/x 吧");
    // The link begins after "看 ", so the tap goes 30 points in at half the label's height: past
    // the plain text and onto the address.
    driver.tapAt(label, {30, label->bounds().height() / 2});
    EXPECT_THAT(driver.snapshot(), ShowsText("tap link : https://ab.cd/x"));
    EXPECT_EQ(topScreen(stack), screen);

    // The sender's picture opens his card and not a viewer. It comes last because it leaves the
    // chat with no pop after it.
    driver.tap(cellAt(0)->headImageView());
    testing::waitForIdle();
    const auto card = topScreen<KOVAPersonalCardViewController>(stack);
    ASSERT_TRUE(card);
    EXPECT_EQ(card->userId(), "bob");
}

TEST_F(KOVASessionViewControllerTest,
       TappingAnImageOpensItsPictureAndFetchesItsMissingFileUnlessTheFetchFails) {
    struct Case {
        const char* what;
        int failure;  // the service refuses the download with this code; 0: it does not
        bool offline;
        bool fetched;
    };
    const auto jpeg = testing::tinyJpeg(16, 12, 0, 0, 200);
    const auto photo = home() + "/sent.jpg";
    fileio::writeFileAtomically(photo, std::string(jpeg.begin(), jpeg.end()), 0644);
    for (const auto& c : {Case{"refused", 500, false, false}, Case{"offline", 0, true, false},
                          Case{"fetched", 0, false, true}}) {
        SCOPED_TRACE(c.what);
        auto image = std::make_shared<ImImageObject>();
        image->path = photo;
        image->displayName = "课堂.jpg";
        auto message = std::make_shared<ImMessage>();
        message->messageObject = image;
        sendFrom(*phone, message, kToAlice);
        open();
        // Every round sends another picture and keeps those before it, so the newest one is in the
        // last row and not always in row 0.
        const auto row = static_cast<int>(screen->messageModels().size()) - 1;
        const auto received =
            std::dynamic_pointer_cast<ImImageObject>(screen->messageModels().back()->message->messageObject);
        ASSERT_TRUE(received);
        // The path is known as soon as the message arrives, though no file lies there yet. Without
        // this check a file already fetched would make the later comparison worthless.
        ASSERT_FALSE(std::filesystem::exists(received->path)) << "not fetched before the tap";
        // Set after the chat is open and right before the tap, so the refusal meets the download
        // that the tap starts.
        if (c.failure != 0) {
            ImLocalService::shared()->failNextCall("download", c.failure);
        }
        // Offline for the tap only: sending the message and opening the chat need the service, and
        // the next round needs it again.
        ImLocalService::shared()->setOnline(!c.offline);
        driver.tap(cellAt(row)->bubbleView());
        testing::waitForIdle();
        ImLocalService::shared()->setOnline(true);
        const auto gallery = topScreen<KOVAGalleryViewController>(stack);
        ASSERT_TRUE(gallery) << "the picture opens whether or not its file is here";
        // The gallery gets both the local path and the address, so it can show the picture even
        // when the file is missing.
        EXPECT_EQ(gallery->currentItem().thumbPath, received->path);
        EXPECT_EQ(gallery->currentItem().imageURL, received->url);
        EXPECT_EQ(gallery->title(), "课堂.jpg");
        stack->popViewControllerAnimated(false);
        testing::waitForIdle();
        EXPECT_EQ(std::filesystem::exists(received->path), c.fetched);
        // The snapshot writes a drawn picture as its file name without extension in this form.
        // Finding it shows that the row now draws the file; a round without a fetch must not show
        // it.
        const auto shown = "[image=" + std::filesystem::path(received->path).stem().string() + "]";
        EXPECT_EQ(driver.snapshot().find(shown) != std::string::npos, c.fetched)
            << "the row is redrawn from the file once it is here";
        EXPECT_EQ(topScreen(stack), screen);
    }
}

TEST_F(KOVASessionViewControllerTest, ReleasingABurnAfterReadingPictureDestroysItAndOnlyItsOwnFile) {
    struct Case {
        const char* what;
        bool digestName;  // the md5 the peer sent names a file of the image folder
    };
    // Where a peer's "../x" would lead if it were joined to the folder.
    const auto outside = KOVAFileLocationHelper::filepathForImage("../x.jpg");
    fileio::writeFileAtomically(outside, "keep", 0644);
    for (const auto& c : {Case{"its picture", true}, Case{"a peer's ../x", false}}) {
        SCOPED_TRACE(c.what);
        auto snap = std::make_shared<KOVASnapchatAttachment>();
        snap->setImage(ui::Image::imageWithSize({8, 6}, c.what));
        // The path is read before the digest is changed below, because it follows from the digest.
        // It is the file that setImage has just made.
        const auto picture = snap->filepath();
        if (!c.digestName) {
            // A digest with a path in it names no file of the image folder. Destroying the message
            // must then leave both the picture and the file outside the folder alone.
            snap->md5 = "../x";
            snap->url = files.url("/snap/x.jpg");
        }
        auto custom = std::make_shared<ImCustomObject>();
        custom->attachment = snap;
        auto message = std::make_shared<ImMessage>();
        message->messageObject = custom;
        sendFrom(*phone, message, kToAlice);
        open();
        // One message again in the second round: the first round's was destroyed when its finger
        // lifted.
        ASSERT_EQ(screen->messageModels().size(), 1u);

        const auto content = driver.findByKind<KOVASessionSnapchatContentView>();
        driver.longPressAndHold(content, [&] { driver.advanceClock(1); });
        testing::waitForIdle();
        driver.advanceClock(0.3);  // the picture shrinks away

        EXPECT_TRUE(screen->messageModels().empty());
        EXPECT_TRUE(device->conversationService()->messagesInSession(kToBob, nullptr, 10).empty());
        EXPECT_EQ(UIViewKOVAPresent::presentedView(content), nullptr);
        // Both clients of the test use the same image folder, so in the first case the picture
        // written for sending is also the file that is destroyed. In the second the message's
        // digest does not lead to it, and it stays.
        EXPECT_EQ(std::filesystem::exists(picture), !c.digestName) << "the sender's own copy stays";
        EXPECT_TRUE(std::filesystem::exists(outside));
        // Turning is blocked while a picture is held open, so the end of the press has to allow it
        // again.
        EXPECT_TRUE(screen->shouldAutorotate());
    }
}

TEST_F(KOVASessionViewControllerTest, TheFrameRateShowsAtTheListsTopRightOnlyWhenAskedFor) {
    open();
    EXPECT_FALSE(driver.existsKind("KOVAFPSLabel"));
    // The setting is changed after the first chat was opened and checked on newly opened ones. An
    // open chat is not expected to pick it up.
    UserDefaults::standardUserDefaults().setObject("show_fps_for_app", true);
    for (const auto device : {ui::DeviceProfile::Phone, ui::DeviceProfile::Tablet}) {
        useDevice(device);
        open();
        const auto label = driver.findByKind<KOVAFPSLabel>();
        EXPECT_EQ(label->frame().maxX(), screen->view()->bounds().size.width);
        EXPECT_EQ(label->frame().origin.y, screen->tableView()->frame().origin.y);
    }
}

// Calls, the whiteboard, janken, files and tips: actions the class keeps though no panel item
// offers them.
TEST_F(KOVASessionViewControllerTest, ACallStartsOnlyWithANetworkAndAPeerOtherThanOneself) {
    struct Case {
        const char* what;
        ImSession session;
        int network;
        std::vector<std::string> toasts;
    };
    // The network and the peer are checked independently, so calling oneself without a network
    // brings both toasts. A call starts only where the list of toasts is empty.
    const std::vector<Case> cases{
        {"to bob", kToBob, ReachabilityMonitor::kReachableViaWiFi, {}},
        {"to oneself", kToMyself, ReachabilityMonitor::kReachableViaWWAN, {"不能和自己通话哦"}},
        {"offline, to oneself",
         kToMyself,
         ReachabilityMonitor::kNotReachable,
         {"请检查网络", "不能和自己通话哦"}},
        {"offline", kToBob, ReachabilityMonitor::kNotReachable, {"请检查网络"}},
    };
    for (const auto& c : cases) {
        for (const bool video : {false, true}) {
            SCOPED_TRACE(std::string(c.what) + (video ? " (video)" : " (audio)"));
            ReachabilityMonitor::shared().setStatus(c.network);
            open(c.session);
            video ? screen->mediaVideoChatPressed() : screen->mediaAudioChatPressed();
            testing::waitForIdle();
            for (const auto& toast : c.toasts) {
                EXPECT_THAT(driver.snapshot(), ShowsText(toast));
            }
            const auto call = topScreen<KOVANetChatViewController>(stack);
            EXPECT_EQ(call != nullptr, c.toasts.empty());
            if (call) {
                // The first lookup accepts both kinds of call, since the video screen is also a
                // KOVANetChatViewController. This cast tells them apart.
                EXPECT_EQ(std::dynamic_pointer_cast<KOVAVideoChatViewController>(call) != nullptr, video);
                EXPECT_EQ(call->callInfo()->callee, "bob");
                EXPECT_EQ(call->callInfo()->caller, "alice");
                EXPECT_TRUE(stack->isNavigationBarHidden());
            }
            // Lets the toasts go before the next round, which may expect a different set.
            driver.advanceClock(2.1);
        }
    }
}

TEST_F(KOVASessionViewControllerTest,
       JankenAndAPackedFileReachThePeerATipFailsAndTheWhiteboardOpensAsCaller) {
    open();
    screen->mediaJankenponPressed();
    testing::waitForIdle();
    screen->mediaTipPressed();
    EXPECT_EQ(alertMessage(), "输入提醒");
    EXPECT_THAT(alertButtons(), ElementsAre("取消", "确定"));
    driver.type("记得交作业");  // the alert's field has the keyboard
    driver.pressAlertButton("确定");
    testing::waitForIdle();
    screen->mediaFileTransPressed();
    // The list of files has to be on the screen before one of them can be tapped.
    driver.settle();
    driver.tap("welcome.json");
    testing::waitForIdle();

    // Three things were sent but two arrive, in the order janken, file. The tip must be missing
    // here and is looked up in alice's own store below.
    ASSERT_EQ(bobChat->received.size(), 2u);
    const auto janken = std::dynamic_pointer_cast<KOVAJanKenPonAttachment>(
        std::dynamic_pointer_cast<ImCustomObject>(bobChat->received[0]->messageObject)->attachment);
    ASSERT_TRUE(janken);
    // The hand is not fixed by the test, so only its range of 1 to 3 is checked.
    EXPECT_GE(janken->value, 1);
    EXPECT_LE(janken->value, 3);
    // Only the service posts tips: the client's stays on this device, failed.
    const auto mine = device->conversationService()->messagesInSession(kToBob, nullptr, 10);
    const auto tip = std::find_if(mine.begin(), mine.end(), [](const auto& message) {
        return message->messageType() == kImMessageTypeTip;
    });
    ASSERT_NE(tip, mine.end());
    EXPECT_EQ((*tip)->text, "记得交作业");
    EXPECT_EQ((*tip)->deliveryState, kImMessageDeliveryStateFailed);
    const auto file = std::dynamic_pointer_cast<ImFileObject>(bobChat->received[1]->messageObject);
    ASSERT_TRUE(file);
    EXPECT_EQ(file->displayName, "welcome.json");
    EXPECT_EQ(topScreen(stack), screen);

    screen->mediaWhiteBoardPressed();
    testing::waitForIdle();
    // The whiteboard is presented over the chat instead of pushed, so it is looked up from the
    // screen and not from the stack.
    const auto board = presentedScreen<KOVAWhiteboardViewController>(screen);
    ASSERT_TRUE(board);
    EXPECT_TRUE(board->isCaller());
    EXPECT_EQ(board->peerID(), "bob");
    EXPECT_EQ(board->types(), 5);
    EXPECT_EQ(board->info(), "白板演示");
}

TEST_F(KOVASessionViewControllerTest, TheReadMarkShowsOnlyOnWhatThePeerRead) {
    open();
    // Both leave within the same second: the read mark must not go by time alone.
    for (const auto* text : {"一", "二"}) {
        driver.typeInto(driver.findByKind<ui::TextField>(), text);
        driver.tap("发送");
        testing::waitForIdle();
    }
    // bob confirms the first text only. The receipt is built from his own copy of the message, as
    // his client would do it.
    for (const auto& message : phone->conversationService()->messagesInSession(kToAlice, nullptr, 10)) {
        if (message->text == "一") {
            phone->chatService()->sendMessageReceipt(ImMessageReceipt(*message), nullptr);
        }
    }
    testing::waitForIdle();

    std::vector<std::string> labelled;
    for (int row = 0; row < 2; ++row) {
        const auto cell = cellAt(row);
        // The cell may be missing when its row is not visible; such a row adds nothing and the
        // list below then comes out short.
        if (cell && !cell->readLabel()->isHidden()) {
            labelled.push_back(cell->model()->message->text);
        }
    }
    EXPECT_THAT(labelled, ElementsAre("一"));
    // The label and the stored flag are compared separately, since a right mark on the screen
    // would be lost on the next opening if the store did not have it.
    std::vector<std::string> stored;
    for (const auto& message : device->conversationService()->messagesInSession(kToBob, nullptr, 10)) {
        if (message->isRemoteRead) {
            stored.push_back(message->text);
        }
    }
    EXPECT_THAT(stored, ElementsAre("一")) << "as this device keeps them";
}

TEST_F(KOVASessionViewControllerTest, TheCardButtonOpensTheConversationsCard) {
    open();
    driver.tapId("onTouchUpInfoBtn");
    testing::waitForIdle();
    const auto card = topScreen<KOVASessionCardViewController>(stack);
    ASSERT_TRUE(card);
    EXPECT_EQ(card->session().sessionId, "bob");
}

// The camera asks for the user's leave; the burn-after-reading sheet does not.
TEST_F(KOVASessionViewControllerTest, TheCameraOpensOnlyWhereTheUserAllowedIt) {
    using Status = ui::ImagePickerController::CameraAuthorizationStatus;
    struct Case {
        const char* what;
        Status status;
        bool opens;
    };
    ui::ImagePickerController::setCameraAvailable(true);
    photoToPick();
    // "Not asked yet" counts as allowed here: the camera opens, and only a refusal already made
    // brings the alert.
    for (const auto& c :
         {Case{"restricted", Status::Restricted, false}, Case{"denied", Status::Denied, false},
          Case{"not asked yet", Status::NotDetermined, true}, Case{"allowed", Status::Authorized, true}}) {
        SCOPED_TRACE(c.what);
        ui::ImagePickerController::setCameraAuthorizationStatus(c.status);
        open();
        chooseMoreItem("拍摄");
        if (c.opens) {
            EXPECT_TRUE(driver.exists("相机"));
            usePhoto();
        } else {
            EXPECT_EQ(alertMessage(), "相机权限受限");
            EXPECT_THAT(alertButtons(), ElementsAre("确定"));
            driver.pressAlertButton("确定");
            EXPECT_FALSE(driver.exists("相机"));
        }

        chooseMoreItem("阅后即焚");
        driver.pressAlertButton("拍照");
        EXPECT_TRUE(driver.exists("相机"));
        usePhoto();
    }
    // The restricted and denied rounds deliver just the burn-after-reading picture each. The two
    // others first deliver the camera's normal image and then that picture, which gives the pairs
    // "1", "snapchat".
    EXPECT_EQ(receivedKinds(),
              (std::vector<std::string>{"snapchat", "snapchat", "1", "snapchat", "1", "snapchat"}));
}

// A movie comes only from the camera: the album and the burn-after-reading sheet offer pictures
// only, also after the camera offered movies on the same picker.
TEST_F(KOVASessionViewControllerTest, AMovieFromTheCameraReachesThePeerAsAVideoOrSaysItWasNotSent) {
    ui::ImagePickerController::setCameraAvailable(true);
    ui::ImagePickerController::setCameraAuthorizationStatus(
        ui::ImagePickerController::CameraAuthorizationStatus::Authorized);
    // The file has a .mov name but MP4 content, so the test can check below both that the sent
    // file is renamed to .mp4 and that its bytes are unchanged.
    const auto mp4 = testing::tinyMp4();
    const auto movie = home() + "/taken.mov";
    fileio::writeFileAtomically(movie, std::string(mp4.begin(), mp4.end()), 0644);
    ui::ImagePickerController::setMovieFile(movie);
    struct Case {
        const char* what;
        // Forces the state the export ends in; without a value the export runs to its own end.
        std::optional<AssetExportSession::Status> end;
        bool sent;
    };
    std::size_t sent = 0;
    for (const auto& c : {Case{"failed", AssetExportSession::Status::Failed, false},
                          Case{"cancelled", AssetExportSession::Status::Cancelled, false},
                          Case{"exported", std::nullopt, true}}) {
        SCOPED_TRACE(c.what);
        AssetExportSession::setEndStateForTesting(c.end);
        open();
        chooseMoreItem("拍摄");
        driver.tap("使用视频");
        // Checked before waiting, while the export may still be running: the picker must not stay
        // open until the movie is ready.
        EXPECT_FALSE(driver.exists("相机")) << "the picker goes at once";
        testing::waitForIdle();
        // Adds up over the rounds to 0, 0, 1. Neither a failed nor a cancelled export may leave
        // anything at bob's.
        sent += c.sent ? 1 : 0;
        ASSERT_EQ(bobChat->received.size(), sent);
        EXPECT_EQ(driver.snapshot().find("发送失败") != std::string::npos, !c.sent);
        driver.advanceClock(2.1);
        EXPECT_THAT(driver.snapshot(), Not(ShowsText("发送失败")));
    }
    EXPECT_EQ(bobChat->received.back()->messageType(), kImMessageTypeVideo);
    const auto mine =
        std::dynamic_pointer_cast<ImVideoObject>(screen->messageModels().back()->message->messageObject);
    ASSERT_TRUE(mine);
    EXPECT_EQ(fileio::readFile(mine->path), std::string(mp4.begin(), mp4.end())) << "the movie as taken";
    EXPECT_EQ(std::filesystem::path(mine->path).extension(), ".mp4");
    // Only the folder of the helper's path is used, so the file name given to it does not matter.
    EXPECT_EQ(std::filesystem::path(mine->path).parent_path(),
              std::filesystem::path(KOVAFileLocationHelper::filepathForVideo("x.mp4")).parent_path());

    // The movie file is still set and the camera item has just offered movies. A picker that kept
    // that choice would show "使用视频" here instead of the photo button.
    for (const char* item : {"相册", "阅后即焚"}) {
        SCOPED_TRACE(item);
        chooseMoreItem(item);
        if (std::string(item) == "阅后即焚") {
            driver.pressAlertButton("拍照");
        }
        EXPECT_TRUE(driver.exists("使用照片")) << "pictures only";
        driver.tap("取消");
        testing::waitForIdle();
    }
    EXPECT_EQ(bobChat->received.size(), 1u);
}

// The burn-after-reading picture through the chat: held open over the window, destroyed on this
// device when the finger lifts.
class BurnAfterReadingChatTest : public KOVASessionViewControllerTest {
  protected:
    // Null when the row is missing or its bubble is of another kind, so a wrong row is noticed at
    // the press.
    std::shared_ptr<KOVASessionSnapchatContentView> snapContentAt(int row) const {
        const auto cell = cellAt(row);
        return cell ? std::dynamic_pointer_cast<KOVASessionSnapchatContentView>(cell->bubbleView()) : nullptr;
    }
    // Null while no picture is open. Should an older one still be shrinking away, the one found
    // last is taken.
    std::shared_ptr<SingleSnapView> shownPicture() const {
        const auto shown = driver.findAllByKind<SingleSnapView>();
        return shown.empty() ? nullptr : shown.back();
    }
    // Bob's picture, already at an address on the fixture server.
    void bobSendsPictureAt(const std::string& route) {
        // The attachment is made by hand with a digest and an address but without an image, so no
        // picture file lies on this device. Opening it has to go through the fixture server, where
        // the test decides how the reply comes.
        auto snap = std::make_shared<KOVASnapchatAttachment>();
        snap->md5 = "0123456789ABCDEF0123456789ABCDEF";
        snap->url = files.url(route);
        auto custom = std::make_shared<ImCustomObject>();
        custom->attachment = snap;
        auto message = std::make_shared<ImMessage>();
        message->messageObject = custom;
        sendFrom(*phone, message, kToAlice);
    }
    // What alice keeps of her chat with bob.
    std::size_t storedMessages() const {
        return device->conversationService()->messagesInSession(kToBob, nullptr, 10).size();
    }
};

TEST_F(BurnAfterReadingChatTest, TheSendersPictureOpensFromItsFileOnceDeliveredAndGoesFromThisDeviceOnly) {
    open();
    // Each its own picture: pictures of the same bytes share one file.
    photoToPick();
    // The first picture fails to be delivered and the second succeeds, which gives row 0 and row 1
    // the two states compared below.
    ImLocalService::shared()->failNextCall("sendMessage", 500);
    chooseMoreItem("阅后即焚");
    driver.pressAlertButton("从相册中选取");
    usePhoto();
    // Other bytes give the second picture its own file, and its width of 20 tells it from the
    // first one, 8 wide, when it is opened.
    const auto jpeg = testing::tinyJpeg(20, 10, 0, 200, 10);
    fileio::writeFileAtomically(home() + "/photo.jpg", std::string(jpeg.begin(), jpeg.end()), 0644);
    chooseMoreItem("阅后即焚");
    driver.pressAlertButton("从相册中选取");
    usePhoto();
    ASSERT_EQ(screen->messageModels().size(), 2u);
    ASSERT_EQ(bobChat->received.size(), 1u);
    // Looks the row up at the moment of the call. After the delivered picture is destroyed, row 0
    // is read again to show that the failed one is the one left.
    const auto filepathAt = [&](int row) {
        const auto custom =
            std::dynamic_pointer_cast<ImCustomObject>(screen->messageModels()[row]->message->messageObject);
        return std::dynamic_pointer_cast<KOVASnapchatAttachment>(custom->attachment)->filepath();
    };
    const auto failedFile = filepathAt(0);
    const auto deliveredFile = filepathAt(1);
    ASSERT_NE(failedFile, deliveredFile);

    // The checks run while the finger is still down. The failed picture must not open, and lifting
    // the finger must not destroy it, so both rows remain.
    driver.longPressAndHold(snapContentAt(0), [&] {
        driver.advanceClock(0.3);
        EXPECT_EQ(shownPicture(), nullptr) << "the service never held it";
        EXPECT_TRUE(screen->shouldAutorotate());
    });
    EXPECT_EQ(screen->messageModels().size(), 2u);

    // The sender already has the file, so opening his own picture may not add a request at the
    // server.
    const auto requestsBefore = files.requests().size();
    driver.longPressAndHold(snapContentAt(1), [&] {
        driver.advanceClock(0.3);
        const auto picture = shownPicture();
        ASSERT_NE(picture, nullptr);
        ASSERT_TRUE(picture->image());
        EXPECT_EQ(picture->image()->size().width, 20);
        EXPECT_TRUE(picture->progressView()->isHidden());
        EXPECT_FALSE(screen->shouldAutorotate());
        testing::waitForIdle();
    });
    // Lets the closing animation finish; only then are the missing view and the freed rotation
    // checked.
    driver.advanceClock(0.3);
    EXPECT_EQ(files.requests().size(), requestsBefore) << "nothing downloaded";
    EXPECT_EQ(shownPicture(), nullptr);
    EXPECT_TRUE(screen->shouldAutorotate());
    ASSERT_EQ(screen->messageModels().size(), 1u);
    EXPECT_EQ(filepathAt(0), failedFile);
    EXPECT_EQ(storedMessages(), 1u);
    EXPECT_FALSE(std::filesystem::exists(deliveredFile));
    EXPECT_TRUE(std::filesystem::exists(failedFile));
    EXPECT_EQ(phone->conversationService()->messagesInSession(kToAlice, nullptr, 10).size(), 1u)
        << "bob keeps his until he has viewed it";
}

// The bar follows the bytes and goes past 99 %, on either device.
TEST_F(BurnAfterReadingChatTest, TheReceiversBarFollowsTheDownloadWhileThePictureIsHeld) {
    // A picture of exactly 1000 bytes, so that the held parts are whole hundredths.
    auto jpeg = testing::tinyJpeg(30, 20, 200, 0, 0);
    // The whole JPEG lies within the part that is let through, and the rest up to 1000 bytes is
    // zeros. A picture still missing while the reply is held therefore shows that the screen waits
    // for the end of the download, not that it could not decode the bytes.
    ASSERT_LT(jpeg.size(), 990u);
    std::string body(jpeg.begin(), jpeg.end());
    body.resize(1000, '\0');
    struct Case {
        std::size_t held;
        bool barShown;
    };
    for (const auto device : {ui::DeviceProfile::Phone, ui::DeviceProfile::Tablet}) {
        useDevice(device);
        // 990 of 1000 bytes are 0.99 and the bar still shows; 995 are 0.995 and it is hidden,
        // although the picture is not there yet.
        for (const auto& c : {Case{990, true}, Case{995, false}}) {
            SCOPED_TRACE(c.held);
            testing::ReplyGate rest;
            // Every round has a route of its own, such as /snaps/990p, so its reply cannot be
            // mixed up with the held reply of another round.
            const auto route =
                "/snaps/" + std::to_string(c.held) + (device == ui::DeviceProfile::Phone ? "p" : "t");
            files.on("GET", route, rest.holdBodyAfter(Reply::file(body), c.held));
            bobSendsPictureAt(route);
            open();
            driver.longPressAndHold(snapContentAt(0), [&] {
                driver.advanceClock(0.25);
                const auto picture = shownPicture();
                ASSERT_NE(picture, nullptr);
                EXPECT_EQ(picture->frame(), ui::Screen::mainScreen().bounds());
                EXPECT_FALSE(screen->shouldAutorotate());
                // Computed in float like the bar's progress, so that the wait for "at least" this
                // part does not miss it by a rounding difference.
                const float part = static_cast<float>(c.held) / 1000;
                // The reply is still held, so the download cannot finish; the test waits for the
                // progress to reach the part let through, for at most 20 seconds.
                ASSERT_TRUE(MainLoop::main().runUntil(
                    [&] { return picture->progressView()->progress() >= part; }, 20));
                EXPECT_FLOAT_EQ(picture->progressView()->progress(), part);
                EXPECT_EQ(!picture->progressView()->isHidden(), c.barShown);
                EXPECT_EQ(picture->image(), nullptr);

                // The rest is let through while the finger is still down, since the picture has to
                // appear during the press.
                rest.open();
                ASSERT_TRUE(testing::waitForIdle());
                ASSERT_TRUE(picture->image());
                EXPECT_EQ(picture->image()->size().width, 30);
                EXPECT_TRUE(picture->progressView()->isHidden());
            });
            driver.advanceClock(0.3);
            EXPECT_TRUE(screen->messageModels().empty());
            EXPECT_TRUE(screen->shouldAutorotate());
        }
    }
}

TEST_F(BurnAfterReadingChatTest, APictureThatFailsOrIsLetGoBeforeItLoadsIsDestroyedAllTheSame) {
    // Outside the loop, so that the slow reply stays held until both rounds are over and can be
    // released after its message is gone.
    testing::ReplyGate never;
    files.on("GET", "/snaps/missing.jpg", Reply::withStatus(404));
    files.on("GET", "/snaps/slow.jpg", never.hold(Reply::file("late")));
    struct Case {
        const char* what;
        const char* route;
        bool failureShown;
    };
    for (const auto& c :
         {Case{"refused", "/snaps/missing.jpg", true}, Case{"let go early", "/snaps/slow.jpg", false}}) {
        SCOPED_TRACE(c.what);
        bobSendsPictureAt(c.route);
        open();
        driver.longPressAndHold(snapContentAt(0), [&] {
            driver.advanceClock(0.25);
            // The refused download can be waited for to its end. The held one has no end yet, so
            // the test waits until its request has reached the server; letting go earlier would
            // not interrupt a download.
            if (c.failureShown) {
                ASSERT_TRUE(testing::waitForIdle());
            } else {
                ASSERT_TRUE(
                    MainLoop::main().runUntil([&] { return !files.requestsTo(c.route).empty(); }, 20));
            }
            const auto picture = shownPicture();
            ASSERT_NE(picture, nullptr);
            EXPECT_EQ(driver.exists("下载图片失败"), c.failureShown);
            EXPECT_EQ(picture->image(), nullptr);
        });
        driver.advanceClock(0.3);
        EXPECT_EQ(shownPicture(), nullptr);
        EXPECT_TRUE(screen->messageModels().empty());
        EXPECT_EQ(storedMessages(), 0u);
        // Lets the failure toast of the first round pass, as the second round expects none.
        driver.advanceClock(2);
    }
    // The late reply arrives when its view and its message are already gone, and its body is no
    // picture. It must end quietly, without a failure toast in the open chat.
    never.open();
    ASSERT_TRUE(testing::waitForIdle());
    EXPECT_FALSE(driver.exists("下载图片失败"));
}

}  // namespace
}  // namespace parlivo
