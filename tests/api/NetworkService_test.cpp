/*
 * Tests the request layer that the endpoint families share: parameters and sign-in values, the
 * check of the reply envelope with its account alerts, redirects, uploads and downloads. Static
 * assertions also fix the shared callback types at compile time. Most tests script the server,
 * send through the request helper and wait for the returned Outcome to record a callback. A failed
 * account check can show an alert and call nothing back, so those tests wait for either event. The
 * signed-in user, the alert flag in the user defaults and the visible alerts carry over from one
 * request to the next within a test, which makes the order of steps matter.
 */
#include "api/NetworkService.h"

#include <any>
#include <atomic>
#include <filesystem>
#include <optional>
#include <type_traits>
#include <vector>

#include "account/UtilLoginMethod.h"
#include "api/ContentServerRequest.h"
#include "app/AppDelegate.h"
#include "app/TabBarMainController.h"
#include "platform/core/FileIo.h"
#include "platform/core/NotificationCenter.h"
#include "platform/core/UserDefaults.h"
#include "platform/ui/AlertPresentation.h"
#include "tests/support/screens/ScreenTest.h"

namespace parlivo::testing {
namespace {

// Every endpoint family is a base of NetworkService: a callback name that a family declared for
// itself would be ambiguous here, or would name another type than the shared one.
struct CallbacksSeenFromTheService : NetworkService {
    using Text = TextSuccess;
    using Location = LocationSuccess;
    using Progress = ProgressBlock;
    using Model = ModelSuccess<ModelUser>;
};
static_assert(std::is_same_v<CallbacksSeenFromTheService::Text, TextSuccess>);
static_assert(std::is_same_v<CallbacksSeenFromTheService::Location, LocationSuccess>);
static_assert(std::is_same_v<CallbacksSeenFromTheService::Progress, ProgressBlock>);
static_assert(std::is_same_v<CallbacksSeenFromTheService::Model, ModelSuccess<ModelUser>>);
// The package address requests of the book and download families and of the content server
// take the one location callback.
static_assert(
    std::is_same_v<decltype(&NetworkService::requestBookGetBookMetaDataWithBookId_withMode_success_failure),
                   void (*)(const std::string&, const std::string&, LocationSuccess, ErrorBlock)>);
// This request is a non-static member, and a pointer to an inherited member has the type of the
// class that declares it. That is why NetworkServiceDownload appears here although the address is
// taken through NetworkService, while the book request above is a plain function pointer.
static_assert(
    std::is_same_v<decltype(&NetworkService::requestGetBookMetaDataWithEid_withMode_success_failure),
                   void (NetworkServiceDownload::*)(const std::string&, int, LocationSuccess, ErrorBlock)>);
static_assert(std::is_same_v<decltype(&contentserver::requestPackageLocation),
                             void (*)(const std::string&, const Value&, LocationSuccess, ErrorBlock)>);

// What a request's callbacks received.
using Outcome = CallbackOutcome<HttpReply>;

class NetworkServiceTest : public ScreenTest {
  protected:
    // Returns while the request is still running, so callers must wait before they read the
    // Outcome. With api true the call goes through requestApi, which adds the sign-in values and
    // checks the envelope; with false it goes through requestUrl, which sends the parameters as
    // given.
    Outcome request(const std::string& path, const Value& parameters, const std::string& method,
                    bool api = true) {
        Outcome outcome;
        auto service = NetworkService::sharedNetworkService();
        if (api) {
            service->requestApi_parameters_success_failure_method(
                server.url(path), parameters, outcome.success(), outcome.failure(), method);
        } else {
            service->requestUrl_parameters_success_failure_method(
                server.url(path), parameters, outcome.success(), outcome.failure(), method);
        }
        return outcome;
    }

    // Runs until an outcome or an alert shows up.
    bool answered(const Outcome& outcome) {
        // Waiting for a callback alone would time out when the envelope check answers with an
        // alert. An alert left over from an earlier request also satisfies this, so it has to be
        // dismissed before the next one is awaited.
        return eventually([&] { return outcome.calls() > 0 || alertsShown() > 0; });
    }

