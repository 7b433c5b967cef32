/*
 * Takes data sessions between accounts through their life over the local service: request, answer,
 * connected services, data and control, and the end. Alice asks from device, bob answers on phone,
 * and tablet is a third client that some tests create for carol or as bob's second device. Each
 * client has a SessionNotices whose lines are compared once waitForIdle has let the notices
 * arrive. Data is recorded separately because it comes on another thread. A session has to be
 * answered before it carries data, which is why many tests start from acceptedSession.
 */
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "platform/im/ImClient.h"
#include "platform/im/ImLocalService.h"
#include "platform/im/ImRtsService.h"
#include "tests/platform/im/ImRecorders.h"
#include "tests/support/messaging/MessagingServiceTest.h"

namespace parlivo {
namespace {

using testing::CallRecorder;
using testing::codeOf;

// Copies the characters as they are, with no terminator; onRtsReceive turns them back into a
// string the same way, so texts can be compared whole.
Data bytesOf(const std::string& text) {
    return Data(text.begin(), text.end());
}

// Writes down the session's notices on the main thread; data comes on the data thread and is
// kept apart, under a lock.
class SessionNotices : public ImRtsObserver, public CallRecorder {
  public:
    struct Received {
        std::string text;
        std::string sender;
        int service = 0;
        // The thread the data was delivered on, kept so that a test can compare it with its own.
        std::thread::id thread;
    };

    // Set by an incoming request. The caller never gets one, so acceptedSession fills it in on
    // alice's side; onRtsControl needs it to tell this session from another.
    std::string lastSessionId;

    void onRtsRequest(const std::string& sessionId, const std::string& caller, int services,
                      const std::string& info) override {
        lastSessionId = sessionId;
        // Empty info leaves a space at the end, as in "request from alice 5 ", and expected lines
        // have to include it.
        note("request from " + caller + " " + std::to_string(services) + " " + info);
    }
    void onRtsResponse(const std::string&, const std::string& callee, bool accepted) override {
        note(std::string(accepted ? "accepted" : "refused") + " by " + callee);
    }
    void onRtsTerminate(const std::string&, const std::string& user) override { note("ended by " + user); }
    void onRtsResponsedByOther(const std::string&, bool accepted) override {
        note(std::string("answered elsewhere: ") + (accepted ? "accepted" : "refused"));
    }
    void onRtsServiceStatus(const std::string&, int service, int status,
                            const std::optional<ImError>& error) override {
        // A status without an error is written as "error 0", since codeOf gives 0 for an empty
        // optional.
        note("service " + std::to_string(service) + " status " + std::to_string(status) + " error " +
             std::to_string(codeOf(error)));
    }
    void onRtsControl(const std::string& control, const std::string& user,
                      const std::string& sessionId) override {
        note("control " + control + " from " + user + (sessionId == lastSessionId ? "" : " elsewhere"));
    }
    void onRtsRecordingInfo(const std::string&, const std::string& info) override {
        note("recorded at " + info);
    }
    void onRtsReceive(const std::string&, const Data& data, const std::string& sender, int service) override {
        // Does not go through note: calls has no lock and belongs to the main thread, and a call
        // from here would also turn allOnMainThread false.
        std::lock_guard lock(mutex_);
        received_.push_back(
            {std::string(data.begin(), data.end()), sender, service, std::this_thread::get_id()});
    }

    // Hands out a copy made under the lock, so a test can go through it while more data arrives. A
    // later call is needed to see what came since.
    std::vector<Received> received() const {
        std::lock_guard lock(mutex_);
        return received_;
    }

  private:
    mutable std::mutex mutex_;
    std::vector<Received> received_;
};

class ImRtsSessionTest : public testing::MessagingServiceTest {
  protected:
    void SetUp() override {
        MessagingServiceTest::SetUp();
        // Carol is declared but not signed in: one test needs an account with no device, another
        // signs her in as an outsider.
        declare({{"alice"}, {"bob"}, {"carol"}});
        ASSERT_TRUE(signIn(*device, "alice"));
        ASSERT_TRUE(signIn(*phone, "bob"));
        device->rtsService()->addObserver(onAlice);
        phone->rtsService()->addObserver(onBob);
    }
    void TearDown() override {
        // Empty in the tests that create no tablet, where the reset does nothing.
        tablet.reset();
        MessagingServiceTest::TearDown();
    }

    // Alice asks bob for a session of `services`, which his phone accepts.
    std::string acceptedSession(int services, bool serverRecording = false) {
        const auto sessionId =
            alice().request("bob", services, {.serverRecording = serverRecording}, nullptr);
        // Lets the request reach bob's phone before he answers it.
        testing::waitForIdle();
        // Set before the answer, so that control notices in this session are not written down as
        // "elsewhere".
        onAlice->lastSessionId = sessionId;
        bob().response(sessionId, true, nullptr);
        testing::waitForIdle();
        return sessionId;
    }

    ImRtsService& alice() { return *device->rtsService(); }
    ImRtsService& bob() { return *phone->rtsService(); }

