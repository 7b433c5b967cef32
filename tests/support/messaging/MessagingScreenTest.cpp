/*
 * Prepares messaging screens for tests and gives them short steps for sending, declaring contacts,
 * storing settings and picking friends. Set-up declares the accounts, signs in both clients and
 * hands the chat kit a provider that answers from tables the test can change at any time. Steps
 * that start messaging work end in `waitForIdle`, so a test can read the screen straight after
 * them.
 */
#include "tests/support/messaging/MessagingScreenTest.h"

#include <gtest/gtest.h>

#include "platform/im/ImPushService.h"

namespace parlivo::testing {

namespace {

// An id missing from the table gives no info at all, not an empty name, so a test can leave a user
// or team unknown on purpose.
std::optional<ChatKitInfo> named(const std::string& id, const std::map<std::string, std::string>& names,
                                 const TableDataProvider& avatars) {
    const auto found = names.find(id);
    if (found == names.end()) {
        return std::nullopt;
    }
    return ChatKitInfo{id, found->second, avatars.avatarUrl, {}, avatars.avatarImage};
}

}  // namespace

// The session is ignored: a user has the same name in every conversation.
std::optional<ChatKitInfo> TableDataProvider::infoByUser_inSession(const std::string& userId,
                                                                   const std::optional<ImSession>&) {
    return named(userId, userNames, *this);
}

std::optional<ChatKitInfo> TableDataProvider::infoByTeam(const std::string& teamId) {
    return named(teamId, teamNames, *this);
}

// The lookup key is the message's text, so two messages with equal text share one tip.
std::optional<std::string> TableDataProvider::tipMessage(const ImMessage& message) {
    const auto found = tips.find(message.text);
    return found == tips.end() ? std::nullopt : std::optional<std::string>(found->second);
}

// The order matters: the base brings up the service and clients, the accounts must exist before
// sign-in, and the provider is installed only once both sign-ins succeeded. A failed assertion
// leaves the method at that point.
void MessagingScreenTest::SetUp() {
    WithMessagingService::SetUp();
    declare({{"alice"}, {"bob"}, {"carol"}},
            {{"class-1", "Class One", 1, "alice", {"alice", "bob", "carol"}}});
    ASSERT_TRUE(signIn(*device, "alice"));
    ASSERT_TRUE(signIn(*phone, "bob"));
    ChatKit::shared().setProvider(provider);
}

void MessagingScreenTest::TearDown() {
    // The chat kit is shared by the whole process, so the provider is taken out before the base
    // tears down; otherwise it would carry over into the next test.
    ChatKit::shared().setProvider(nullptr);
    WithMessagingService::TearDown();
}

void MessagingScreenTest::sendFrom(ImClient& client, const std::shared_ptr<ImMessage>& message,
                                   const ImSession& session) {
    // No error means the service took the message. The assertion ends only this helper, so
    // `sendTextsFrom` goes on to its next text after a failure.
    ASSERT_EQ(client.chatService()->sendMessage(message, session), std::nullopt);
    waitForIdle();
}

std::shared_ptr<ImMessage> MessagingScreenTest::textMessage(const std::string& text) {
    auto message = std::make_shared<ImMessage>();
    message->text = text;
    return message;
}

void MessagingScreenTest::sendTextsFrom(ImClient& client, const std::vector<std::string>& texts,
                                        const ImSession& session) {
    for (const auto& text : texts) {
        // The clock moves before each send, the first included, so three texts advance it by three
        // seconds and none shares a timestamp with an earlier message.
        driver.advanceClock(1);
        sendFrom(client, textMessage(text), session);
    }
}

// Numbers start at 1, and a count of zero or less gives an empty list.
std::vector<std::string> MessagingScreenTest::numbered(const std::string& prefix, int count) {
    std::vector<std::string> texts;
    for (int number = 1; number <= count; ++number) {
        texts.push_back(prefix + " " + std::to_string(number));
    }
    return texts;
}

void MessagingScreenTest::declareFriendsAndGroups() {
    // Only alice is declared again, now with friends; bob and carol are the accounts from `SetUp`,
    // so call this after it. Alice is missing from the second team's members, which is what makes
    // it a group she has left.
    declare({{"alice", {{"bob", "小白"}, {"carol", ""}}}},
            {{kDiscussionGroup, "英语角", ImTeamTypeNormal, "bob", {"bob", "alice"}},
             {kLeftClassGroup, "Class Two", ImTeamTypeAdvanced, "bob", {"bob", "carol"}}});
}

void MessagingScreenTest::storeNoDisturb(bool on, int startH, int startM, int endH, int endM) {
    ImPushSetting setting;
    setting.noDisturbing = on;
    setting.noDisturbingStartH = startH;
    setting.noDisturbingStartM = startM;
    setting.noDisturbingEndH = endH;
    setting.noDisturbingEndM = endM;
    // No completion is passed, so a refused update is not reported here; the wait only lets the
    // call finish.
    device->pushService()->updateSetting(setting, nullptr);
    waitForIdle();
}

void MessagingScreenTest::pickInPicker(const std::vector<std::string>& names) {
    for (const auto& name : names) {
        driver.tap(name);
    }
    // Confirming comes once, after all the names, so an empty list confirms with nothing newly
    // ticked.
    driver.tap("确定");
    waitForIdle();
}

}  // namespace parlivo::testing
