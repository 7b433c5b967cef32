/*
 * Checks which content view draws each kind of message in the chat screen, and where the bubble
 * and avatar sit. The sticker classes play the part of an application: the session view supplies a
 * configuration, the configuration supplies a layout for custom messages, and the layout names the
 * registered view class that draws them. The tests send messages from bob's side, open the chat as
 * alice and read the resulting cells.
 */
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/chatkit/ChatKitContentViews.h"
#include "platform/chatkit/ChatKitSessionView.h"
#include "platform/im/ImClient.h"
#include "platform/im/ImCustomObject.h"
#include "platform/im/ImNotificationObject.h"
#include "platform/ui/NavigationController.h"
#include "tests/support/messaging/MessagingScreenTest.h"
#include "tests/support/messaging/ServicePosts.h"

namespace parlivo {
namespace {

using testing::kToAlice;
using testing::kToBob;

// The application's way in: a custom message laid out by a configuration of its own, drawn by
// a content view registered under its class name.
class StickerContentView : public ChatKitMessageContentView {
  public:
    using ChatKitMessageContentView::ChatKitMessageContentView;
    // The test compares this name to learn which class drew a row, so it matches the name used at
    // registration.
    std::string kindName() const override { return "StickerContentView"; }
};

// Lays out one custom message. The class name comes in through the constructor, so the same layout
// serves both the registered and the unregistered case.
class StickerLayout : public ChatKitCellLayoutConfig {
  public:
    explicit StickerLayout(std::string className) : className_(std::move(className)) {}
    std::string cellContent(const ChatKitMessageModel& model) override {
        (void)model;
        return className_;
    }
    ui::Size contentSize(const ChatKitMessageModel& model, double cellWidth) override {
        (void)model;
        // A quarter of the cell width: 320 gives 80, with a fixed height of 50.
        return {cellWidth / 4, 50};
    }
    ui::EdgeInsets contentViewInsets(const ChatKitMessageModel& model) override {
        (void)model;
        // The insets add 3 + 8 = 11 to the bubble's width and 3 + 3 = 6 to its height.
        return {3, 3, 3, 8};
    }

  private:
    std::string className_;
};

class StickerConfig : public ChatKitSessionConfig {
  public:
    // Null for other kinds leaves them to the kit's own layout, which the built-in rows of the
    // test rely on. For a custom message the text doubles as the class name, so the case table can
    // choose the view.
    std::shared_ptr<ChatKitCellLayoutConfig> layoutConfigWithMessage(
        const std::shared_ptr<ImMessage>& message) override {
        if (message->messageType() != kImMessageTypeCustom) {
            return nullptr;
        }
        return std::make_shared<StickerLayout>(message->text);
    }
};

class StickerSessionView : public ChatKitSessionView {
  public:
    using ChatKitSessionView::ChatKitSessionView;
    // Returns the same configuration object on each call, owned by the screen.
    std::shared_ptr<ChatKitSessionConfig> sessionConfig() override { return config_; }

