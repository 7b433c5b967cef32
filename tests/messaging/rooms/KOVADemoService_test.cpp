/*
 * Drives the demo directory service against a local HTTP fixture and checks what it sends for the
 * room list and for account registration, and what its two handlers get back. A test installs
 * replies on the server, starts a call on the shared service and reads an outcome struct that the
 * handler filled. The fetch and registerUser helpers also drain the event loop, so they give the
 * finished result; startFetch and startRegister return at once, for tests that look at the state
 * before a reply. The sample key from SetUp must be in place before a call, or nothing is sent.
 */
#include "messaging/rooms/directory/KOVADemoService.h"

#include <optional>
#include <string>
#include <vector>

#include "messaging/config/KOVADemoConfig.h"
#include "platform/core/Settings.h"
#include "platform/im/ImChatroom.h"
#include "platform/im/ImClient.h"
#include "platform/im/ImLocalService.h"
#include "platform/net/HttpError.h"
#include "tests/support/screens/ScreenTest.h"

namespace parlivo::testing {
namespace {

constexpr const char* kSampleKey = "sample-key";
constexpr const char* kListPath = "/api/chatroom/homeList";
constexpr const char* kRegisterPath = "/api/createDemoUser";

// An empty optional can't tell a handler that passed nothing from one that never ran, so the tests
// check calls before they read the other fields. It also exposes a handler that runs twice.
struct ListOutcome {
    int calls = 0;
    std::optional<KOVADemoError> error;
    std::optional<KOVADemoFetchChatroomTask::Rooms> rooms;
};

struct RegisterOutcome {
    int calls = 0;
    std::optional<KOVADemoError> error;
    std::optional<std::string> errorMsg;
};

// The directory server on the fixture server ("/api" its root), the messaging client on one
// of the service's sample keys.
class KOVADemoServiceTest : public ScreenTest {
  protected:
    void SetUp() override {
        ScreenTest::SetUp();
        Settings::shared().set(kMessagingApiUrlSetting, server.url("/api"));
        // The settings key and the client's key differ, so a request shows which of the two it
        // took: the list carries "config-key", the registration "sample-key".
        Settings::shared().set(kMessagingAppKeySetting, "config-key");
        // The service sends its requests for a client on one of these keys; with "own-key", which
        // is not in the set, both calls are refused locally.
        ImLocalService::shared()->setDemoAppKeys({kSampleKey});
        ImClient::instance()->registerApp(kSampleKey, "ENTERPRISE");
    }

    // The handler's outcome is written into `outcome`, which the test keeps.
    static void startFetch(ListOutcome& outcome) {
        KOVADemoService::sharedService()->fetchDemoChatrooms(
            [&outcome](const auto& error, const auto& rooms) {
                // The lambda holds outcome by reference and may run long after startFetch has
                // returned, so the caller's struct must live until the reply or the timeout has
                // been reported.
                ++outcome.calls;
                outcome.error = error;
                outcome.rooms = rooms;
            });
    }
    static void startRegister(RegisterOutcome& outcome, KOVARegisterData data = {"acc", "tok", "nick"}) {
        KOVADemoService::sharedService()->registerUser_completion(
            std::move(data), [&outcome](const auto& error, const auto& errorMsg) {
                ++outcome.calls;
                outcome.error = error;
                outcome.errorMsg = errorMsg;
            });
    }
    static ListOutcome fetch() {
        ListOutcome outcome;
        startFetch(outcome);
        // The loop is drained before the return because the handler writes into this local, which
        // a later reply would find gone.
        waitForIdle();
        return outcome;
    }
    static RegisterOutcome registerUser(KOVARegisterData data = {"acc", "tok", "nick"}) {
        RegisterOutcome outcome;
        startRegister(outcome, std::move(data));
        waitForIdle();
        return outcome;
    }
};

TEST_F(KOVADemoServiceTest, TheListRequestAndItsItemsMakeRooms) {
    // Of the five items two become rooms: the first with status 1 and the fourth with status "1",
    // so number and text count alike. Status 0, a missing status and an entry that is no object
    // are each dropped without failing the rest. The "200" given as text is likewise taken as
    // success.
    server.on("GET", kListPath,
              Reply::json({{"res", "200"},
                           {"msg",
                            {{"list", Value::array({{{"status", 1},
                                                     {"roomid", 1001},
                                                     {"name", "英语角"},
                                                     {"creator", "host"},
                                                     {"announcement", "欢迎"},
                                                     {"ext", "e"},
                                                     {"onlineusercount", "12"}},
                                                    {{"status", 0}, {"roomid", "closed"}},
                                                    {{"roomid", "no-status"}},
                                                    {{"status", "1"}, {"roomid", "r2"}},
                                                    "not an item"})}}}}));

    const auto outcome = fetch();

    ASSERT_EQ(outcome.calls, 1);
    EXPECT_FALSE(outcome.error);
    ASSERT_TRUE(outcome.rooms);
    ASSERT_EQ(outcome.rooms->size(), 2u);
    const auto& first = *outcome.rooms->at(0);
    // The id was sent as the number 1001 and is kept as text, while the online count was sent as
    // the text "12" and is kept as a number.
    EXPECT_EQ(first.roomId, "1001");
    EXPECT_EQ(first.name, "英语角");
    EXPECT_EQ(first.creator, "host");
    EXPECT_EQ(first.announcement, "欢迎");
    EXPECT_EQ(first.ext, "e");
    EXPECT_EQ(first.onlineUserCount, 12);
    const auto& second = *outcome.rooms->at(1);
    EXPECT_EQ(second.roomId, "r2");
    // The second room had only a status and an id; absent fields fall back to an empty name and a
    // count of 0, and the room is still listed.
    EXPECT_EQ(second.name, "");
    EXPECT_EQ(second.onlineUserCount, 0);

    const auto requests = server.requestsTo(kListPath);
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].method, "GET");
    // The list request takes its key from the settings, not from the client registered with
    // "sample-key".
    EXPECT_EQ(requests[0].header("appkey"), "config-key");
    EXPECT_EQ(requests[0].header("Content-Type"), "application/json; charset=utf-8");
    EXPECT_TRUE(requests[0].body.empty());
}

