/*
 * Sends a message carrying a snap attachment from one signed-in client to another and checks what
 * arrives, what was uploaded and what was stored. Alice signs in on `device` and bob on `phone`,
 * and a recorder on bob's chat service collects what he receives. The tests put the attachment in
 * a custom object and that in a message, send it, and wait for idle before looking, because the
 * outcome is read from the message, the recorder and the file server, not from the return value of
 * the send.
 */
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "messaging/custom/KOVACustomAttachmentDecoder.h"
#include "messaging/custom/KOVASnapchatAttachment.h"
#include "platform/core/FileIo.h"
#include "platform/im/ImCustomObject.h"
#include "tests/platform/im/ImRecorders.h"
#include "tests/support/WaitForIdle.h"
#include "tests/support/messaging/MessagingServiceTest.h"

namespace parlivo {
namespace {

class SnapchatMessageTest : public testing::MessagingServiceTest {
  protected:
    void SetUp() override {
        MessagingServiceTest::SetUp();
        // Registered before any message is sent, so that an arriving custom attachment can be
        // turned back into its own class, which the first test casts to.
        ImCustomObject::registerDecoder(std::make_shared<KOVACustomAttachmentDecoder>());
        declare({{"alice"}, {"bob"}});
        ASSERT_TRUE(signIn(*device, "alice"));
        ASSERT_TRUE(signIn(*phone, "bob"));
        phone->chatService()->addObserver(bobChat);
    }

    std::shared_ptr<testing::ChatRecorder> bobChat = std::make_shared<testing::ChatRecorder>();
};

TEST_F(SnapchatMessageTest, ThePictureIsUploadedFirstReachesThePeerByItsAddressAndStaysOutOfTheCloud) {
    auto snap = std::make_shared<KOVASnapchatAttachment>();
    snap->setImage(ui::Image::imageWithSize({8, 6}, "photo"));
    // Read before the send, so the upload is compared with the bytes `setImage` left on disk.
    const auto jpeg = fileio::readFile(snap->filepath());
    ASSERT_TRUE(jpeg);
    auto custom = std::make_shared<ImCustomObject>();
    custom->attachment = snap;
    auto message = std::make_shared<ImMessage>();
    message->messageObject = custom;
    message->setting.historyEnabled = false;
    message->setting.roamingEnabled = false;
    message->setting.syncEnabled = false;

    // An empty result only says that the send was accepted: the second test gets the same answer
    // for a message that then fails.
    ASSERT_EQ(device->chatService()->sendMessage(message, ImSession::make("bob", ImSessionType::P2P)),
              std::nullopt);
    ASSERT_TRUE(testing::waitForIdle());

    const auto upload = files.lastRequest(kUploadPath);
    ASSERT_TRUE(upload);
    ASSERT_NE(upload->part("file"), nullptr);
    EXPECT_EQ(upload->part("file")->content, *jpeg);
    // The test never sets `url`, so an address here shows that sending filled in the sender's own
    // attachment object.
    EXPECT_EQ(snap->url, files.url("/im/files/1"));
    EXPECT_EQ(message->deliveryState, kImMessageDeliveryStateDelivered);

    ASSERT_EQ(bobChat->received.size(), 1U);
    const auto received = std::dynamic_pointer_cast<ImCustomObject>(bobChat->received[0]->messageObject);
    ASSERT_TRUE(received);
    const auto receivedSnap = std::dynamic_pointer_cast<KOVASnapchatAttachment>(received->attachment);
    ASSERT_TRUE(receivedSnap);
    EXPECT_EQ(receivedSnap->url, snap->url);
    EXPECT_EQ(receivedSnap->md5, snap->md5);
    EXPECT_FALSE(receivedSnap->isFired());

    // Both directions are asked, alice's history with bob and bob's with alice.
    for (const auto& [account, peer] : {std::pair{"alice", "bob"}, std::pair{"bob", "alice"}}) {
        EXPECT_TRUE(ImLocalService::shared()
                        ->cloudHistory(account, ImSession::make(peer, ImSessionType::P2P), {})
                        .empty())
            << account;
    }
}

TEST_F(SnapchatMessageTest, AFailedUploadFailsTheMessageAndSendsNothing) {
    auto snap = std::make_shared<KOVASnapchatAttachment>();
    snap->md5 = "0123456789ABCDEF0123456789ABCDEF";  // no such file
    auto custom = std::make_shared<ImCustomObject>();
    custom->attachment = snap;
    auto message = std::make_shared<ImMessage>();
    message->messageObject = custom;
    ASSERT_EQ(device->chatService()->sendMessage(message, ImSession::make("bob", ImSessionType::P2P)),
              std::nullopt);
    ASSERT_TRUE(testing::waitForIdle());

    EXPECT_EQ(message->deliveryState, kImMessageDeliveryStateFailed);
    EXPECT_TRUE(bobChat->received.empty());
    // The missing picture stops the send before any request is made, so this failure is not a
    // refusal by the server.
    EXPECT_FALSE(files.lastRequest(kUploadPath));
}

}  // namespace
}  // namespace parlivo