  private:
    std::shared_ptr<StickerConfig> config_ = std::make_shared<StickerConfig>();
};

class ChatKitMessageCellsTest : public testing::MessagingScreenTest {
  protected:
    std::shared_ptr<StickerSessionView> open() {
        auto screen = std::make_shared<StickerSessionView>(kToBob);
        show(ui::NavigationController::withRootViewController(screen));
        return screen;
    }
    // Gives null when the table has no ChatKitMessageCell for that row of section 0.
    std::shared_ptr<ChatKitMessageCell> cellAt(const ChatKitSessionView& screen, int row) const {
        return std::dynamic_pointer_cast<ChatKitMessageCell>(
            screen.tableView()->cellForRowAtIndexPath({0, row}));
    }
};

TEST_F(ChatKitMessageCellsTest, EachKindIsDrawnByItsContentView) {
    struct Kind {
        const char* name;
        const char* text;  // for a custom message, the class name its layout names
        std::function<std::shared_ptr<ImMessageObject>()> object;
        const char* contentView;
        const char* shows;  // a text the row shows; empty: none
        bool avatar;
    };
    // The order matters: messages are sent in this order, row numbers index this table, and rows 1
    // and 7 are picked by number at the end. Durations are in milliseconds and shown in whole
    // seconds, so 3400 reads 3", and 2048 bytes read 2KB.
    const std::vector<Kind> kinds{
        {"text", "文字", [] { return nullptr; }, "ChatKitTextContentView", "文字", true},
        {"image", "文字",
         [] {
             auto image = std::make_shared<ImImageObject>();
             image->url = "http://127.0.0.1:1/none.jpg";  // never fetched: a zero-sized picture
             return image;
         },
         "ChatKitImageContentView", "", true},
        {"audio", "文字",
         [] {
             auto audio = std::make_shared<ImAudioObject>();
             audio->url = "http://127.0.0.1:1/a.aac";
             audio->duration = 3400;
             return audio;
         },
         "ChatKitAudioContentView", "3\"", true},
        {"video", "文字",
         [] {
             auto video = std::make_shared<ImVideoObject>();
             video->url = "http://127.0.0.1:1/v.mp4";
             return video;
         },
         "ChatKitVideoContentView", "", true},
        {"location", "文字",
         [] {
             auto location = std::make_shared<ImLocationObject>();
             location->title = "图书馆";
             return location;
         },
         "ChatKitLocationContentView", "图书馆", true},
        {"file", "文字",
         [] {
             auto file = std::make_shared<ImFileObject>();
             file->url = "http://127.0.0.1:1/f.pdf";
             file->displayName = "讲义.pdf";
             file->fileLength = 2048;
             return file;
         },
         "ChatKitFileContentView", "2KB", true},
        {"tip", "文字", [] { return std::make_shared<ImTipObject>(); }, "ChatKitNotificationContentView",
         "文字", false},
        {"custom of a registered class", "StickerContentView",
         [] { return std::make_shared<ImCustomObject>(); }, "StickerContentView", "", true},
        {"custom of a class nobody registered", "NoSuchContentView",
         [] { return std::make_shared<ImCustomObject>(); }, "ChatKitTextContentView", "[自定义消息]", true},
    };
    // Registered before the screen opens, because the class is looked up by name when a row is
    // drawn. The last case names a class without a registration and falls back to the text view
    // with a fixed caption.
    ChatKitMessageContentView::registerContentClass("StickerContentView",
                                                    [] { return ui::make<StickerContentView>(); });
    for (const auto& kind : kinds) {
        auto message = textMessage(kind.text);
        // A null object leaves the message a plain text one.
        message->messageObject = kind.object();
        if (message->messageType() == kImMessageTypeTip) {
            testing::postFromService("bob", message, kToAlice);  // the service's own kind
        } else {
            sendFrom(*phone, message, kToAlice);
        }
    }
    const auto screen = open();
    // Stops here if a message is missing or extra, since the loop below pairs row n with kind n.
    ASSERT_EQ(screen->messageModels().size(), kinds.size());
    for (std::size_t row = 0; row < kinds.size(); ++row) {
        const auto& kind = kinds[row];
        SCOPED_TRACE(kind.name);
        // Brings the row into view before its cell is asked for, as the rows together may be
        // taller than the screen.
        screen->tableView()->scrollToRowAtIndexPath_atScrollPosition_animated(
            {0, static_cast<int>(row)}, ui::TableViewScrollPosition::Middle, false);
        testing::waitForIdle();
        const auto cell = cellAt(*screen, static_cast<int>(row));
        ASSERT_NE(cell, nullptr);
        EXPECT_EQ(cell->bubbleView()->kindName(), kind.contentView);
        EXPECT_EQ(cell->headImageView()->isHidden(), !kind.avatar);
        if (*kind.shows != '\0') {
            // Exactly one match: the text must not appear twice in the cell.
            EXPECT_EQ(ui::Driver(cell).findAll(kind.shows).size(), 1u);
        }
    }
    const auto& image = *screen->messageModels()[1];
    EXPECT_EQ(image.contentSize, (ui::Size{70, 70}))
        << "a picture without a size gets the smallest thumbnail";
    const auto& sticker = *screen->messageModels()[7];
    EXPECT_EQ(sticker.contentSize, (ui::Size{80, 50})) << "the application's layout, for the cell width";
    // The 80 by 50 content plus the layout's insets: 80 + 3 + 8 = 91 and 50 + 3 + 3 = 56.
    EXPECT_EQ(cellAt(*screen, 7)->bubbleView()->frame().size, (ui::Size{91, 56}));
}

TEST_F(ChatKitMessageCellsTest, OutgoingBubblesSitLeftOfTheirAvatarOnTheRight) {
    sendFrom(*phone, textMessage("收到"), kToAlice);
    const auto screen = open();
    // The field is found by its placeholder. Bob's message was sent before the screen opened, so
    // it is row 0 and this reply becomes row 1.
    driver.typeInto("说点什么…", "发出");
    driver.tap("发送");
    testing::waitForIdle();
    const auto incoming = cellAt(*screen, 0);
    const auto outgoing = cellAt(*screen, 1);
    ASSERT_NE(incoming, nullptr);
    ASSERT_NE(outgoing, nullptr);
    EXPECT_LT(incoming->headImageView()->frame().origin.x, incoming->bubbleView()->frame().origin.x);
    EXPECT_GT(outgoing->headImageView()->frame().origin.x, outgoing->bubbleView()->frame().origin.x);
    // The avatar's right edge plus one margin must land exactly on the screen width of 320.
    EXPECT_EQ(outgoing->headImageView()->frame().origin.x + ChatKitMessageCell::kAvatarSide +
                  ChatKitMessageCell::kMargin,
              320);
}

}  // namespace
}  // namespace parlivo