    // The application with its delegate and window showing the tabs, for what the alerts'
    // buttons show.
    std::shared_ptr<AppDelegate> launchShell() {
        // The account alerts' buttons reset the tabs or put the login screen into the window, so
        // both must exist before a button is pressed.
        showInTabBar();
        return appDelegate();
    }
};

TEST_F(NetworkServiceTest, ApiRequestsCarryTheTokenWhenThereIsOneAndAlwaysTheAccessValue) {
    server.on("GET", "/api/v3/t.do", Reply::envelope(true, "ok"));
    server.on("POST", "/api/v3/t.do", Reply::envelope(true, "ok"));
    struct Case {
        std::optional<std::string> token;  // none: nobody signed in
        std::string method;
        std::optional<std::string> sentToken;
        bool inQuery;
    };
    // A token that is empty or made of white space, including the wide space U+3000, counts as
    // none, and so does the text "null". Other tokens go out exactly as stored. The last case
    // passes "post" in lower case and is sent as a GET with its values in the query.
    const std::vector<Case> cases{
        {"tok-1", "GET", "tok-1", true},       {" tok-2 ", "POST", " tok-2 ", false},  // sent untrimmed
        {"", "GET", std::nullopt, true},       {" \n\u3000", "GET", std::nullopt, true},
        {"null", "POST", std::nullopt, false}, {std::nullopt, "GET", std::nullopt, true},
        {"tok-3", "post", "tok-3", true},  // only "POST" exactly makes a form post
    };
    // Each case sends exactly one request, so this index picks the request of the current case
    // from the server's full list.
    std::size_t count = 0;
    for (const auto& test : cases) {
        if (test.token) {
            signInLocally(7, *test.token);
        } else {
            // Needed because the case before may have left a user signed in, whose token would
            // then be sent.
            UtilLoginMethod::clearLoginInfo();
        }
        // The caller passes an auth value of its own to show that it does not win: the server must
        // receive the access value instead.
        const auto outcome = request("/api/v3/t.do", {{"auth", "caller's"}, {"a", 1}}, test.method);
        ASSERT_TRUE(eventually([&] { return outcome.calls() > 0; }));
        const auto sent = server.requests().at(count++);
        EXPECT_EQ(sent.method, test.inQuery ? "GET" : "POST");
        const auto& values = test.inQuery ? sent.query : sent.form;
        auto value = [&](const std::string& name) -> std::optional<std::string> {
            const auto found = values.find(name);
            return found == values.end() ? std::nullopt : std::optional(found->second);
        };
        EXPECT_EQ(value("token"), test.sentToken) << test.token.value_or("<none>");
        EXPECT_EQ(value("auth"), kTestAccessValue);
        EXPECT_EQ(value("a"), "1");
    }
}

// A user is signed in on purpose: the single query value shows that neither token nor auth is
// added on this path. The reply is a bare list without an envelope and reaches success unchanged.
TEST_F(NetworkServiceTest, ContentRequestsSendOnlyTheirOwnParameters) {
    signInLocally(7);
    server.on("GET", "/api/v1/books", Reply::json(Value::array({1, 2})));
    const auto outcome = request("/api/v1/books", {{"id", "B1"}}, "GET", false);
    ASSERT_TRUE(eventually([&] { return outcome.calls() > 0; }));
    const auto sent = server.lastRequest("/api/v1/books");
    EXPECT_EQ(sent->query.size(), 1u);
    EXPECT_EQ(sent->queryValue("id"), "B1");
    const auto reply = outcome.lastSuccess();
    ASSERT_TRUE(reply);
    EXPECT_EQ(std::get<Value>(*reply), Value::array({1, 2}));
}

TEST_F(NetworkServiceTest, TheEnvelopeCheckPassesOrAlerts) {
    struct Case {
        std::string name;
        Reply reply;
        std::string alert;  // empty: the reply reaches success
        bool fails = false;
    };
    // An alert needs both a success value that is false and a code from 0 to 4. Code 5, a null
    // code or no code at all lets the reply through. The text "3" works like the number 3, and the
    // text "true" counts as success, so its code 0 is ignored. A list is no envelope even if its
    // element looks like one, and a body that is not JSON goes to failure.
    const std::vector<Case> cases{
        {"success", Reply::envelope(true, "x", 3), ""},
        {"no code", Reply::envelope(false, "message"), ""},
        {"code 0", Reply::envelope(false, "m", 0), "授权码错误"},
        {"code 1", Reply::envelope(false, "m", 1), "你的账号已在别的设备登录，如不是你本人操作，请更改密码"},
        {"code 2", Reply::envelope(false, "m", 2), "Token解析异常"},
        {"code 3", Reply::envelope(false, "m", 3), "您还未登录，请先登录！"},
        {"code 4", Reply::envelope(false, "m", 4), "需要完善用户姓名信息"},
        {"code 5", Reply::envelope(false, "m", 5), ""},
        {"code text", Reply::json({{"success", false}, {"code", "3"}}), "您还未登录，请先登录！"},
        {"code null", Reply::json({{"success", false}, {"code", nullptr}}), ""},
        {"success text", Reply::json({{"success", "true"}, {"code", 0}}), ""},
        {"a list", Reply::json(Value::array({{{"success", false}, {"code", 0}}})), ""},
        {"not JSON", Reply::text("<html>", "text/html"), "", true},
    };
    for (const auto& test : cases) {
        server.on("GET", "/api/v3/e.do", test.reply);
        const auto outcome = request("/api/v3/e.do", Value::object(), "GET");
        ASSERT_TRUE(answered(outcome)) << test.name;
        // Lets pending work finish first, so that a callback arriving in addition to the alert
        // would be counted by the checks below.
        waitForIdle();
        EXPECT_EQ(alertTitle(), test.alert) << test.name;
        if (!test.alert.empty()) {
            EXPECT_EQ(outcome.calls(), 0) << test.name;
            EXPECT_EQ(alertMessage(), "");
            ui::visibleAlerts().back()->pressButtonAtIndex(0);
            waitForIdle();
            // While this flag is set, an account failure goes to the success block instead of
            // showing an alert. It is cleared here so that the next case starts fresh whatever the
            // button did.
            UserDefaults::standardUserDefaults().setBool("appAlertIsShow", false);
        } else {
            EXPECT_EQ(outcome.calls(), 1) << test.name;
            EXPECT_EQ(!outcome.failures().empty(), test.fails) << test.name;
        }
    }
}

// Follows one alert from its appearance to its confirmation. The flag in the user defaults goes up
// with the alert, diverts the second failure to success, and comes down when the button is
// pressed.
TEST_F(NetworkServiceTest, CodeOneSignsOutOnConfirmAndKeepsLaterFailuresQuietWhileUp) {
    launchShell();
    signInLocally(7);
    // Set by hand so that its removal on confirm can be seen.
    UserDefaults::standardUserDefaults().setInteger("lastLoginUser", 7);
    server.on("GET", "/api/v3/e.do", Reply::envelope(false, "elsewhere", 1));

    const auto first = request("/api/v3/e.do", Value::object(), "GET");
    ASSERT_TRUE(answered(first));
    EXPECT_TRUE(UserDefaults::standardUserDefaults().boolForKey("appAlertIsShow"));
    // A second account failure while the alert is up reaches the caller's success instead.
    const auto second = request("/api/v3/e.do", Value::object(), "GET");
    ASSERT_TRUE(eventually([&] { return second.calls() > 0; }));
    EXPECT_TRUE(second.lastSuccess());
    EXPECT_EQ(alertsShown(), 1u);

    auto tabs = TabBarMainController::sharedMainTabBar();
    // Moves away from the first tab, since the check for index 0 after the reset would otherwise
    // prove nothing.
    tabs->setSelectedIndex(3);
    driver.pressAlertButton("确定");
    EXPECT_FALSE(UtilLoginMethod::userIsLogined());
    EXPECT_FALSE(UserDefaults::standardUserDefaults().hasKey("lastLoginUser"));
    EXPECT_FALSE(UserDefaults::standardUserDefaults().boolForKey("appAlertIsShow"));
    EXPECT_EQ(tabs->selectedIndex(), 0);  // the tabs were reset
    // The request that raised the alert gets no callback at all, not even after the alert is
    // confirmed. Its caller must not count on one to end a waiting state.
    EXPECT_EQ(first.calls(), 0);
}

// Both buttons sign the user out. They differ in what follows: cancel posts no notification and
// shows nothing, while login posts userHasLoginOutAction once and brings up the login screen.
TEST_F(NetworkServiceTest, CodeThreeCancelSignsOutAndLoginShowsTheLoginScreen) {
    auto delegate = launchShell();
    server.on("GET", "/api/v3/e.do", Reply::envelope(false, "", 3));
    const NotificationSpy loggedOut("userHasLoginOutAction");

    signInLocally(7);
    ASSERT_TRUE(answered(request("/api/v3/e.do", Value::object(), "GET")));
    EXPECT_EQ(alertButtons(), (std::vector<std::string>{"取消", "登录"}));
    driver.pressAlertButton("取消");
    EXPECT_FALSE(UtilLoginMethod::userIsLogined());
    EXPECT_EQ(loggedOut.count(), 0);
    EXPECT_FALSE(delegate->naviLogin());

    // Cancel has signed user 7 out, so another user is needed for the second round. Cancel must
    // also have lowered the alert flag, or this reply would go to success and there would be no
    // login button to press.
    signInLocally(8);
    ASSERT_TRUE(answered(request("/api/v3/e.do", Value::object(), "GET")));
    driver.pressAlertButton("登录");
    EXPECT_FALSE(UtilLoginMethod::userIsLogined());
    EXPECT_EQ(loggedOut.count(), 1);
    // The navigation controller did not exist after cancel, so this is the one the login button
    // created. It is asserted because the lines below dereference it.
    ASSERT_TRUE(delegate->naviLogin());
    EXPECT_EQ(delegate->naviLogin()->view()->superview(), delegate->window());
    EXPECT_EQ(delegate->naviLogin()->topViewController()->title(), "登录");
}

TEST_F(NetworkServiceTest, StartingTheClientClearsAnAlertFlagLeftByAnEndedProcess) {
    // Set before the request helper asks for the service. If the flag were still up when the reply
    // arrived, the failure would go to success and the alert title would be missing.
    UserDefaults::standardUserDefaults().setBool("appAlertIsShow", true);
    server.on("GET", "/api/v3/e.do", Reply::envelope(false, "m", 0));
    const auto outcome = request("/api/v3/e.do", Value::object(), "GET");
    ASSERT_TRUE(answered(outcome));
    EXPECT_EQ(alertTitle(), "授权码错误");
}

TEST_F(NetworkServiceTest, ARedirectIsNotFollowedAndReachesSuccessAsTheResponse) {
    server.on("GET", "/api/v1/books/B1/meta", Reply::redirect(server.url("/zips/B1.zip")));
    const auto outcome = request("/api/v1/books/B1/meta", Value::object(), "GET", false);
    ASSERT_TRUE(eventually([&] { return outcome.calls() > 0; }));
    const auto reply = outcome.lastSuccess();
    ASSERT_TRUE(reply);
    // A reply is either a parsed Value or the raw response. A redirect arrives as the response, so
    // the caller can read the target from its Location header and decide what to fetch; the last
    // check shows that the target was not requested.
    const auto* response = std::get_if<HttpResponse>(&*reply);
    ASSERT_TRUE(response);
    EXPECT_EQ(response->statusCode, 302);
    EXPECT_EQ(response->header("Location"), server.url("/zips/B1.zip"));
    EXPECT_TRUE(server.requestsTo("/zips/B1.zip").empty());
}

TEST_F(NetworkServiceTest, UploadsCarryTokenAuthAndTheirJpegPartsAndSkipTheEnvelopeCheck) {
    signInLocally(7);
    // Code 3 would raise the sign-in alert on an ordinary API request. Here the same reply must
    // reach success with no alert shown.
    server.on("POST", "/api/v3/up.do", Reply::envelope(false, "not signed in", 3));
    Outcome outcome;
    // Kept in a variable because both uploads report to the same Outcome. The second wait
    // therefore looks for more than one call.
    const auto success = outcome.success();
    auto service = NetworkService::sharedNetworkService();
    // The middle image has no bytes and is left out of the body, while the images before and after
    // it are still sent. Token, auth and userId travel as parts of the same multipart body, not in
    // the query.
    service->uploadImagesWithApi_imgs_parameters_success_failure(
        server.url("/api/v3/up.do"),
        {{{1, 2, 3}, "pic1", "a.jpg"}, {{}, "empty", "e.jpg"}, {{9}, "pic2", "b.jpg"}}, {{"userId", 7}},
        success, nullptr);
    ASSERT_TRUE(eventually([&] { return outcome.calls() > 0; }));
    EXPECT_EQ(alertsShown(), 0U);
    ASSERT_TRUE(outcome.lastSuccess());

    const auto sent = server.lastRequest("/api/v3/up.do");
    ASSERT_TRUE(sent->part("pic1"));
    EXPECT_EQ(sent->part("pic1")->fileName, "a.jpg");
    EXPECT_EQ(sent->part("pic1")->contentType, "image/jpeg");
    EXPECT_EQ(sent->part("pic1")->content, std::string("\x01\x02\x03", 3));
    EXPECT_TRUE(sent->part("pic2"));
    EXPECT_FALSE(sent->part("empty"));
    EXPECT_EQ(sent->part("token")->content, "tok-1");
    EXPECT_EQ(sent->part("auth")->content, kTestAccessValue);
    EXPECT_EQ(sent->part("userId")->content, "7");

    // Without bytes only the fields go.
    service->uploadImageWithApi_data_fileKey_fileName_parameters_success_failure(
        server.url("/api/v3/up.do"), {}, "headPicFile", "headPicFile", Value::object(), success, nullptr);
    ASSERT_TRUE(eventually([&] { return outcome.calls() > 1; }));
    EXPECT_FALSE(server.lastRequest("/api/v3/up.do")->part("headPicFile"));
}

TEST_F(NetworkServiceTest, DownloadsHandTheFinishedFileToCachePathAndFailuresToFailure) {
    server.on("GET", "/zips/B1.zip", Reply::file("package bytes"));
    auto service = NetworkService::sharedNetworkService();
    // The finished file is handed over as a path inside the cachePath block, so the test copies it
    // to a place of its own there and reads the copy later.
    const std::string kept = home() + "/kept.zip";
    bool failed = false;
    // Atomic because the block sets it on the transfer queue while the test thread polls it.
    std::atomic<bool> copied = false;
    // The blocks are told apart by position alone: progress, cachePath, success, failure, and then
    // the resume data. Here progress and success are null and the resume data is empty.
    auto task = service->downLoadWithStrUrl_userInfo_progress_cachePath_success_failure_resumeData(
        server.url("/zips/B1.zip"), "B1", nullptr,
        [&](const std::string& path, const auto&) {
            std::filesystem::copy_file(path, kept);
            copied = true;
        },
        nullptr, [&](const auto&, const HttpError&) { failed = true; }, {});
    ASSERT_TRUE(task);
    // The copy is made on the transfer queue, before the task completes.
    ASSERT_TRUE(eventually([&] { return task->state() == HttpTask::State::Completed && copied; }));
    waitForIdle();
    EXPECT_EQ(fileio::readFile(kept), "package bytes");
    EXPECT_FALSE(failed);

    std::optional<HttpError> error;
    // A 404 also has a body, but it must not be handed over as a finished file: cachePath stays
    // silent and failure receives an error carrying the status code.
    service->downLoadWithStrUrl_userInfo_parameters_progress_cachePath_success_failure_resumeData(
        server.url("/zips/missing.zip"), "B2", Value::object(), nullptr,
        [&](const std::string&, const auto&) { ADD_FAILURE() << "a 404 is not a file"; }, nullptr,
        [&](const auto&, const HttpError& e) { error = e; }, {});
    ASSERT_TRUE(eventually([&] { return error.has_value(); }));
    EXPECT_EQ(error->statusCode(), 404);

    // Neither an address nor resume data: nothing starts.
    service->downLoadWithStrUrl_userInfo_parameters_progress_cachePath_success_failure_resumeData(
        "", "B3", Value::object(), nullptr, nullptr, nullptr,
        [&](const auto&, const HttpError&) { failed = true; }, {});
    // Gives a wrongly started download the chance to show itself before the checks. Such a call is
    // dropped silently: no transfer is running and the failure block is not called, so a caller
    // gets no sign of it through that block.
    waitForIdle();
    EXPECT_TRUE(service->serviceManager()->runningDownloads().empty());
    EXPECT_FALSE(failed);
}

}  // namespace
}  // namespace parlivo::testing