// Neither handler may take a failed reply for success: the room list would empty silently
// and the registration screen announce an account that was never made.
TEST_F(KOVADemoServiceTest, EachFailedReplyReachesBothHandlersAsAnError) {
    // Each row gives one reply to both calls. The 404 row carries a body with res 200, so the HTTP
    // status has to win over the body. In the last row HTTP succeeds but res is 201: that number
    // becomes the error code, and the server's errmsg reaches the registration handler in place of
    // "unknown error".
    const struct {
        std::string name;
        Reply reply;
        std::string domain;
        int code;
        // Left empty where the text is not checked; the loop compares it only when a row fills it
        // in.
        std::string description;
        std::optional<std::string> registerMsg;
    } cases[] = {
        {"404", Reply::withStatus(404, "{\"res\":200}"), kKOVADemoErrorDomain, 404, "", "unknown error"},
        {"500", Reply::withStatus(500), kKOVADemoErrorDomain, 500, "", "unknown error"},
        {"empty body", Reply::withStatus(200), kKOVADemoErrorDomain, -1, "invalid data", "unknown error"},
        {"not JSON", Reply::text("<html>busy</html>", "text/html"), kHttpErrorDomain,
         kHttpErrorCannotParseResponse, "", "unknown error"},
        {"an array", Reply::json(Value::array({1, 2})), kKOVADemoErrorDomain, -1, "invalid data",
         "unknown error"},
        {"res 201", Reply::json({{"res", 201}, {"errmsg", "exists"}}), kKOVADemoErrorDomain, 201, "",
         "exists"},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.name);
        server.on("GET", kListPath, row.reply);
        // The method is registered as "Post", the same spelling the service puts in its request,
        // as the form post test checks.
        server.on("Post", kRegisterPath, row.reply);

        const auto list = fetch();
        const auto registration = registerUser();

        ASSERT_EQ(list.calls, 1);
        ASSERT_TRUE(list.error);
        EXPECT_EQ(list.error->domain, row.domain);
        EXPECT_EQ(list.error->code, row.code);
        if (!row.description.empty()) {
            EXPECT_EQ(list.error->description, row.description);
        }
        EXPECT_FALSE(list.rooms);
        ASSERT_EQ(registration.calls, 1);
        ASSERT_TRUE(registration.error);
        EXPECT_EQ(registration.error->code, row.code);
        // The registration handler gets a message beside the error even when the reply held none,
        // so a screen has something to show.
        EXPECT_EQ(registration.errorMsg, row.registerMsg);
    }
}

// The directory is a server of others: it may move the list on its own server only, and its
// reply is bounded.
TEST_F(KOVADemoServiceTest, TheListIsReadOnItsOwnServerAndWithinItsSize) {
    const Reply rooms =
        Reply::json({{"res", 200}, {"msg", {{"list", Value::array({{{"status", 1}, {"roomid", 7}}})}}}});
    // The second server offers the same rooms at the same path, so following the redirect would
    // yield a valid list instead of some other failure.
    FixtureServer otherPort;
    otherPort.on("GET", kListPath, rooms);
    server.on("GET", "/api/moved", rooms);
    // A refused redirect surfaces as the service's own error with the HTTP status 302 as its code.
    // The padded reply holds kMaxReplyBytes spaces, and the JSON around them carries the body past
    // the limit.
    const struct {
        const char* name;
        Reply reply;
        std::string domain;  // empty: the rooms arrive
        int code;
    } cases[] = {
        {"moved on its server", Reply::redirect(server.url("/api/moved")), "", 0},
        {"moved to another port", Reply::redirect(otherPort.url(kListPath)), kKOVADemoErrorDomain, 302},
        {"longer than a list of rooms",
         Reply::json({{"res", 200}, {"pad", std::string(KOVADemoService::kMaxReplyBytes, ' ')}}),
         kHttpErrorDomain, kHttpErrorDataLengthExceedsMaximum},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.name);
        server.on("GET", kListPath, row.reply);
        const auto list = fetch();
        ASSERT_EQ(list.calls, 1);
        if (row.domain.empty()) {
            EXPECT_FALSE(list.error);
            ASSERT_TRUE(list.rooms);
            EXPECT_EQ(list.rooms->size(), 1u);
        } else {
            ASSERT_TRUE(list.error);
            EXPECT_EQ(list.error->domain, row.domain);
            EXPECT_EQ(list.error->code, row.code);
        }
    }
    // The error alone would not prove that the redirect was left alone; no request may have
    // reached the other port at all.
    EXPECT_TRUE(otherPort.requests().empty());
    otherPort.stop();
}