    std::shared_ptr<ImClient> tablet;
    std::shared_ptr<SessionNotices> onAlice = std::make_shared<SessionNotices>();
    std::shared_ptr<SessionNotices> onBob = std::make_shared<SessionNotices>();
    std::shared_ptr<SessionNotices> onTablet = std::make_shared<SessionNotices>();
};

using Calls = std::vector<std::string>;

TEST_F(ImRtsSessionTest, AnAcceptedSessionConnectsItsServicesAndCarriesDataOnTheReceiversOwnThread) {
    // The two flags are 1 for data and 4 for audio, so bob's request line shows 5 and each service
    // then reports its own status.
    const auto sessionId = acceptedSession(ImRtsServiceTypeData | ImRtsServiceTypeAudio, true);
    ASSERT_FALSE(sessionId.empty());
    // The expected name is built from the session id, and both sides must hear the same one, after
    // their services are connected.
    const auto recording = "recorded at rts_record_" + sessionId + ".aac";
    EXPECT_EQ(onAlice->calls, (Calls{"accepted by bob", "service 1 status 0 error 0",
                                     "service 4 status 0 error 0", recording}));
    EXPECT_EQ(onBob->calls, (Calls{"request from alice 5 ", "service 1 status 0 error 0",
                                   "service 4 status 0 error 0", recording}));

    const std::string packet = "1:0.250,0.500;2:0.253,0.507;3:0.260,0.515;5:0,0;";
    // Alice names no receiver and bob names alice; in a session of two both ways reach the other
    // side.
    EXPECT_TRUE(alice().sendData(bytesOf(packet), sessionId, std::nullopt, ImRtsServiceTypeData));
    EXPECT_TRUE(bob().sendData(bytesOf("7:0,0;5:0,0;"), sessionId, "alice", ImRtsServiceTypeData));
    EXPECT_TRUE(alice().sendControl("打开了声音", sessionId));
    testing::waitForIdle();
    const auto onBobsPhone = onBob->received();
    ASSERT_EQ(onBobsPhone.size(), 1u);
    EXPECT_EQ(onBobsPhone[0].text, packet);
    EXPECT_EQ(onBobsPhone[0].sender, "alice");
    EXPECT_EQ(onBobsPhone[0].service, ImRtsServiceTypeData);
    EXPECT_NE(onBobsPhone[0].thread, std::this_thread::get_id());
    ASSERT_EQ(onAlice->received().size(), 1u);
    EXPECT_EQ(onAlice->received()[0].text, "7:0,0;5:0,0;");
    // The exact line also proves the session id was right, since another id would have added "
    // elsewhere".
    EXPECT_EQ(onBob->calls.back(), "control 打开了声音 from alice");
    EXPECT_TRUE(onAlice->allOnMainThread && onBob->allOnMainThread);
}

TEST_F(ImRtsSessionTest, DataIsRefusedUnlessTheSessionsDataServiceIsConnectedHere) {
    // This session is left unanswered on purpose. The accepted one below is a separate session
    // with its own id.
    const auto waiting = alice().request("bob", ImRtsServiceTypeData, {}, nullptr);
    testing::waitForIdle();
    EXPECT_FALSE(alice().sendData(bytesOf("1:0,0;"), waiting, std::nullopt, ImRtsServiceTypeData))
        << "not answered yet";
    const auto sessionId = acceptedSession(ImRtsServiceTypeData);
    EXPECT_FALSE(alice().sendData(bytesOf("1:0,0;"), sessionId, std::nullopt, ImRtsServiceTypeAudio))
        << "a service not asked for";
    EXPECT_FALSE(alice().sendData(bytesOf("1:0,0;"), "999", std::nullopt, ImRtsServiceTypeData));
    // Here the session and its service are in order and the service itself fails the call;
    // sendData has to pass that on as false.
    ImLocalService::shared()->failNextCall("sendData", 500);
    EXPECT_FALSE(alice().sendData(bytesOf("1:0,0;"), sessionId, std::nullopt, ImRtsServiceTypeData));

    alice().dropService(sessionId, ImRtsServiceTypeData, 1001);
    // Checked before waiting for idle: the drop counts for the sender at once, while its notice,
    // with status 1 and the code 1001, is looked for afterwards.
    EXPECT_FALSE(alice().sendData(bytesOf("1:0,0;"), sessionId, std::nullopt, ImRtsServiceTypeData));
    testing::waitForIdle();
    // Covers all the refused sends above: none of their data may have slipped through to bob.
    EXPECT_TRUE(onBob->received().empty());
    EXPECT_EQ(onAlice->calls.back(), "service 1 status 1 error 1001");

    alice().terminate(sessionId);
    testing::waitForIdle();
    EXPECT_EQ(onBob->calls.back(), "ended by alice");
    EXPECT_FALSE(bob().sendData(bytesOf("1:0,0;"), sessionId, std::nullopt, ImRtsServiceTypeData));
    EXPECT_FALSE(bob().sendControl("关闭了声音", sessionId));
}

TEST_F(ImRtsSessionTest, AnAccountOutsideTheSessionCanNeitherSteerNorEndIt) {
    const auto sessionId = acceptedSession(ImRtsServiceTypeData);
    // Drops the lines from setting the session up, so that the empty lists expected below speak of
    // carol's attempts alone.
    onAlice->calls.clear();
    onBob->calls.clear();
    tablet = ImClient::create(kImClientTypeComputer);
    ASSERT_TRUE(signIn(*tablet, "carol"));
    tablet->rtsService()->addObserver(onTablet);

    tablet->rtsService()->terminate(sessionId);
    // The first attempt goes through carol's client, the rest straight to the service under her
    // name. That way the refusal cannot rest on checks her client makes.
    const auto service = ImLocalService::shared()->requests();
    service->ringRts("carol", "bob", sessionId, ImRtsServiceTypeData, "", false);
    service->answerRts("carol", "carols-tablet", sessionId, false);
    service->sendRtsData("carol", "carols-tablet", sessionId, bytesOf("5:0,0;"), std::nullopt,
                         ImRtsServiceTypeData);
    service->sendRtsControl("carol", "carols-tablet", sessionId, "关闭了声音");
    testing::waitForIdle();
    EXPECT_EQ(onAlice->calls, Calls{});
    EXPECT_EQ(onBob->calls, Calls{});
    EXPECT_TRUE(onBob->received().empty());

    // Silence alone could also mean that the session had died, so data still has to arrive, and
    // bob's ending has to be heard by alice.
    EXPECT_TRUE(alice().sendData(bytesOf("1:0.5,0.5;"), sessionId, std::nullopt, ImRtsServiceTypeData));
    bob().terminate(sessionId);
    testing::waitForIdle();
    ASSERT_EQ(onBob->received().size(), 1u) << "the session goes on";
    EXPECT_EQ(onBob->received()[0].text, "1:0.5,0.5;");
    EXPECT_EQ(onAlice->calls, Calls{"ended by bob"});
    EXPECT_EQ(onTablet->calls, Calls{});
}

TEST_F(ImRtsSessionTest, ARequestToAnAccountWithNoDeviceSignedInFailsWith11001) {
    std::optional<ImError> error;
    // Starts as "none" so that the empty id expected below proves the completion ran. The failure
    // shows in both places: request returns an empty id and the completion carries the error.
    std::string answered = "none";
    const auto sessionId =
        alice().request("carol", ImRtsServiceTypeData, {}, [&](const auto& e, const std::string& id) {
            error = e;
            answered = id;
        });
    testing::waitForIdle();
    EXPECT_EQ(codeOf(error), kImErrorPeerOffline);
    // Pins the number behind the constant as well, so a change of its value fails here.
    EXPECT_EQ(codeOf(error), 11001);
    EXPECT_TRUE(sessionId.empty());
    EXPECT_TRUE(answered.empty());
}

TEST_F(ImRtsSessionTest, ASessionAnsweredOnOneDeviceOfTheAccountGoesOnThereAlone) {
    tablet = ImClient::create(kImClientTypeComputer);
    ASSERT_TRUE(signIn(*tablet, "bob"));
    tablet->rtsService()->addObserver(onTablet);
    // Refusal comes first and acceptance last, because the checks after the loop go on with the
    // session of the last round, which must be a live one.
    for (const bool accept : {false, true}) {
        SCOPED_TRACE(accept);
        const auto sessionId =
            alice().request("bob", ImRtsServiceTypeData, {.extendMessage = "白板演示"}, nullptr);
        testing::waitForIdle();
        EXPECT_EQ(onTablet->lastSessionId, sessionId) << "both devices are asked";
        tablet->rtsService()->response(sessionId, accept, nullptr);
        int code = 0;
        // Bob's phone always answers yes, and too late: the first answer stands, so the code is
        // the same whether the tablet accepted or refused.
        bob().response(sessionId, true, [&](const auto& e) { code = codeOf(e); });
        testing::waitForIdle();
        EXPECT_EQ(onBob->calls.back(),
                  std::string("answered elsewhere: ") + (accept ? "accepted" : "refused"));
        EXPECT_EQ(code, kImErrorRequestGone);
    }
    // The tablet's last request is the one it accepted in the second round of the loop.
    const auto sessionId = onTablet->lastSessionId;
    EXPECT_TRUE(alice().sendData(bytesOf("4:0,0;"), sessionId, std::nullopt, ImRtsServiceTypeData));
    alice().terminate(sessionId);
    testing::waitForIdle();
    EXPECT_EQ(onTablet->received().size(), 1u);
    // The phone is signed in to the same account, yet data for the session goes just to the device
    // that answered.
    EXPECT_TRUE(onBob->received().empty());
    EXPECT_EQ(onTablet->calls.back(), "ended by alice");
    EXPECT_EQ(onBob->calls.back(), "answered elsewhere: accepted") << "the phone hears no more of it";
}

}  // namespace
}  // namespace parlivo
