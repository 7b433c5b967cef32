/*
 * Exercises chat messages, custom notifications, histories and sign-ins through the shared
 * `ImLocalService`, mostly with alice sending from `device` and bob receiving on `phone`. A send
 * goes through the service, which refuses it or delivers it to the receivers' clients and may keep
 * it in the cloud history. The tests then look at the message's delivery state, at the recorders'
 * lines and at the clients' own histories. Sending only starts the work, so expectations about its
 * outcome follow a wait for idleness. Further clients for the same accounts show what other or
 * later devices get.
 */
#include <algorithm>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/core/BusyRegistry.h"
#include "platform/core/JsonNesting.h"
#include "platform/core/SingleInstance.h"
#include "platform/im/ImClient.h"
#include "platform/im/ImCustomObject.h"
#include "platform/im/ImLocalService.h"
#include "platform/im/ImMessageLimits.h"
#include "platform/im/ImNotificationObject.h"
#include "tests/platform/im/ImRecorders.h"
#include "tests/support/messaging/MessagingServiceTest.h"
#include "tests/support/messaging/ServicePosts.h"

namespace parlivo {
namespace {

using testing::kToAlice;
using testing::kToBob;

using testing::ChatRecorder;
using testing::ConversationRecorder;

// A one-to-one session is named after the other party, so what alice sends to `kToBob` lies under
// `kFromAlice` on bob's phone. A team session such as `kClass` has the same name for every member.
const ImSession kFromAlice = ImSession::make("alice", ImSessionType::P2P);
const ImSession kClass = ImSession::make("class-1", ImSessionType::Team);

// The application's kind of custom content, reduced to its JSON text.
class JsonAttachment : public ImCustomAttachment {
  public:
    explicit JsonAttachment(std::string json) : json(std::move(json)) {}
    std::string encodeAttachment() const override { return json; }
    std::string json;
};

class JsonDecoder : public ImAttachmentDecoder {
  public:
    // Empty content gives no attachment. Anything else is wrapped without being parsed, so
    // malformed or deeply nested text is not turned away here and the limits tested below must be
    // the service's.
    std::shared_ptr<ImCustomAttachment> decodeAttachment(const std::string& content) override {
        return content.empty() ? nullptr : std::make_shared<JsonAttachment>(content);
    }
};

// What of a message must arrive as it was sent, as one line.
std::string contentOf(const ImMessage& message) {
    // A plain text message has no object and counts as one with no fields, so both ends of a text
    // message compare like those of any other kind.
    auto fields = message.messageObject ? message.messageObject->encode() : Value::object();
    fields.erase("path");  // each device has its own
    return std::to_string(message.messageType()) + " " + message.text + " " + fields.dump();
}

// Alice and bob are signed in before each test, each with a chat recorder; bob's conversation list
// is recorded as well. Carol has an account and a place in class-1 but no client, so a test that
// needs her signs her in.
class ImMessagingTest : public testing::MessagingServiceTest {
  protected:
    void SetUp() override {
        MessagingServiceTest::SetUp();
        ImCustomObject::registerDecoder(std::make_shared<JsonDecoder>());
        // Alice has bob as a friend under the alias "Bobby" and owns class-1, whose members are
        // all three accounts. The alias and the member count are read again by the relaunch test
        // at the end.
        declare({{"alice", {{"bob", "Bobby"}}}, {"bob"}, {"carol"}},
                {{"class-1", "Class One", 1, "alice", {"alice", "bob", "carol"}}});
        ASSERT_TRUE(signIn(*device, "alice"));
        ASSERT_TRUE(signIn(*phone, "bob"));
        device->chatService()->addObserver(aliceChat);
        phone->chatService()->addObserver(bobChat);
        phone->conversationService()->addObserver(bobConversations);
    }

    std::shared_ptr<ImMessage> send(const std::shared_ptr<ImMessage>& message,
                                    const ImSession& session = kToBob) {
        // No error here means only that the send was started. A refusal by the service comes
        // later, as a failed delivery state and a "sent" line with a code, which is why callers
        // get the same message object back to inspect. This helper sends from alice's device only.
        EXPECT_EQ(device->chatService()->sendMessage(message, session), std::nullopt);
        testing::waitForIdle();
        return message;
    }

    static std::shared_ptr<ImMessage> textMessage(const std::string& text) {
        auto message = std::make_shared<ImMessage>();
        message->text = text;
        return message;
    }