TEST_F(KOVADemoServiceTest, SuccessWithoutAListIsNoRoomsAndRegistrationPassesTheMessageOn) {
    // With no msg in a successful reply the handler still gets a list, an empty one, so the caller
    // can tell no rooms from a failure, where the optional is empty.
    server.on("GET", kListPath, Reply::json({{"res", 200}}));
    server.on("Post", kRegisterPath, Reply::json({{"res", 200}, {"errmsg", "ok"}}));

    const auto list = fetch();
    EXPECT_FALSE(list.error);
    ASSERT_TRUE(list.rooms);
    EXPECT_TRUE(list.rooms->empty());
    const auto registration = registerUser();
    EXPECT_FALSE(registration.error);
    EXPECT_EQ(registration.errorMsg, "ok");
}

// The fields come from user text: each must arrive whole, and none may add a field.
TEST_F(KOVADemoServiceTest, TheRegistrationIsAFormPostWithEveryValueEncoded) {
    server.on("Post", kRegisterPath, Reply::json({{"res", 200}}));
    ImClient::instance()->registerApp(kSampleKey, "ENTERPRISE");

    // Sent unencoded, the first value would split at "&" into a second username field, and the "+"
    // of the second would be read as a space. The nickname adds a space and non-ASCII text.
    const KOVARegisterData data{"x&username=admin", "a+b=c", "小 明"};
    ASSERT_EQ(registerUser(data).calls, 1);

    const auto sent = server.lastRequest(kRegisterPath);
    ASSERT_TRUE(sent);
    EXPECT_EQ(sent->method, "Post");
    EXPECT_EQ(sent->header("Content-Type"), "application/x-www-form-urlencoded;charset=utf-8");
    EXPECT_EQ(sent->header("User-Agent"), "zyn_demo_ios");
    EXPECT_EQ(sent->header("appkey"), kSampleKey);
    // Exactly three fields show that the "&" in the account was not read as a separator.
    EXPECT_EQ(sent->form.size(), 3u) << sent->body;
    EXPECT_EQ(sent->formValue("username"), data.account);
    EXPECT_EQ(sent->formValue("password"), data.token);
    EXPECT_EQ(sent->formValue("nickname"), data.nickname);
}

TEST_F(KOVADemoServiceTest, WithoutASampleKeyTheHandlersRunAtOnceAndNothingIsSent) {
    ImClient::instance()->registerApp("own-key", "ENTERPRISE");

    ListOutcome list;
    startFetch(list);
    // No loop turn has run since startFetch, so a count of 1 means the handler was called inside
    // fetchDemoChatrooms itself. Callers must be ready for that.
    ASSERT_EQ(list.calls, 1) << "before fetchDemoChatrooms returned";
    ASSERT_TRUE(list.error);
    EXPECT_EQ(list.error->domain, kKOVADemoErrorDomain);
    EXPECT_EQ(list.error->code, -1);
    EXPECT_EQ(list.error->description, "use your own app server");
    EXPECT_FALSE(list.rooms);
    RegisterOutcome registration;
    startRegister(registration);
    ASSERT_EQ(registration.calls, 1);
    EXPECT_EQ(registration.errorMsg, "unknown error");

    // The loop is drained only now, to catch a request or a second handler call that was queued
    // for later.
    waitForIdle();
    EXPECT_TRUE(server.requests().empty());
    EXPECT_EQ(list.calls, 1);
}

TEST_F(KOVADemoServiceTest, AReplyNotComeIn30SecondsOnTheClockTimesOutOnce) {
    // The gate keeps the reply back while the test moves the clock: at 29 seconds nothing has been
    // reported, and the one second more reaches the limit of 30.
    ReplyGate gate;
    server.on("GET", kListPath, gate.hold(Reply::json({{"res", 200}})));

    ListOutcome outcome;
    startFetch(outcome);
    driver.advanceClock(29);
    EXPECT_EQ(outcome.calls, 0);
    driver.advanceClock(1);
    ASSERT_EQ(outcome.calls, 1);
    ASSERT_TRUE(outcome.error);
    EXPECT_EQ(outcome.error->code, kHttpErrorTimedOut);
    EXPECT_FALSE(outcome.rooms);

    // The held reply is let go after the timeout, which gives a request that was still alive the
    // chance to call the handler again.
    gate.open();
    waitForIdle();
    EXPECT_EQ(outcome.calls, 1) << "the cancelled request reports nothing more";
}

}  // namespace
}  // namespace parlivo::testing
