#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/chatkit/ChatKit.h"
#include "platform/im/ImChatService.h"
#include "tests/support/messaging/MessagingServiceTest.h"
#include "tests/support/screens/ScreenTest.h"

namespace parlivo::testing {

// A data provider answering from a table the test fills: names of users and teams and the
// tip texts of messages, by message text. Every user or team it names has the avatar address
// and placeholder picture set here (none by default).
class TableDataProvider : public ChatKitDataProvider {
  public:
    std::optional<ChatKitInfo> infoByUser_inSession(const std::string& userId,
                                                    const std::optional<ImSession>& session) override;
    std::optional<ChatKitInfo> infoByTeam(const std::string& teamId) override;
    std::optional<std::string> tipMessage(const ImMessage& message) override;

    std::map<std::string, std::string> userNames;
    std::map<std::string, std::string> teamNames;
    std::map<std::string, std::string> tips;
    std::string avatarUrl;
    ui::ImagePtr avatarImage;
};

// The messaging screens on ScreenTest over a declared messaging service: accounts "alice",
// "bob" and "carol" and their team "class-1" ("Class One", owned by alice), the application's
// client signed in as alice, the second phone as bob, and the chat kit asking `provider` for
// names.
class MessagingScreenTest : public WithMessagingService<ScreenTest> {
  protected:
    void SetUp() override;
    void TearDown() override;

    // Sends from the given client and waits until the service has delivered it and the screens
    // have redrawn.
    void sendFrom(ImClient& client, const std::shared_ptr<ImMessage>& message, const ImSession& session);
    static std::shared_ptr<ImMessage> textMessage(const std::string& text);
    // Text messages sent one by one, each a second after the one before (the manual clock
    // moved), so that they page by time in the order given.
    void sendTextsFrom(ImClient& client, const std::vector<std::string>& texts, const ImSession& session);
    // "<prefix> 1" … "<prefix> <count>".
    static std::vector<std::string> numbered(const std::string& prefix, int count);
    // Stores a no-disturb setting as the device's own, the way an earlier update would have.
    void storeNoDisturb(bool on, int startH, int startM, int endH, int endM);
    // Ticks the friends by name in the shown picker, then confirms and waits for what follows.
    void pickInPicker(const std::vector<std::string>& names);

    std::shared_ptr<TableDataProvider> provider = std::make_shared<TableDataProvider>();

    // alice's friends bob (her alias for him "小白") and carol (no alias), the discussion
    // group kDiscussionGroup ("英语角", bob's, with alice) and the class group kLeftClassGroup
    // ("Class Two", bob's, with carol), which alice has left.
    static void declareFriendsAndGroups();
    static constexpr const char* kDiscussionGroup = "group-1";
    static constexpr const char* kLeftClassGroup = "class-2";
};

}  // namespace parlivo::testing