    std::shared_ptr<ChatRecorder> aliceChat = std::make_shared<ChatRecorder>();
    std::shared_ptr<ChatRecorder> bobChat = std::make_shared<ChatRecorder>();
    std::shared_ptr<ConversationRecorder> bobConversations = std::make_shared<ConversationRecorder>();
};

// A wait for idleness covers messaging: the service counts a call from the moment it is made
// until its answer and deliveries have run, under the call's name.
TEST_F(ImMessagingTest, TheServiceCountsACallAsBusyUntilItsDeliveriesHaveRun) {
    // The registry must be quiet at the start, or a leftover call could be mistaken for the one
    // made below.
    ASSERT_TRUE(BusyRegistry::isQuiet());
    ASSERT_EQ(device->chatService()->sendMessage(textMessage("hi"), kToBob), std::nullopt);
    EXPECT_THAT(BusyRegistry::describeBusyParties(), ::testing::HasSubstr("messaging sendMessage (1)"));
    // Delivery never happens inside the send call itself: bob has nothing until the wait has run,
    // although everything lives in one process.
    EXPECT_TRUE(bobChat->received.empty());

    ASSERT_TRUE(testing::waitForIdle());
    EXPECT_TRUE(BusyRegistry::isQuiet());
    ASSERT_EQ(bobChat->received.size(), 1u);
    EXPECT_EQ(bobChat->received[0]->text, "hi");
}

TEST_F(ImMessagingTest, EveryKindReachesThePeerAndBothHistories) {
    struct Kind {
        const char* name;
        std::function<std::shared_ptr<ImMessageObject>()> object;
    };
    // Each entry builds its object anew. The text entry returns null, since a text message carries
    // no object, and the others fill in fields whose loss on the way would show in the comparison
    // of `contentOf`.
    const std::vector<Kind> kinds{
        {"text", [] { return nullptr; }},
        {"image",
         [] {
             auto image = std::make_shared<ImImageObject>();
             image->url = "http://127.0.0.1/a.jpg";
             image->width = 640;
             image->height = 480;
             return image;
         }},
        {"audio",
         [] {
             auto audio = std::make_shared<ImAudioObject>();
             audio->url = "http://127.0.0.1/a.aac";
             audio->duration = 3200;
             return audio;
         }},
        {"video",
         [] {
             auto video = std::make_shared<ImVideoObject>();
             video->url = "http://127.0.0.1/v.mp4";
             video->coverUrl = "http://127.0.0.1/v.jpg";
             return video;
         }},
        {"location",
         [] {
             auto location = std::make_shared<ImLocationObject>();
             location->latitude = 31.2;
             location->longitude = 121.5;
             location->title = "外滩";
             return location;
         }},
        {"file",
         [] {
             auto file = std::make_shared<ImFileObject>();
             file->url = "http://127.0.0.1/f.pdf";
             file->displayName = "notes.pdf";
             file->md5 = "0123456789abcdef0123456789abcdef";
             return file;
         }},
        {"custom",
         [] {
             auto custom = std::make_shared<ImCustomObject>();
             custom->attachment = std::make_shared<JsonAttachment>(R"({"type":2,"data":{"value":1}})");
             return custom;
         }},
    };
    // Bob reads nothing during the loop, so his unread count must equal the number sent so far: 1
    // after the text, 7 after the custom message.
    int sent = 0;
    for (const auto& kind : kinds) {
        SCOPED_TRACE(kind.name);
        auto message = textMessage(std::string("hello ") + kind.name);
        message->messageObject = kind.object();
        send(message);
        ++sent;

        EXPECT_EQ(message->deliveryState, kImMessageDeliveryStateDelivered);
        // With no message to start from and a limit of 1, the history gives its newest message,
        // which must be the one just sent.
        const auto mine = device->conversationService()->messagesInSession(kToBob, nullptr, 1);
        ASSERT_EQ(mine.size(), 1U);
        EXPECT_EQ(mine[0]->messageId, message->messageId);
        EXPECT_EQ(mine[0]->deliveryState, kImMessageDeliveryStateDelivered);
        EXPECT_FALSE(mine[0]->isReceivedMsg);

        const auto theirs = phone->conversationService()->messagesInSession(kFromAlice, nullptr, 1);
        ASSERT_EQ(theirs.size(), 1U);
        EXPECT_EQ(theirs[0]->messageId, message->messageId);
        EXPECT_TRUE(theirs[0]->isReceivedMsg);
        EXPECT_EQ(theirs[0]->from, "alice");
        EXPECT_EQ(contentOf(*theirs[0]), contentOf(*message));
        ASSERT_FALSE(bobChat->received.empty());
        EXPECT_EQ(bobChat->received.back()->messageId, message->messageId);

        // All kinds fall into the one conversation with alice, so the list stays at one entry
        // while its last message and unread count move on.
        const auto recent = phone->conversationService()->allRecentSessions();
        ASSERT_EQ(recent.size(), 1U);
        EXPECT_EQ(recent[0].unreadCount, sent);
        ASSERT_TRUE(recent[0].lastMessage);
        EXPECT_EQ(recent[0].lastMessage->messageId, message->messageId);
        EXPECT_EQ(phone->conversationService()->allUnreadCount(), sent);
        EXPECT_EQ(device->conversationService()->allUnreadCount(), 0) << "a sender's own message is read";
    }
    // The first message creates the conversation and the later ones update it. With seven kinds
    // unread, the last line reads "update alice 7 total 7".
    EXPECT_EQ(bobConversations->calls.front(), "add alice 1 total 1");
    EXPECT_EQ(bobConversations->calls.back(), "update alice 7 total 7");
    EXPECT_EQ(aliceChat->calls.front(), "will send 0");
    EXPECT_EQ(aliceChat->calls.at(1), "sent 0 ok");
    EXPECT_TRUE(bobChat->allOnMainThread);

    // Reading clears the count and is itself told to the observer, as one more update with both
    // numbers at 0.
    phone->conversationService()->markAllMessagesReadInSession(kFromAlice);
    testing::waitForIdle();
    EXPECT_EQ(phone->conversationService()->allUnreadCount(), 0);
    EXPECT_EQ(bobConversations->calls.back(), "update alice 0 total 0");
}

TEST_F(ImMessagingTest, ATeamMessageReachesEveryMemberAndAGoneTeamRefuses) {
    const auto carolPhone = ImClient::create(kImClientTypeMobile);
    ASSERT_TRUE(signIn(*carolPhone, "carol"));
    const auto message = send(textMessage("class starts"), kClass);

    for (const auto& member : {phone, carolPhone}) {
        // Each member finds the message under the team's session, not under alice's name as in a
        // one-to-one chat.
        const auto got = member->conversationService()->messagesInSession(kClass, nullptr, 10);
        ASSERT_EQ(got.size(), 1U);
        EXPECT_EQ(got[0]->messageId, message->messageId);
        EXPECT_EQ(got[0]->session, kClass);
        EXPECT_EQ(member->conversationService()->allUnreadCount(), 1);
    }

    // The size of 1 at the end of the test says two things: the refused message did not reach bob,
    // and what the team received before its removal stays in his history.
    ImLocalService::shared()->removeTeam("class-1");
    const auto refused = send(textMessage("anyone?"), kClass);
    EXPECT_EQ(refused->deliveryState, kImMessageDeliveryStateFailed);
    EXPECT_EQ(aliceChat->calls.back(), "sent 0 803");
    EXPECT_EQ(phone->conversationService()->messagesInSession(kClass, nullptr, 10).size(), 1U);
}

TEST_F(ImMessagingTest, ATeamHearsOnlyItsMembersAndABlackListStopsNotificationsAsItStopsMessages) {
    // Alice is left out of this team, while bob is in it and signed in. Had anything got through,
    // his history or his notification recorder would show it.
    ImLocalService::shared()->putTeam({"class-2", "Class Two", 1, "bob", {"bob", "carol"}});
    const auto notInTeam = ImSession::make("class-2", ImSessionType::Team);
    const auto bobHears = std::make_shared<testing::SystemNotificationRecorder>();
    phone->systemNotificationService()->addObserver(bobHears);
    const auto notify = [this](const ImSession& session) {
        ImCustomSystemNotification notification;
        notification.content = R"({"id":2,"content":"hi"})";
        // Remains -1 if the callback never comes, which matches neither a success nor the error
        // expected below.
        int code = -1;
        device->systemNotificationService()->sendCustomNotification(
            notification, session,
            [&](const std::optional<ImError>& error) { code = testing::codeOf(error); });
        testing::waitForIdle();
        return code;
    };

    send(textMessage("let me in"), notInTeam);
    EXPECT_EQ(aliceChat->calls.back(), "sent 0 802");
    EXPECT_EQ(notify(notInTeam), kImErrorNotTeamMember);
    EXPECT_TRUE(phone->conversationService()->messagesInSession(notInTeam, nullptr, 10).empty());
    EXPECT_TRUE(bobHears->custom.empty());
    // The same notification to a team alice belongs to does arrive. This shows that the recorder
    // is listening, so its emptiness just above means something.
    EXPECT_EQ(notify(kClass), 0);
    EXPECT_EQ(bobHears->custom.size(), 1u) << "a member's reaches the team";

    // Alice is now on bob's black list. Her message and her notification are both answered as
    // successes, so only bob's side shows that they were dropped; his one custom notification is
    // still the one from the class.
    ImLocalService::shared()->setListed(ImUserList::Black, "bob", "alice", true);
    send(textMessage("hello?"));
    EXPECT_EQ(aliceChat->calls.back(), "sent 0 ok") << "the sender is not told";
    EXPECT_EQ(notify(kToBob), 0) << "nor here";
    EXPECT_TRUE(bobChat->received.empty());
    EXPECT_EQ(bobHears->custom.size(), 1u);
}

// Notification and tip messages speak for the service: a member's "kick" in the owner's name,
// or a tip, is refused as the service refuses what a caller has no right to; the service's own
// still reaches the team.
TEST_F(ImMessagingTest, OnlyTheServicePostsNotificationAndTipMessages) {
    // Builds a new message at each call, because bob tries to send one and the service posts
    // another with the same content. The only difference that matters is who posts it.
    const auto kick = [] {
        auto content = std::make_shared<ImTeamNotificationContent>();
        content->operationType = ImTeamOperationTypeKick;
        content->sourceID = "alice";
        content->targetIDs = {"carol"};
        auto message = textMessage("");
        message->messageObject = std::make_shared<ImNotificationObject>(content);
        return message;
    };
    auto tip = textMessage("老师已撤回一条消息");
    tip->messageObject = std::make_shared<ImTipObject>();
    struct Case {
        const char* name;
        std::shared_ptr<ImMessage> message;
        ImSession to;
        ImSession atAlice;
    };
    // `to` is the session as bob addresses it and `atAlice` is where alice would find the message.
    // They differ for the one-to-one tip and are the same for the team.
    const Case cases[] = {
        {"a member's kick", kick(), kClass, kClass},
        {"a tip", tip, kToAlice, kToBob},
    };
    for (const auto& each : cases) {
        SCOPED_TRACE(each.name);
        // Sent from bob's phone, unlike the `send` helper. The call itself reports no error; the
        // 403 arrives with the "sent" line, after the message's type number.
        EXPECT_EQ(phone->chatService()->sendMessage(each.message, each.to), std::nullopt);
        testing::waitForIdle();
        EXPECT_EQ(bobChat->calls.back(), "sent " + std::to_string(each.message->messageType()) + " 403");
        EXPECT_EQ(each.message->deliveryState, kImMessageDeliveryStateFailed);
        EXPECT_TRUE(aliceChat->received.empty());
        EXPECT_TRUE(device->conversationService()->messagesInSession(each.atAlice, nullptr, 10).empty());
    }

    // The same kick that bob was refused now reaches him, and it is the first message his recorder
    // holds.
    testing::postFromService("alice", kick(), kClass);
    ASSERT_EQ(bobChat->received.size(), 1u);
    EXPECT_EQ(bobChat->received[0]->messageType(), kImMessageTypeNotification);
}

// Every field a client fills counts against the one limit, and neither the message as it travels
// or is kept nor a custom content may nest deeper than its receivers read; a custom notification
// has the same limits.
TEST_F(ImMessagingTest, AMessageOrNotificationLargerOrDeeperThanTheServiceTakesIsRefused) {
    const auto custom = [](std::string content) {
        auto object = std::make_shared<ImCustomObject>();
        object->attachment = std::make_shared<JsonAttachment>(std::move(content));
        auto message = std::make_shared<ImMessage>();
        message->messageObject = object;
        return message;
    };
    // `nested(3)` is "[[[]]]", an array exactly as many levels deep as asked.
    const auto nested = [](int depth) { return std::string(depth, '[') + std::string(depth, ']'); };
    const std::string filling(kImMaxMessageBytes, 'a');
    // One byte more than half, so that either part fits alone but the two together do not: with a
    // limit of 10 each would have 6 bytes, 12 in all.
    const std::string half(kImMaxMessageBytes / 2 + 1, 'a');
    const auto withApns = [&] {
        auto message = textMessage(half);
        message->apnsContent = half;
        return message;
    };
    const auto withRemoteExt = [&] {
        auto message = textMessage("hi");
        message->remoteExt = Value{{"note", filling}};
        return message;
    };
    // The message itself is the first level of its travelling form.
    const auto remoteExtNested = [&](int depth) {
        auto message = textMessage("hi");
        // The value starts one level below the message, so a depth of `kMaxJsonNesting - 1` fills
        // the allowance exactly and `kMaxJsonNesting` exceeds it by one.
        message->remoteExt = Value::parse(nested(depth));
        return message;
    };
    // The device's own extension travels not, but is kept with the message.
    const auto localExtNestedInObjects = [&](int depth) {
        auto message = textMessage("hi");
        std::string json;
        // Opens one object per level around the number 1. A depth of 2 gives {"a":{"a":1}}.
        for (int level = 0; level < depth; ++level) {
            json += R"({"a":)";
        }
        message->localExt = Value::parse(json + "1" + std::string(depth, '}'));
        return message;
    };
    const auto located = [&] {
        auto location = std::make_shared<ImLocationObject>();
        location->title = filling;
        auto message = textMessage("");
        message->messageObject = location;
        return message;
    };
    struct Case {
        const char* name;
        std::shared_ptr<ImMessage> message;
        int code;
    };
    // The accepted and refused rows for nesting stand one level apart, to pin the limit itself.
    // The first row leaves 1,024 bytes for the message's other fields. It must also stay an
    // accepted one, since the check of bob's history below needs a message there from the first
    // round on.
    const Case cases[] = {
        {"text well within", textMessage(std::string(kImMaxMessageBytes - 1024, 'a')), 0},
        {"text of the whole limit: the other fields count too", textMessage(filling), kImErrorTooLarge},
        {"text and push text, each half", withApns(), kImErrorTooLarge},
        {"remote extension", withRemoteExt(), kImErrorTooLarge},
        {"location title", located(), kImErrorTooLarge},
        {"custom content", custom(filling), kImErrorTooLarge},
        {"custom content nested as deep as it may", custom(nested(kMaxJsonNesting)), 0},
        {"custom content nested one deeper", custom(nested(kMaxJsonNesting + 1)), kImErrorTooLarge},
        {"remote extension: the message as deep as it may", remoteExtNested(kMaxJsonNesting - 1), 0},
        {"remote extension: the message one deeper", remoteExtNested(kMaxJsonNesting), kImErrorTooLarge},
        {"remote extension 5,000 deep", remoteExtNested(5000), kImErrorTooLarge},
        // Deep enough that encoding or copying it (each recurses once per level) overflows the stack.
        {"remote extension 20,000 deep", remoteExtNested(20000), kImErrorTooLarge},
        {"local extension 20,000 deep, in objects", localExtNestedInObjects(20000), kImErrorTooLarge},
    };
    for (const auto& each : cases) {
        SCOPED_TRACE(each.name);
        // Emptied in each round, so the size checked below counts this case's message alone.
        bobChat->received.clear();
        send(each.message);
        EXPECT_EQ(aliceChat->calls.back(), "sent " + std::to_string(each.message->messageType()) + " " +
                                               (each.code != 0 ? std::to_string(each.code) : "ok"));
        EXPECT_EQ(each.message->deliveryState,
                  each.code != 0 ? kImMessageDeliveryStateFailed : kImMessageDeliveryStateDelivered);
        EXPECT_EQ(bobChat->received.size(), each.code != 0 ? 0u : 1u);
        // What the service takes, the receiver's store reads back.
        const auto kept = phone->conversationService()->messagesInSession(kFromAlice, nullptr, 1);
        // Bob's newest message is the one just sent if it was accepted, and otherwise an earlier
        // accepted one. There is therefore always one to find, and its id matches only when the
        // case expects code 0.
        ASSERT_EQ(kept.size(), 1u);
        EXPECT_EQ(kept[0]->messageId == each.message->messageId, each.code == 0);
    }

    const auto bobHears = std::make_shared<testing::SystemNotificationRecorder>();
    phone->systemNotificationService()->addObserver(bobHears);
    struct NotificationCase {
        const char* name;
        std::string content;
        std::string apnsContent;
        int code;
    };
    // Content and push text count together here too. Content nested exactly `kMaxJsonNesting` deep
    // is taken: the content's own levels are what is measured, with none added for the
    // notification around it.
    const NotificationCase notifications[] = {
        {"content within", R"({"id":2,"content":"hi"})", "hi", 0},
        {"content and push text, each half", half, half, kImErrorTooLarge},
        {"content of the whole limit and more", filling + "a", "", kImErrorTooLarge},
        {"content nested as deep as it may", nested(kMaxJsonNesting), "", 0},
        {"content nested one deeper", nested(kMaxJsonNesting + 1), "", kImErrorTooLarge},
    };
    for (const auto& each : notifications) {
        SCOPED_TRACE(each.name);
        // As with the messages, each case starts with an empty list, so a notification accepted
        // earlier cannot stand in for a refused one.
        bobHears->custom.clear();
        ImCustomSystemNotification notification;
        notification.content = each.content;
        notification.apnsContent = each.apnsContent;
        int code = -1;
        device->systemNotificationService()->sendCustomNotification(
            notification, kToBob,
            [&](const std::optional<ImError>& error) { code = testing::codeOf(error); });
        testing::waitForIdle();
        EXPECT_EQ(code, each.code);
        EXPECT_EQ(bobHears->custom.size(), each.code != 0 ? 0u : 1u);
    }
}

TEST_F(ImMessagingTest, AMessageWithHistoryOffReachesThePeerButNotTheCloudHistory) {
    send(textMessage("kept"));
    auto secret = textMessage("burn me");
    secret->setting.historyEnabled = false;
    send(secret);

    // The phone was signed in for both messages, so its own history has both. The setting concerns
    // only what the cloud keeps, which the loop below asks for.
    EXPECT_EQ(phone->conversationService()->messagesInSession(kFromAlice, nullptr, 10).size(), 2U);
    // Both ends ask the cloud, each by its own name for the session, and even the sender gets back
    // only "kept".
    for (const auto& [client, session] : {std::pair{device, kToBob}, std::pair{phone, kFromAlice}}) {
        std::vector<std::string> texts;
        client->conversationService()->fetchMessageHistory(
            session, {}, [&](const std::optional<ImError>& error, const auto& messages) {
                EXPECT_EQ(error, std::nullopt);
                for (const auto& message : messages) {
                    texts.push_back(message->text);
                }
            });
        testing::waitForIdle();
        EXPECT_EQ(texts, (std::vector<std::string>{"kept"}));
    }
}

// Sync decides whether the sender's other devices get its message; roaming and history whether
// devices that sign in later do. The peer's signed-in phone gets every one.
TEST_F(ImMessagingTest, AMessagesSettingDecidesWhichOtherDevicesGetIt) {
    // Signed in before anything is sent, so it stands for a device that is present and depends on
    // sync. The clients created after the sends depend on what was kept for later.
    const auto aliceComputer = ImClient::create(kImClientTypeComputer);
    ASSERT_TRUE(signIn(*aliceComputer, "alice"));
    struct Case {
        std::string text;
        bool sync;
        bool roaming;
        bool history;
        bool toAlicesComputer;
        bool toAlicesLaterDevice;
        bool toBobsLaterDevice;
    };
    // Sync also governs the sender's later devices: with it off, alice's later device lacks the
    // message although roaming and history are on, while bob's later device has it. For later
    // devices roaming and history must both be on, as switching off either one is enough to keep
    // the message from them.
    const Case cases[] = {
        {"everything on", true, true, true, true, true, true},
        {"sync off", false, true, true, false, false, true},
        {"roaming off", true, false, true, true, false, false},
        {"history off", true, true, false, true, false, false},
        {"burn after reading", false, false, false, false, false, false},
    };
    for (const auto& c : cases) {
        auto message = textMessage(c.text);
        message->setting.syncEnabled = c.sync;
        message->setting.roamingEnabled = c.roaming;
        message->setting.historyEnabled = c.history;
        send(message);
    }
    // These sign in only once all five messages are out. Bob's is a computer beside his mobile
    // phone, two kinds that may be signed in together.
    const auto aliceLater = ImClient::create(kImClientTypeWeb);
    ASSERT_TRUE(signIn(*aliceLater, "alice"));
    const auto bobLater = ImClient::create(kImClientTypeComputer);
    ASSERT_TRUE(signIn(*bobLater, "bob"));

    const auto has = [](const std::shared_ptr<ImClient>& client, const ImSession& session,
                        const std::string& text) {
        // The limit of 100 is far above the five messages sent, so a text that is not found is
        // really absent and not merely cut off.
        const auto messages = client->conversationService()->messagesInSession(session, nullptr, 100);
        return std::any_of(messages.begin(), messages.end(),
                           [&](const auto& message) { return message->text == text; });
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_TRUE(has(phone, kFromAlice, c.text));
        EXPECT_EQ(has(aliceComputer, kToBob, c.text), c.toAlicesComputer);
        EXPECT_EQ(has(aliceLater, kToBob, c.text), c.toAlicesLaterDevice);
        EXPECT_EQ(has(bobLater, kFromAlice, c.text), c.toBobsLaterDevice);
    }
}

// A receiver none of whose devices was signed in still gets a message that does not roam: on
// the first device that signs in, and on that one only.
TEST_F(ImMessagingTest, AMessageThatDoesNotRoamReachesAnAbsentReceiversFirstDeviceOnly) {
    // The phone was bob's only signed-in client, so after this wait the message finds no device of
    // his.
    phone->loginService()->logout(nullptr);
    testing::waitForIdle();
    auto secret = textMessage("burn me");
    secret->setting.roamingEnabled = false;
    send(secret);

    ASSERT_TRUE(signIn(*phone, "bob"));
    ASSERT_EQ(bobChat->received.size(), 1U);
    EXPECT_EQ(bobChat->received[0]->text, "burn me");
    // The phone has already taken the message, so this second device finds an empty history. Had
    // it signed in first, it would have been the one to get it.
    const auto computer = ImClient::create(kImClientTypeComputer);
    ASSERT_TRUE(signIn(*computer, "bob"));
    EXPECT_TRUE(computer->conversationService()->messagesInSession(kFromAlice, nullptr, 10).empty());
}

TEST_F(ImMessagingTest, OfflineEveryCallAnswers408AndASetFailureHitsOnlyTheNextCall) {
    auto& service = *ImLocalService::shared();
    service.setOnline(false);
    // Kept in a variable because the same message object is sent again once the service is back
    // online.
    const auto offline = send(textMessage("lost"));
    EXPECT_EQ(offline->deliveryState, kImMessageDeliveryStateFailed);
    EXPECT_EQ(aliceChat->calls.back(), "sent 0 408");
    std::optional<ImError> historyError;
    device->conversationService()->fetchMessageHistory(
        kToBob, {}, [&](const std::optional<ImError>& error, const auto&) { historyError = error; });
    // Signing in is a call to the service like the others and fails as well. The history request
    // above is not waited for separately: by the time this attempt has finished, its callback must
    // have run, as the check below requires.
    const auto other = ImClient::create(kImClientTypeComputer);
    EXPECT_FALSE(signIn(*other, "carol"));
    ASSERT_TRUE(historyError);
    EXPECT_EQ(historyError->code, kImErrorNotConnected);
    EXPECT_TRUE(phone->conversationService()->messagesInSession(kFromAlice, nullptr, 10).empty());

    service.setOnline(true);
    // Used up by the next send. The resend after it meets no failure, and bob ends up with "lost"
    // alone, since "refused" was not delivered and was not sent again.
    service.failNextCall("sendMessage", 500);
    send(textMessage("refused"));
    EXPECT_EQ(aliceChat->calls.back(), "sent 0 500");
    ASSERT_EQ(device->chatService()->resendMessage(offline), std::nullopt);
    testing::waitForIdle();
    EXPECT_EQ(offline->deliveryState, kImMessageDeliveryStateDelivered);
    const auto got = phone->conversationService()->messagesInSession(kFromAlice, nullptr, 10);
    ASSERT_EQ(got.size(), 1U);
    EXPECT_EQ(got[0]->text, "lost");
}

TEST_F(ImMessagingTest, ADeviceSigningInLaterCatchesUpWithWhatItMissed) {
    phone->loginService()->logout(nullptr);
    testing::waitForIdle();
    send(textMessage("one"));
    send(textMessage("two"));
    // The recorder stays attached to the phone while bob is signed out, so the messages caught up
    // on after the sign-in land in this same list.
    EXPECT_TRUE(bobChat->received.empty());

    ASSERT_TRUE(signIn(*phone, "bob"));
    ASSERT_EQ(bobChat->received.size(), 2U);
    EXPECT_EQ(bobChat->received[0]->text, "one");
    // Messages that were caught up on count as unread like those received live. The repeated
    // sign-in below must leave this number as well as the list unchanged.
    EXPECT_EQ(phone->conversationService()->allUnreadCount(), 2);

    // Signing in again brings nothing twice.
    phone->loginService()->logout(nullptr);
    testing::waitForIdle();
    ASSERT_TRUE(signIn(*phone, "bob"));
    EXPECT_EQ(bobChat->received.size(), 2U);
    EXPECT_EQ(phone->conversationService()->allUnreadCount(), 2);
}

// A device away for long catches up a page at a time: every message once and in order, and a
// message for the first device only (the last of a page here) on that device alone.
TEST_F(ImMessagingTest, ALongAbsenceIsCaughtUpInFullInOrderAndOnce) {
    phone->loginService()->logout(nullptr);
    testing::waitForIdle();
    // Enough for the catch-up to need more than one page. Index 199, the 200th message, is the one
    // that does not roam; it sits at the edge of a page, where leaving it out could upset the
    // point from which the next page continues.
    constexpr int kMissed = 450;
    constexpr int kFirstDeviceOnly = 199;
    std::vector<std::string> sent;
    for (int i = 0; i < kMissed; ++i) {
        ImMessage message;
        message.messageId = "missed-" + std::to_string(i);
        message.from = "alice";
        message.session = kToBob;
        // The rising offset gives each message a later time than the one before, so the order in
        // which they should arrive is clear.
        message.timestamp = clock().now() + i;
        message.text = std::to_string(i);
        message.setting.roamingEnabled = i != kFirstDeviceOnly;
        // Posted straight to the service under alice's name, so her device's send path plays no
        // part, and the ids and times are the test's own.
        ASSERT_EQ(ImLocalService::shared()->postMessage(message), std::nullopt);
        sent.push_back(message.text);
    }
    testing::waitForIdle();

    ASSERT_TRUE(signIn(*phone, "bob"));
    std::vector<std::string> received;
    for (const auto& message : bobChat->received) {
        received.push_back(message->text);
    }
    // Comparing the whole lists shows in one step that nothing is lost, doubled or out of order
    // across the pages.
    EXPECT_EQ(received, sent);
    EXPECT_EQ(phone->conversationService()->allUnreadCount(), kMissed);

    const auto computer = ImClient::create(kImClientTypeComputer);
    ASSERT_TRUE(signIn(*computer, "bob"));
    const auto onComputer = computer->conversationService()->messagesInSession(kFromAlice, nullptr, kMissed);
    // 449 messages, all but the one that went to the phone alone. Up to index 198 text and index
    // agree; at index 199 the text is already "200", so exactly that message is left out and its
    // neighbours are both there.
    ASSERT_EQ(onComputer.size(), static_cast<std::size_t>(kMissed - 1));
    EXPECT_EQ(onComputer[kFirstDeviceOnly - 1]->text, std::to_string(kFirstDeviceOnly - 1));
    EXPECT_EQ(onComputer[kFirstDeviceOnly]->text, std::to_string(kFirstDeviceOnly + 1));
}

TEST_F(ImMessagingTest, AReceivedFileGetsANameOfTheDevicesOwn) {
    auto file = std::make_shared<ImFileObject>();
    // The name climbs out of its directory and the path belongs to the sender's device. Neither
    // may decide where bob's phone puts the file.
    file->displayName = "../../evil.sh";
    file->path = "/home/alice/evil.sh";
    file->url = "http://127.0.0.1/files/evil.sh";
    auto message = textMessage("");
    message->messageObject = file;
    send(message);

    const auto got = phone->conversationService()->messagesInSession(kFromAlice, nullptr, 1);
    ASSERT_EQ(got.size(), 1U);
    const auto received = std::dynamic_pointer_cast<ImFileObject>(got[0]->messageObject);
    ASSERT_TRUE(received);
    EXPECT_EQ(received->displayName, "../../evil.sh") << "shown as sent";
    const std::filesystem::path path(received->path);
    // The file's place is directly inside the phone's own directory. Of the sent name only the
    // extension ".sh" lives on in the path, while the stem is a different one.
    EXPECT_EQ(path.parent_path(), std::filesystem::path(phone->filesPath()));
    EXPECT_EQ(path.extension(), ".sh");
    EXPECT_NE(path.stem(), "evil");
}

TEST_F(ImMessagingTest, OneAccountStaysSignedInOnceOnEachKindOfClient) {
    struct Case {
        int type;
        bool kicksThePhone;
    };
    // A computer and a web client may be signed in beside the phone, but the other mobile type
    // counts as the same kind and takes its place.
    for (const auto& each : {Case{kImClientTypeComputer, false}, Case{kImClientTypeWeb, false},
                             Case{kImClientTypeOtherMobile, true}}) {
        SCOPED_TRACE(each.type);
        // Signs bob in again only if an earlier round put the phone out, so every round starts
        // with the phone signed in.
        ASSERT_TRUE(phone->loginService()->isLogined() || signIn(*phone, "bob"));
        const auto other = ImClient::create(each.type);
        ASSERT_TRUE(signIn(*other, "bob"));
        EXPECT_EQ(phone->loginService()->isLogined(), !each.kicksThePhone);
        if (!each.kicksThePhone) {
            const auto others = other->loginService()->currentLoginClients();
            // The phone is the only other client. In the web round this also shows that the
            // computer client, released at the end of its own round, no longer counts.
            ASSERT_EQ(others.size(), 1U);
            EXPECT_EQ(others[0].type, kImClientTypeMobile);
        }
    }
}

TEST_F(ImMessagingTest, AnotherDeviceCanSignThePhoneOff) {
    const auto computer = ImClient::create(kImClientTypeComputer);
    ASSERT_TRUE(signIn(*computer, "bob"));
    const auto login = std::make_shared<testing::LoginRecorder>();
    phone->loginService()->addObserver(login);
    const auto others = computer->loginService()->currentLoginClients();
    ASSERT_EQ(others.size(), 1U);

    // The outer optional tells whether the callback came at all and the inner one holds its error.
    // A plain optional could not tell success from a callback that never ran.
    std::optional<std::optional<ImError>> outcome;
    computer->loginService()->kickOtherClient(others[0], [&](const auto& error) { outcome = error; });
    testing::waitForIdle();
    ASSERT_TRUE(outcome);
    EXPECT_EQ(*outcome, std::nullopt);
    EXPECT_EQ(login->calls, (std::vector<std::string>{"kick 3 4"}));
    EXPECT_FALSE(phone->loginService()->isLogined());
    EXPECT_TRUE(computer->loginService()->currentLoginClients().empty());
}

TEST_F(ImMessagingTest, AccountsFriendsAndHistorySurviveANewServiceOverTheSameFile) {
    send(textMessage("before the relaunch"));
    // Both clients are released before the singletons are reset, as a relaunch would leave nothing
    // of them. What is found afterwards must have been read back from storage.
    device.reset();
    phone.reset();
    resetSingletonsForTesting();

    auto& service = *ImLocalService::shared();
    EXPECT_TRUE(service.hasAccount("bob"));
    const auto friends = service.friends("alice");
    ASSERT_EQ(friends.size(), 1U);
    EXPECT_EQ(friends[0].alias, "Bobby");
    ASSERT_TRUE(service.team("class-1"));
    EXPECT_EQ(service.team("class-1")->members.size(), 3U);

    // The fixture's `device` is null by now, so the relaunched application is played by the
    // process-wide client.
    const auto relaunched = ImClient::instance();
    relaunched->loginService()->autoLogin("alice", tokenOf("alice"));
    const auto observer = std::make_shared<testing::LoginRecorder>();
    relaunched->loginService()->addObserver(observer);
    testing::waitForIdle();
    EXPECT_TRUE(relaunched->loginService()->isLogined());
    EXPECT_TRUE(observer->calls.empty()) << "no onAutoLoginFailed";
    // Two separate stores are checked: the client's own history of its session with bob, and below
    // it the service's cloud history, asked for from bob's side under `kFromAlice`.
    const auto kept = relaunched->conversationService()->messagesInSession(kToBob, nullptr, 10);
    ASSERT_EQ(kept.size(), 1U) << "the device's own history";
    EXPECT_EQ(kept[0]->text, "before the relaunch");
    EXPECT_EQ(service.cloudHistory("bob", kFromAlice, 0, 10).size(), 1U) << "the cloud's";
}

}  // namespace
}  // namespace parlivo
