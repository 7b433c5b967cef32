/*
 * Checks that a read receipt marks the sender's messages, up to the one read, on each of the
 * sender's clients, and that receipts which do not fit are refused with a code. A message goes out
 * through aliceSends, is found again in bob's own conversation by kept, and goes back as a receipt
 * through sendReceipt. The effect is read in two places: isRemoteRead on alice's kept copies, and
 * the lines of the two ChatRecorders. The helpers wait for idle before they return, so a test can
 * look at the outcome straight away.
 */
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/im/ImClient.h"
#include "platform/im/ImLocalService.h"
#include "platform/im/ImMessageReceipt.h"
#include "tests/platform/im/ImRecorders.h"
#include "tests/support/messaging/MessagingServiceTest.h"

namespace parlivo {
namespace {

using testing::ChatRecorder;
using testing::codeOf;
using testing::kToAlice;
using testing::kToBob;

// The receipts a recorder heard, in order.
std::vector<std::string> receiptsHeard(const ChatRecorder& recorder) {
    // The prefix is the one ChatRecorder::onRecvMessageReceipts writes. If the wording changes
    // there and not here, this list stays empty and the checks that expect no receipt pass without
    // proving anything.
    std::vector<std::string> receipts;
    for (const auto& call : recorder.calls) {
        if (call.starts_with("read by ")) {
            receipts.push_back(call);
        }
    }
    return receipts;
}

// Alice writes to bob from her phone (the device) and also reads on a computer; bob reads on
// the second phone and sends the receipts.
class ImReceiptsTest : public testing::MessagingServiceTest {
  protected:
    // The base SetUp comes first because the clients and the service the lines below use belong to
    // it. The observers are added after the sign-ins, so the recorders start with nothing from
    // before.
    void SetUp() override {
        MessagingServiceTest::SetUp();
        computer = ImClient::create(kImClientTypeComputer);
        // The team is declared with both accounts in it, so the team receipt refused further down
        // names a team that exists.
        declare({{"alice"}, {"bob"}}, {{"class-1", "Class One", 1, "alice", {"alice", "bob"}}});
        ASSERT_TRUE(signIn(*device, "alice"));
        ASSERT_TRUE(signIn(*computer, "alice"));
        ASSERT_TRUE(signIn(*phone, "bob"));
        device->chatService()->addObserver(aliceHeard);
        computer->chatService()->addObserver(aliceElsewhereHeard);
    }
    void TearDown() override {
        // This client belongs to this class alone, so it is let go here, before the base class
        // takes down its own.
        computer.reset();
        MessagingServiceTest::TearDown();
    }

    // Alice's message to bob; the clock moves on afterwards so later messages are later.
    std::string aliceSends(const std::string& text) {
        auto message = std::make_shared<ImMessage>();
        message->text = text;
        // EXPECT and not ASSERT, which cannot be used in a function that returns a value. After a
        // failed send the id is still returned and the test goes on, already marked as failed.
        EXPECT_EQ(device->chatService()->sendMessage(message, kToBob), std::nullopt);
        testing::waitForIdle();
        clock().advance(10);
        return message->messageId;
    }

    // The message as the client keeps it in its conversation.
    static std::shared_ptr<ImMessage> kept(ImClient& client, const ImSession& session,
                                           const std::string& messageId) {
        // Asks for at most 50 messages, plenty for the few a test sends. With more in the session,
        // a message could exist and still come back as null.
        for (const auto& message : client.conversationService()->messagesInSession(session, nullptr, 50)) {
            if (message->messageId == messageId) {
                return message;
            }
        }
        return nullptr;
    }

    int sendReceipt(ImClient& client, const ImMessageReceipt& receipt) {
        // The outer optional is empty until the completion runs, the inner one is empty when it
        // reports no error. So a success gives 0, a refusal gives its code, and a completion that
        // never came gives a test failure and -1.
        std::optional<std::optional<ImError>> answer;
        client.chatService()->sendMessageReceipt(
            receipt, [&](const std::optional<ImError>& error) { answer = error; });
        testing::waitForIdle();
        EXPECT_TRUE(answer.has_value()) << "no completion";
        return answer ? codeOf(*answer) : -1;
    }

    // Bob receipts alice's message as his phone keeps it.
    int bobReads(const std::string& messageId) {
        // On bob's phone the conversation is named after alice, hence kToAlice; readOn looks from
        // alice's side and uses kToBob.
        const auto message = kept(*phone, kToAlice, messageId);
        EXPECT_NE(message, nullptr);
        return message ? sendReceipt(*phone, ImMessageReceipt(*message)) : -1;
    }

    bool readOn(ImClient& client, const std::string& messageId) {
        const auto message = kept(client, kToBob, messageId);
        // Without this check a missing message would look like an unread one, and an EXPECT_FALSE
        // on the answer would pass.
        EXPECT_NE(message, nullptr);
        return message && message->isRemoteRead;
    }

