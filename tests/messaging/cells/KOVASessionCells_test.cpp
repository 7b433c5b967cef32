// The custom message kinds in a chat screen: their content views, sizes and insets, and the
// burn-after-reading picture's press and release reaching the screen.
#include <any>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "fixtures/TinyMedia.h"
#include "messaging/cells/KOVASessionSnapchatContentView.h"
#include "messaging/cells/KOVASessionWhiteBoardContentView.h"
#include "messaging/chat/KOVASessionConfig.h"
#include "messaging/custom/KOVAChartletAttachment.h"
#include "messaging/custom/KOVACustomAttachmentDecoder.h"
#include "messaging/custom/KOVAJanKenPonAttachment.h"
#include "messaging/custom/KOVASnapchatAttachment.h"
#include "messaging/custom/KOVAWhiteboardAttachment.h"
#include "messaging/managers/KOVADataManager.h"
#include "messaging/views/UIViewKOVAPresent.h"
#include "platform/chatkit/ChatKitSessionView.h"
#include "platform/core/FileIo.h"
#include "platform/im/ImCustomObject.h"
#include "platform/ui/Color.h"
#include "platform/ui/NavigationController.h"
#include "tests/support/messaging/MessagingScreenTest.h"

namespace parlivo {
namespace {

using testing::kToAlice;
using testing::kToBob;

// The chat screen as the application's: its configuration, and the burn-after-reading
// picture shown over the pressed view while held.
class CellsSessionView : public ChatKitSessionView {
  public:
    using ChatKitSessionView::ChatKitSessionView;
    // The same configuration object is returned on each call, so whatever the kit asks of it
    // during a test goes to one instance.
    std::shared_ptr<ChatKitSessionConfig> sessionConfig() override { return config_; }
    bool onTapCell(const ChatKitEvent& event) override {
        events.push_back(event);
        // The pointer form of any_cast gives nullptr for a payload of another type and does not
        // throw. It matches the exact type, so the sender has to store a `shared_ptr<ui::View>`; a
        // pointer to the derived content view would be recorded below as an event but open
        // nothing.
        const auto* pressed = std::any_cast<std::shared_ptr<ui::View>>(&event.data);
        if (event.eventName == ZYNDemoEventNameOpenSnapPicture && pressed != nullptr) {
            // Shown without animation, so a test can ask for the presented view right after the
            // press or the release.
            UIViewKOVAPresent::presentView_animated_complete(*pressed, ui::View::create({0, 0, 100, 100}),
                                                             false, nullptr);
        } else if (event.eventName == ZYNDemoEventNameCloseSnapPicture && pressed != nullptr) {
            UIViewKOVAPresent::dismissPresentedView_complete(*pressed, false, nullptr);
        }
        return true;
    }

    // Each event is recorded before it is acted on, in the order of arrival, including those that
    // open or close nothing.
    std::vector<ChatKitEvent> events;

