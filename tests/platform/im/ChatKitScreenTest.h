#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>

#include "platform/chatkit/ChatKit.h"
#include "platform/im/ImChatService.h"
#include "platform/ui/Driver.h"
#include "platform/ui/ViewController.h"
#include "platform/ui/Window.h"
#include "tests/support/MessagingServiceTest.h"
#include "tests/support/SnapshotMatchers.h"

namespace parlivo::testing {

// A data provider answering from a table the test fills: names of users and teams and the
// tip texts of messages, by message text.
class TableDataProvider : public ChatKitDataProvider {
  public:
    std::optional<ChatKitInfo> infoByUser_inSession(const std::string& userId,
                                                    const std::optional<ImSession>& session) override {
        (void)session;
        return named(userId, userNames);
    }
    std::optional<ChatKitInfo> infoByTeam(const std::string& teamId) override {
        return named(teamId, teamNames);
    }
    std::optional<std::string> tipMessage(const ImMessage& message) override {
        const auto found = tips.find(message.text);
        return found == tips.end() ? std::nullopt : std::optional<std::string>(found->second);
    }

    std::map<std::string, std::string> userNames;
    std::map<std::string, std::string> teamNames;
    std::map<std::string, std::string> tips;

  private:
    static std::optional<ChatKitInfo> named(const std::string& id,
                                            const std::map<std::string, std::string>& names) {
        const auto found = names.find(id);
        if (found == names.end()) {
            return std::nullopt;
        }
        return ChatKitInfo{id, found->second, {}, {}, {}};
    }
};

// The kit's screens over a declared messaging service: the application's client signed in
// as "alice", the second phone as "bob", a window and a driver of it.
class ChatKitScreenTest : public MessagingServiceTest {
  protected:
    void SetUp() override {
        MessagingServiceTest::SetUp();
        declare({{"alice"}, {"bob"}, {"carol"}},
                {{"class-1", "Class One", 1, "alice", {"alice", "bob", "carol"}}});
        ASSERT_TRUE(signIn(*device, "alice"));
        ASSERT_TRUE(signIn(*phone, "bob"));
        ChatKit::shared().setProvider(provider);
        window_ = ui::Window::create();
    }
    void TearDown() override {
        ChatKit::shared().setProvider(nullptr);
        window_.reset();
        MessagingServiceTest::TearDown();
    }

    template <class Screen>
    std::shared_ptr<Screen> show(std::shared_ptr<Screen> screen) {
        window_->setRootViewController(screen);
        window_->makeKeyAndVisible();
        driver.settle();
        return screen;
    }

    // Sends from the given client and lets the service deliver it and the screens redraw.
    void sendFrom(ImClient& client, const std::shared_ptr<ImMessage>& message, const ImSession& session) {
        ASSERT_EQ(client.chatService()->sendMessage(message, session), std::nullopt);
        runMessaging();
        driver.settle();
    }

    static std::shared_ptr<ImMessage> textMessage(const std::string& text) {
        auto message = std::make_shared<ImMessage>();
        message->text = text;
        return message;
    }

    std::shared_ptr<TableDataProvider> provider = std::make_shared<TableDataProvider>();
    ui::Driver driver;

  private:
    std::shared_ptr<ui::Window> window_;
};

}  // namespace parlivo::testing