    std::shared_ptr<ImClient> computer;
    std::shared_ptr<ChatRecorder> aliceHeard = std::make_shared<ChatRecorder>();
    std::shared_ptr<ChatRecorder> aliceElsewhereHeard = std::make_shared<ChatRecorder>();
};

// The receipts go second, first, third: the middle one shows where the marking stops, the older
// one that nothing is undone, and the newest that the mark still moves on.
TEST_F(ImReceiptsTest, AReceiptMarksTheSendersMessagesUpToTheReadOneOnEveryDeviceOfTheSender) {
    const auto first = aliceSends("first");
    const auto second = aliceSends("second");
    const auto third = aliceSends("third");

    ASSERT_EQ(bobReads(second), 0);

    for (auto* client : {device.get(), computer.get()}) {
        EXPECT_TRUE(readOn(*client, first));
        EXPECT_TRUE(readOn(*client, second));
        EXPECT_FALSE(readOn(*client, third));
    }
    // One receipt marks both first and second but is heard as a single line, which names just the
    // message it was sent for.
    const std::vector<std::string> heard{"read by bob up to " + second};
    EXPECT_EQ(receiptsHeard(*aliceHeard), heard);
    EXPECT_EQ(receiptsHeard(*aliceElsewhereHeard), heard);
    EXPECT_TRUE(aliceHeard->allOnMainThread);
    // The reader's own copies are received messages: nothing of them is marked.
    EXPECT_FALSE(kept(*phone, kToAlice, second)->isRemoteRead);

    // A receipt of an older message moves nothing back and is not heard again.
    ASSERT_EQ(bobReads(first), 0);
    EXPECT_TRUE(readOn(*device, second));
    EXPECT_EQ(receiptsHeard(*aliceHeard), heard);

    ASSERT_EQ(bobReads(third), 0);
    EXPECT_TRUE(readOn(*device, third));
    EXPECT_EQ(receiptsHeard(*aliceHeard).back(), "read by bob up to " + third);
}

TEST_F(ImReceiptsTest, ADeviceOfTheSenderThatWasSignedOutLearnsTheReceiptAtSignIn) {
    const auto sent = aliceSends("while the computer is away");
    // The logout falls between the message and bob's receipt, so the receipt is what the computer
    // misses. Its recorder stays registered and hears it once, at the sign-in.
    computer->loginService()->logout(nullptr);
    testing::waitForIdle();

    ASSERT_EQ(bobReads(sent), 0);
    ASSERT_TRUE(signIn(*computer, "alice"));

    EXPECT_TRUE(readOn(*computer, sent));
    EXPECT_EQ(receiptsHeard(*aliceElsewhereHeard), std::vector<std::string>{"read by bob up to " + sent});
}

TEST_F(ImReceiptsTest, AReceiptIsRefusedUnlessItNamesAMessageTheReaderReceivedFromThePeer) {
    const auto sent = aliceSends("hello bob");
    const auto bobsOwn = std::make_shared<ImMessage>();
    bobsOwn->text = "hello alice";
    ASSERT_EQ(phone->chatService()->sendMessage(bobsOwn, kToAlice), std::nullopt);
    testing::waitForIdle();
    const auto received = *kept(*phone, kToAlice, sent);

    // Each variant starts from a receipt that would be accepted and changes one thing, so a
    // refusal can be put down to that change.
    auto inTeam = ImMessageReceipt(received);
    inTeam.session = ImSession::make("class-1", ImSessionType::Team);
    auto madeUp = ImMessageReceipt(received);
    madeUp.messageId = "not-a-message";
    auto toHimself = ImMessageReceipt(received);
    toHimself.session = ImSession::make("bob", ImSessionType::P2P);
    auto laterTime = ImMessageReceipt(received);
    laterTime.timestamp += 1000;  // a real message, with a time of the reader's choosing

    struct Case {
        const char* name;
        ImMessageReceipt receipt;
        int code;
        // Both steps default to doing nothing, so just the offline case fills them in. Its after
        // step runs ahead of the checks on alice's side, which therefore look once the service is
        // back and idle.
        std::function<void()> before = [] {};
        std::function<void()> after = [] {};
    };
    auto& service = *ImLocalService::shared();
    const Case cases[] = {
        {"bob's own message", ImMessageReceipt(*bobsOwn), kImErrorNoRight},
        {"a message id nobody sent", madeUp, kImErrorNoRight},
        {"a team session", inTeam, kImErrorNoRight},
        {"his own session", toHimself, kImErrorNoRight},
        {"the service cannot be reached", ImMessageReceipt(received), kImErrorNotConnected,
         [&] { service.setOnline(false); },
         [&] {
             service.setOnline(true);
             testing::waitForIdle();
         }},
    };
    for (const auto& each : cases) {
        SCOPED_TRACE(each.name);
        each.before();
        EXPECT_EQ(sendReceipt(*phone, each.receipt), each.code);
        each.after();
        EXPECT_FALSE(readOn(*device, sent));
        EXPECT_TRUE(receiptsHeard(*aliceHeard).empty());
    }
    // The time comes from the service's copy of the message, not from the receipt.
    const auto afterwards = aliceSends("afterwards");
    // The altered time does not get the receipt refused: it is answered with 0, marks sent, and
    // leaves the later message unread.
    ASSERT_EQ(sendReceipt(*phone, laterTime), 0);
    EXPECT_TRUE(readOn(*device, sent));
    EXPECT_FALSE(readOn(*device, afterwards));

    // Bob's receipt is valid in itself, so the code here comes from the client having no account
    // signed in.
    const auto signedOut = ImClient::create(kImClientTypeWeb);
    EXPECT_EQ(sendReceipt(*signedOut, ImMessageReceipt(received)), kImErrorNotSignedIn);
}

}  // namespace
}  // namespace parlivo