  private:
    // session() can be called here because the base class is fully constructed before this member
    // is initialised.
    std::shared_ptr<KOVASessionConfig> config_ = std::make_shared<KOVASessionConfig>(session());
};

// Wraps an attachment in a custom object and that in a message, without sender or session. Sending
// fills those in, and the tests that do not send set them by hand.
std::shared_ptr<ImMessage> cellMessageWith(std::shared_ptr<ImCustomAttachment> attachment) {
    auto custom = std::make_shared<ImCustomObject>();
    custom->attachment = std::move(attachment);
    auto message = std::make_shared<ImMessage>();
    message->messageObject = custom;
    return message;
}

// The value is not checked here. The tests use 1 to 3 for hands and 4 for a value the decoder
// turns into nothing.
std::shared_ptr<ImMessage> jankenMessage(std::int64_t value) {
    auto hand = std::make_shared<KOVAJanKenPonAttachment>();
    hand->value = value;
    return cellMessageWith(hand);
}

// Already uploaded: the message leaves without a file.
std::shared_ptr<ImMessage> snapchatMessage(bool fired = false) {
    auto snap = std::make_shared<KOVASnapchatAttachment>();
    snap->md5 = "0123456789ABCDEF0123456789ABCDEF";
    snap->url = "http://127.0.0.1:1/snap.jpg";
    snap->setIsFired(fired);
    return cellMessageWith(snap);
}

std::shared_ptr<ImMessage> stickerMessage(const std::string& id, const std::string& catalog) {
    auto chartlet = std::make_shared<KOVAChartletAttachment>();
    chartlet->chartletId = id;
    chartlet->chartletCatalog = catalog;
    return cellMessageWith(chartlet);
}

// In these tests flag 0 is a started whiteboard, drawn as a bubble with an icon, and 1 an ended
// one, drawn as a plain notice.
std::shared_ptr<ImMessage> whiteboardMessage(std::int64_t flag) {
    auto notice = std::make_shared<KOVAWhiteboardAttachment>();
    notice->flag = flag;
    return cellMessageWith(notice);
}

class KOVASessionCellsTest : public testing::MessagingScreenTest {
  protected:
    // The decoder has to be registered before a message is exchanged, as received custom messages
    // are turned back into attachments through it, and the provider before a screen asks for its
    // data.
    void SetUp() override {
        MessagingScreenTest::SetUp();
        ImCustomObject::registerDecoder(std::make_shared<KOVACustomAttachmentDecoder>());
        ChatKit::shared().setProvider(KOVADataManager::sharedInstance());
        // Each picture its own size, so a size tells which picture was taken.
        const auto images = home() + "/images";
        std::filesystem::create_directories(images);
        // No two entries share a size, so picking the read cover for the unread one, or the
        // sender's for the receiver's, changes the measured content and fails a test.
        const std::pair<const char*, ui::Size> pictures[] = {
            {"custom_msg_jan", {60, 40}},
            {"session_snapchat_other_unread", {70, 90}},
            {"session_snapchat_other_readed", {71, 91}},
            {"session_snapchat_self_unread", {72, 92}},
            {"session_snapchat_self_readed", {73, 93}},
            {"smile", {100, 80}},
            {"icon_whiteboard_session_msg", {20, 20}},
        };
        for (const auto& [name, size] : pictures) {
            const auto png = testing::tinyPng(static_cast<std::uint32_t>(size.width),
                                              static_cast<std::uint32_t>(size.height), 0, 0, 255);
            fileio::writeFileAtomically(images + "/" + name + ".png", std::string(png.begin(), png.end()),
                                        0644);
        }
        // The folder is handed over once the pictures are written. The missing sticker catalog is
        // not a missing file here: "smile" exists, and it is the catalog that cannot be found.
        ui::Image::setImagesFolderForTesting(images);
    }

    // The screen becomes the root of a new navigation controller. Messages sent before this call
    // are there when it opens, and those sent after it arrive while it is showing; the tests use
    // both ways.
    std::shared_ptr<CellsSessionView> open(const ImSession& session = kToBob) {
        auto screen = std::make_shared<CellsSessionView>(session);
        show(ui::NavigationController::withRootViewController(screen));
        return screen;
    }
    // The row is scrolled to the middle first, so that the table has a cell for it, and the driver
    // settles before the cell is read. The result is null when there is no such cell or it is not
    // one of the kit's message cells.
    std::shared_ptr<ChatKitMessageCell> cellAt(const ChatKitSessionView& screen, int row) {
        screen.tableView()->scrollToRowAtIndexPath_atScrollPosition_animated(
            {0, row}, ui::TableViewScrollPosition::Middle, false);
        driver.settle();
        return std::dynamic_pointer_cast<ChatKitMessageCell>(
            screen.tableView()->cellForRowAtIndexPath({0, row}));
    }
    // Null in two cases, a row without a cell and a bubble of another kind, so one ASSERT_NE in
    // the test covers both.
    std::shared_ptr<KOVASessionSnapchatContentView> snapViewAt(const ChatKitSessionView& screen, int row) {
        const auto cell = cellAt(screen, row);
        return cell ? std::dynamic_pointer_cast<KOVASessionSnapchatContentView>(cell->bubbleView()) : nullptr;
    }
    // Reduces the events to their names, so the order and the number of opens and closes can be
    // compared in one go.
    static std::vector<std::string> namesOf(const std::vector<ChatKitEvent>& events) {
        std::vector<std::string> names;
        for (const auto& event : events) {
            names.push_back(event.eventName);
        }
        return names;
    }
};

TEST_F(KOVASessionCellsTest, EachReceivedKindIsDrawnByItsViewAtItsPicturesSize) {
    struct Kind {
        const char* name;
        std::shared_ptr<ImMessage> message;
        const char* contentView;
        ui::Size contentSize;
        bool bubble;
        bool avatar;
        const char* shows;  // empty: no text
    };
    // The whiteboard text "我发起了白板演示" is 8 × 14 wide and 17 high, beside a 20-point icon.
    const std::vector<Kind> kinds{
        {"janken", jankenMessage(2), "KOVASessionJankenponContentView", {60, 40}, true, true, ""},
        {"burn-after-reading",
         snapchatMessage(),
         "KOVASessionSnapchatContentView",
         {75, 90},
         false,
         true,
         "按住查看"},
        {"sticker",
         stickerMessage("smile", "default"),
         "KOVASessionChartletContentView",
         {100, 80},
         false,
         true,
         ""},
        {"whiteboard started",
         whiteboardMessage(0),
         "KOVASessionWhiteBoardContentView",
         {142, 17},
         true,
         true,
         "我发起了白板演示"},
        {"whiteboard ended",
         whiteboardMessage(1),
         "ChatKitNotificationContentView",
         {320, 40},
         false,
         false,
         "白板演示已结束"},
        {"sticker of a missing catalog",
         stickerMessage("smile", "gone"),
         "KOVASessionChartletContentView",
         {0, 0},
         false,
         true,
         ""},
    };
    // Sent in the order of the table, so row n on the screen belongs to kinds[n]. The size check
    // below guards that pairing before the rows are indexed.
    for (const auto& kind : kinds) {
        sendFrom(*phone, kind.message, kToAlice);
    }
    const auto screen = open();
    ASSERT_EQ(screen->messageModels().size(), kinds.size());
    for (std::size_t row = 0; row < kinds.size(); ++row) {
        const auto& kind = kinds[row];
        SCOPED_TRACE(kind.name);
        const auto cell = cellAt(*screen, static_cast<int>(row));
        ASSERT_NE(cell, nullptr);
        const auto& content = *cell->bubbleView();
        EXPECT_EQ(content.kindName(), kind.contentView);
        EXPECT_EQ(screen->messageModels()[row]->contentSize, kind.contentSize);
        // A bubble counts as drawn when its image view is visible and also has an image. Either
        // one missing means there is no bubble, and both ways of leaving it out are accepted.
        EXPECT_EQ(!content.bubbleImageView()->isHidden() && content.bubbleImageView()->image() != nullptr,
                  kind.bubble);
        EXPECT_EQ(cell->headImageView()->isHidden(), !kind.avatar);
        if (*kind.shows != '\0') {
            // The search is limited to this cell, because the same words could stand in another
            // row, and exactly one match is required, so a text drawn twice fails as well.
            EXPECT_EQ(ui::Driver(cell).findAll(kind.shows).size(), 1U);
        }
    }
}

TEST_F(KOVASessionCellsTest, AMessageTheApplicationDoesNotDrawIsLeftToTheKit) {
    auto unknown = std::make_shared<ImMessage>();
    unknown->messageObject = std::make_shared<ImCustomObject>();  // no attachment
    sendFrom(*phone, unknown, kToAlice);
    sendFrom(*phone, jankenMessage(4), kToAlice);  // no hand: decodes to nothing
    sendFrom(*phone, textMessage("你好"), kToAlice);
    const auto screen = open();
    ASSERT_EQ(screen->messageModels().size(), 3U);
    // Three different reasons lead to the same view: a custom object without an attachment, one
    // whose attachment could not be decoded, and an ordinary text. None of the rows may vanish or
    // stay without a content view.
    for (int row = 0; row < 3; ++row) {
        EXPECT_EQ(cellAt(*screen, row)->bubbleView()->kindName(), "ChatKitTextContentView") << row;
    }
}

TEST_F(KOVASessionCellsTest, InsetsFollowTheSenderAndTheSession) {
    struct Case {
        const char* name;
        std::shared_ptr<ImMessage> message;
        bool received;
        ImSessionType sessionType;
        ui::EdgeInsets insets;
    };
    // The values run top, left, bottom, right. The wider side faces the avatar: an outgoing
    // picture has 8 on the right, an incoming one 8 on the left. In a chat room a hand gets the
    // same insets in both directions, while the burn-after-reading picture keeps its usual ones.
    const Case cases[] = {
        {"janken outgoing", jankenMessage(1), false, ImSessionType::P2P, {3, 3, 3, 8}},
        {"janken incoming", jankenMessage(1), true, ImSessionType::P2P, {3, 8, 3, 3}},
        {"janken in a team", jankenMessage(1), true, ImSessionType::Team, {3, 8, 3, 3}},
        {"janken outgoing in a chat room", jankenMessage(1), false, ImSessionType::Chatroom, {15, 12, 0, 0}},
        {"janken incoming in a chat room", jankenMessage(1), true, ImSessionType::Chatroom, {15, 12, 0, 0}},
        {"burn-after-reading outgoing", snapchatMessage(), false, ImSessionType::P2P, {3, 3, 3, 8}},
        {"burn-after-reading incoming", snapchatMessage(), true, ImSessionType::P2P, {3, 8, 3, 3}},
        {"burn-after-reading in a chat room", snapchatMessage(), true, ImSessionType::Chatroom, {3, 8, 3, 3}},
        {"sticker outgoing", stickerMessage("smile", "default"), false, ImSessionType::P2P, {3, 3, 3, 8}},
        {"sticker incoming", stickerMessage("smile", "default"), true, ImSessionType::P2P, {3, 8, 3, 3}},
        {"whiteboard outgoing", whiteboardMessage(0), false, ImSessionType::P2P, {11, 11, 9, 15}},
        {"whiteboard incoming", whiteboardMessage(0), true, ImSessionType::P2P, {11, 15, 9, 9}},
        {"whiteboard ended", whiteboardMessage(1), true, ImSessionType::P2P, {0, 0, 0, 0}},
    };
    // The configuration is made for a one-to-one chat and reused for all cases, although some
    // messages belong to a team or a chat room. The insets must therefore follow the message's own
    // session, which is set in the loop.
    KOVASessionConfig config(kToBob);
    for (const auto& c : cases) {
        // The messages are not sent here, so the direction and the session that sending would have
        // filled in are set by hand.
        c.message->isReceivedMsg = c.received;
        c.message->session = ImSession::make("peer", c.sessionType);
        const auto layout = config.layoutConfigWithMessage(c.message);
        ASSERT_NE(layout, nullptr) << c.name;
        EXPECT_EQ(layout->contentViewInsets(ChatKitMessageModel(c.message)), c.insets) << c.name;
    }
}

TEST_F(KOVASessionCellsTest, AJankenHandInAChatRoomHasNoBubble) {
    ASSERT_NE(KOVASessionConfig().layoutConfigWithMessage(jankenMessage(3)), nullptr);  // registers the views
    for (const auto type : {ImSessionType::P2P, ImSessionType::Chatroom}) {
        auto model = std::make_shared<ChatKitMessageModel>(jankenMessage(3));
        // The session has to be set before refresh(), which is the point where the view picks its
        // bubble. The same hand with the same view class then differs by session type alone.
        model->message->session = ImSession::make("room", type);
        const auto view =
            ChatKitMessageContentView::contentViewWithClassName("KOVASessionJankenponContentView");
        ASSERT_NE(view, nullptr);
        view->refresh(model);
        // Compares two truth values, so it checks both directions: no image in the chat room, and
        // an image in the one-to-one chat.
        EXPECT_EQ(view->bubbleImageView()->image() == nullptr, type == ImSessionType::Chatroom);
    }
}

TEST_F(KOVASessionCellsTest, AnOutgoingBurnAfterReadingPictureFacesItsAvatarAndHasTheSenderCover) {
    // Opened before the messages are sent, so they are added to a screen already showing: row 0 is
    // alice's own, row 1 is bob's.
    const auto screen = open();
    sendFrom(*device, snapchatMessage(), kToBob);
    sendFrom(*phone, snapchatMessage(), kToAlice);
    ASSERT_EQ(screen->messageModels().size(), 2U);
    EXPECT_EQ(screen->messageModels()[0]->contentSize, (ui::Size{77, 92})) << "the sender's cover, 5 wider";
    const auto outgoing = snapViewAt(*screen, 0);
    const auto incoming = snapViewAt(*screen, 1);
    ASSERT_NE(outgoing, nullptr);
    ASSERT_NE(incoming, nullptr);
    // The hint stands on the side away from the avatar, its bottom 20.5 above the picture's.
    for (const auto& view : {outgoing, incoming}) {
        // Alice's picture ends at 3 + 92 = 95 and its hint at 74.5; bob's ends at 3 + 90 = 93 and
        // its hint at 72.5.
        EXPECT_EQ(view->label()->frame().maxY(), view->imageView()->frame().maxY() - 20.5);
    }
    // Alice's picture starts at 3, so her hint ends at 2.5 and runs out to the left of the content
    // view. Bob's ends at 8 + 70 = 78, so his hint starts at 78.5.
    EXPECT_EQ(outgoing->label()->frame().maxX(), outgoing->imageView()->frame().minX() - 0.5);
    EXPECT_EQ(incoming->label()->frame().minX(), incoming->imageView()->frame().maxX() + 0.5);
    // The origin is the left and top inset for the direction, and the size is that of the cover
    // image alone. The 5 added to the content width must not stretch the picture.
    EXPECT_EQ(outgoing->imageView()->frame(), (ui::Rect{3, 3, 72, 92}));
    EXPECT_EQ(incoming->imageView()->frame(), (ui::Rect{8, 3, 70, 90}));
}

TEST_F(KOVASessionCellsTest, AWhiteboardNoticeIsWhiteOnTheSendersBubbleAndBlackOnThePeers) {
    const auto screen = open();
    sendFrom(*device, whiteboardMessage(0), kToBob);
    sendFrom(*phone, whiteboardMessage(0), kToAlice);
    ASSERT_EQ(screen->messageModels().size(), 2U);
    for (const auto& [row, colour] :
         {std::pair{0, ui::Color::whiteColor()}, std::pair{1, ui::Color::blackColor()}}) {
        // The text is the same on both sides, so its colour is what tells the sender's row from
        // the peer's; white would be hard to read on the other bubble.
        const auto view =
            std::dynamic_pointer_cast<KOVASessionWhiteBoardContentView>(cellAt(*screen, row)->bubbleView());
        ASSERT_NE(view, nullptr) << row;
        EXPECT_EQ(view->textLabel()->text(), "我发起了白板演示");
        EXPECT_EQ(view->textLabel()->textColor(), colour) << row;
        EXPECT_EQ(view->textLabel()->frame().minX(), view->imageView()->frame().maxX() + 5) << row;
        // The icon is 20 high and the text 17, so the icon is centred on the view's height and not
        // lined up with the top of the text.
        EXPECT_EQ(view->imageView()->frame().midY(), view->bounds().height() / 2) << row;
    }
}

TEST_F(KOVASessionCellsTest, HoldingAPictureOpensItAndLiftingTheFingerClosesIt) {
    sendFrom(*phone, snapchatMessage(), kToAlice);
    const auto screen = open();
    const auto view = snapViewAt(*screen, 0);
    ASSERT_NE(view, nullptr);

    driver.tap(view);
    EXPECT_TRUE(screen->events.empty()) << "a tap is no press: nothing opens, nothing is reported";

    driver.longPress(view);  // held, then lifted on the picture
    ASSERT_EQ(namesOf(screen->events),
              (std::vector<std::string>{ZYNDemoEventNameOpenSnapPicture, ZYNDemoEventNameCloseSnapPicture}));
    // Both events carry the same two things: the model of the row, so the screen knows which
    // message is meant, and the pressed view itself. The close has to name the same view as the
    // open, since that is the key under which the picture is dismissed.
    for (const auto& event : screen->events) {
        EXPECT_EQ(event.messageModel, screen->messageModels()[0]);
        const auto* data = std::any_cast<std::shared_ptr<ui::View>>(&event.data);
        ASSERT_NE(data, nullptr);
        EXPECT_EQ(*data, view);
    }
    // Nothing may be left presented once the finger is up. The gesture is disabled as well, so a
    // second hold on this view opens nothing before the row is refreshed.
    EXPECT_EQ(UIViewKOVAPresent::presentedView(view), nullptr);
    EXPECT_FALSE(view->longpressGesture()->isEnabled()) << "until the row is shown again";
}

TEST_F(KOVASessionCellsTest, LiftingTheFingerOutsideClosesThePictureToo) {
    sendFrom(*phone, snapchatMessage(), kToAlice);
    const auto screen = open();
    const auto view = snapViewAt(*screen, 0);
    ASSERT_NE(view, nullptr);
    // Starts the press without ending it, unlike driver.longPress(), which also lifts the finger.
    // The picture is therefore open at this point, and the next assertion makes sure of that
    // before the release is tried.
    ASSERT_TRUE(view->longpressGesture()->simulateLongPress());  // held, the finger still down
    ASSERT_NE(UIViewKOVAPresent::presentedView(view), nullptr);
    // The release outside arrives as a control event of its own, separate from one on the picture.
    // If the view listened for just the inside release, the picture would stay open after the
    // finger had slid off.
    view->sendActionsForControlEvents(ui::TouchUpOutside);
    EXPECT_EQ(namesOf(screen->events),
              (std::vector<std::string>{ZYNDemoEventNameOpenSnapPicture, ZYNDemoEventNameCloseSnapPicture}));
    EXPECT_EQ(UIViewKOVAPresent::presentedView(view), nullptr);
}

TEST_F(KOVASessionCellsTest, OnlyADeliveredOrReceivedPictureThatIsNotFiredOpens) {
    const auto screen = open();
    // The failure is armed for the next send only, so the order of the sends decides the rows: row
    // 0 fails, row 1 is delivered, and row 2 comes from bob already viewed.
    ImLocalService::shared()->failNextCall("sendMessage", 500);
    sendFrom(*device, snapchatMessage(), kToBob);  // failed: the service never held it
    sendFrom(*device, snapchatMessage(), kToBob);
    sendFrom(*phone, snapchatMessage(true), kToAlice);
    ASSERT_EQ(screen->messageModels().size(), 3U);
    ASSERT_NE(screen->messageModels()[0]->message->deliveryState, kImMessageDeliveryStateDelivered);

    const auto failed = snapViewAt(*screen, 0);
    ASSERT_NE(failed, nullptr);
    // The model of a failed message is drawn with the same view as the others, so it is the
    // delivery state that has to stop the press from reporting anything.
    driver.longPress(failed);
    EXPECT_TRUE(screen->events.empty());

    const auto delivered = snapViewAt(*screen, 1);
    ASSERT_NE(delivered, nullptr);
    driver.longPress(delivered);
    EXPECT_EQ(namesOf(screen->events),
              (std::vector<std::string>{ZYNDemoEventNameOpenSnapPicture, ZYNDemoEventNameCloseSnapPicture}));

    // Emptied so that the two events of the delivered picture are not mistaken for events of the
    // viewed one.
    screen->events.clear();
    const auto fired = snapViewAt(*screen, 2);
    ASSERT_NE(fired, nullptr);
    EXPECT_TRUE(fired->label()->isHidden()) << "no \"按住查看\" once viewed";
    EXPECT_FALSE(fired->longpressGesture()->isEnabled());
    // The read cover is 71 × 91, and with the 5 added to its width the content is 76 × 91. The
    // unread one would have given 75 × 90.
    EXPECT_EQ(screen->messageModels()[2]->contentSize, (ui::Size{76, 91})) << "the viewed cover";
    driver.longPress(fired);
    EXPECT_TRUE(screen->events.empty());
}

}  // namespace
}  // namespace parlivo
