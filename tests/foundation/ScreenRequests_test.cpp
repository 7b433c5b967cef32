// The request sender of the screens: what a reply, a refusal and a failure show, replies that
// arrive after the screen has gone, the kept screen, a reply the network service keeps from the
// screen, reports from another thread, messaging client calls with their HUD and toasts, and
// delayed steps on the manual clock; the options of a call's outcome: the toasts' places, texts,
// order and time, the HUD's status and one that goes with the screen, and a completion whose
// error is of another type; toasts on the key window and toasts placed now to show later; a HUD
// of a wait that is no call; a call's progress in its HUD.
#include "foundation/ScreenRequests.h"

#include <cmath>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "api/NetworkServiceUser.h"
#include "foundation/BaseViewController.h"
#include "foundation/WithScreenRequests.h"
#include "foundation/views/HudTessal.h"
#include "platform/core/MainLoop.h"
#include "platform/im/ImClient.h"
#include "platform/im/ImLocalService.h"
#include "platform/ui/Application.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Window.h"
#include "platform/widgets/ActivityHud.h"
#include "platform/widgets/Hud.h"
#include "platform/widgets/Toast.h"
#include "tests/support/messaging/MessagingAccounts.h"
#include "tests/support/screens/ScreenTest.h"
#include "tests/support/screens/TapButtons.h"

namespace parlivo {
namespace {

using ::testing::Not;
using testing::Reply;
using testing::ShowsText;

// Sends a verification code: "发送中" while the request runs, "已发送" once accepted. What it did
// on failure goes to `events`, which outlives the screen.
class SendCodeScreen : public BaseViewController {
  public:
    // The first flag chooses whether a running request keeps the screen alive, the second whether
    // a message appears in an alert instead of a tip.
    SendCodeScreen(bool kept, bool inAlert) : kept_(kept), inAlert_(inAlert) {}

    void viewDidLoad() override {
        BaseViewController::viewDidLoad();
        status_ = ui::Label::create({20, 100, 280, 21});
        view()->addSubview(status_);
        auto send = ui::Button::create({20, 140, 280, 44});
        send->setTitle_forState("发送", ui::ControlStateNormal);
        // The button gets the screen as a weak target, and the action captures a bare pointer. A
        // shared pointer in the action would close a cycle of screen, view and button, and the
        // tests that let the screen go would find it still alive.
        send->addTarget(weak_from_this(), ui::TouchUpInside, [this](ui::Control&) { sendCode(); });
        view()->addSubview(send);
    }

    // Shared, so that a test can copy the pointer, release the screen and still read what the
    // handlers did.
    std::shared_ptr<std::vector<std::string>> events = std::make_shared<std::vector<std::string>>();

  private:
    // Closes the gate, puts the HUD up, describes what shall happen with each outcome and then
    // sends. Every outcome has to open the gate and take the HUD down, otherwise the button stays
    // dead or "发送中" stays on the screen.
    void sendCode() {
        // One request at a time: the gate opens again with the reply, whatever it is.
        if (isSending_) {
            return;
        }
        isSending_ = true;
        HudTessal::showLoadingHUDAddedToView_tipStr_animated(view(), "发送中", true);
        // This handler runs for an accepted reply only. A refusal or a missing answer does not
        // pass through it, which is why the failure handler below repeats the opening of the gate
        // and the hiding of the HUD.
        auto reply = whenAccepted([this] {
                         isSending_ = false;
                         Hud::hideAll(view(), false);
                         status_->setText("已发送");
                     })
                         // Before the tip: hiding the HUDs afterwards would take the tip away too.
                         .onFailure([this, events = events] {
                             isSending_ = false;
                             Hud::hideAll(view(), false);
                             events->push_back("failure");
                         })
                         .onNoAnswer([events = events] { events->push_back("no answer"); })
                         .orTip("网络不给力");
        // keepingScreen() gives a sender whose requests hold the screen until their reply has been
        // handled; the plain one lets go of a screen that leaves.
        const auto sender = kept_ ? requests().keepingScreen() : requests();
        // A generic lambda, so that the handling can be passed on in either form, with or without
        // the alert, while the request is written once.
        const auto send = [&sender](auto handling) {
            // The request function comes first, then its own arguments. The sender fills in the
            // success and failure blocks from the handling, so the screen does not write them.
            sender.send(NetworkServiceUser::requestUserCodeWithUser_withCodeType_success_failure,
                        "13800000000", 1, std::move(handling));
        };
        if (inAlert_) {
            send(std::move(reply).inAlert());
        } else {
            send(std::move(reply));
        }
    }

    bool kept_;
    bool inAlert_;
    // Read and written by the tap and by the handlers; no lock guards it, since they all run on
    // the main thread.
    bool isSending_ = false;
    std::shared_ptr<ui::Label> status_;
};

class ScreenRequestsTest : public testing::ScreenTest {
  protected:
    static constexpr const char* kSendCode = "user/sendRandCode.do";
};

TEST_F(ScreenRequestsTest, AnAcceptanceRunsTheHandlerARefusalShowsItsMessageAFailureTheTip) {
    // One row per outcome: the reply the server gives, the text that must be visible afterwards
    // and the handlers that must have run, in order.
    struct Case {
        const char* name;
        Reply reply;
        std::string shown;
        std::vector<std::string> events;
    };
    // A refusal runs just the failure handler and shows the server's message, or "操作失败" when there
    // is none. A status of 500 is no answer at all: the failure handler runs first, then the one
    // for no answer, and the tip given to orTip shows.
    const std::vector<Case> cases{
        {"accepted", Reply::envelope(true, Value()), "已发送", {}},
        {"refused", Reply::envelope(false, "发送太频繁"), "发送太频繁", {"failure"}},
        {"refused without a message", Reply::envelope(false, Value()), "操作失败", {"failure"}},
        {"no answer", Reply::withStatus(500), "网络不给力", {"failure", "no answer"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Held, so that the snapshot cannot meet the reply already handled.
        testing::ReplyGate gate;
        server.on("POST", apiPath(kSendCode), gate.hold(c.reply));
        const auto screen = show(std::make_shared<SendCodeScreen>(false, false));
        driver.tap("发送");
        EXPECT_THAT(driver.snapshot(), ShowsText("发送中"));

        gate.open();
        testing::waitForIdle();
        const std::string after = driver.snapshot();
        EXPECT_THAT(after, ShowsText(c.shown));
        // Checked together with the outcome's text, because hiding the HUDs in the wrong order
        // would either leave "发送中" or remove the tip.
        EXPECT_THAT(after, Not(ShowsText("发送中")));
        EXPECT_EQ(*screen->events, c.events);
        // This screen was built without the alert option, so a message must not appear there as
        // well.
        EXPECT_TRUE(alertButtons().empty());
    }
}

TEST_F(ScreenRequestsTest, AReplyAfterTheScreenHasGoneIsDroppedUnlessTheScreenWasKept) {
    // The same steps for both senders; the flag alone decides what is expected.
    for (const bool kept : {false, true}) {
        SCOPED_TRACE(kept ? "kept" : "not kept");
        testing::ReplyGate gate;
        // A refusal is used because it would leave visible traces, an alert and an event. With an
        // acceptance a dropped reply would be harder to tell from a handled one.
        server.on("POST", apiPath(kSendCode), gate.hold(Reply::envelope(false, "发送太频繁")));
        auto screen = show(std::make_shared<SendCodeScreen>(kept, true));
        // Copied before the screen is released; afterwards there is no screen to ask.
        const auto events = screen->events;
        driver.tap("发送");

        // The user leaves: nothing but a kept request holds the screen now.
        const std::weak_ptr<SendCodeScreen> left = screen;
        screen.reset();
        // Showing another controller makes the window give up the old one. Together with the reset
        // above, this removes the owners other than a kept request.
        show(std::make_shared<ui::ViewController>());
        EXPECT_EQ(left.expired(), !kept);

        gate.open();
        ASSERT_TRUE(testing::waitForIdle());
        // The kept screen is in no window any more, yet its message still reaches the user, since
        // the alert does not depend on the screen's view being visible.
        EXPECT_EQ(alertTitle(), kept ? "发送太频繁" : "");
        EXPECT_EQ(*events, kept ? std::vector<std::string>{"failure"} : std::vector<std::string>{});
        EXPECT_TRUE(left.expired());  // a kept screen is let go once its reply has been handled
        if (kept) {
            // Answers the alert, so that none is left standing when the test ends.
            driver.pressAlertButton("确定");
        }
    }
}

TEST_F(ScreenRequestsTest, AnExpiredSessionShowsTheSignInPromptAndTheScreenMaySendAgain) {
    // The network service answers an expired session with its sign-in prompt and hands the reply
    // to neither block; the screen hears "no answer" without a tip, so its gate opens.
    server.on("POST", apiPath(kSendCode), Reply::envelope(false, "", 3));
    const auto screen = show(std::make_shared<SendCodeScreen>(false, false));
    driver.tap("发送");
    ASSERT_TRUE(testing::waitForIdle());
    EXPECT_EQ(alertTitle(), "您还未登录，请先登录！");
    // Both handlers run although the service has already answered the user; without them the gate
    // would stay closed after a sign-in prompt.
    EXPECT_EQ(*screen->events, (std::vector<std::string>{"failure", "no answer"}));
    EXPECT_THAT(driver.snapshot(), Not(ShowsText("网络不给力")));
    EXPECT_THAT(driver.snapshot(), Not(ShowsText("发送中")));
    driver.pressAlertButton("取消");

    // Replaces the expired session by an acceptance for the same address, so the second tap can
    // succeed.
    server.on("POST", apiPath(kSendCode), Reply::envelope(true, Value()));
    driver.tap("发送");
    ASSERT_TRUE(testing::waitForIdle());
    // Two requests prove that the gate had opened: with isSending_ still set, the second tap would
    // return before sending.
    EXPECT_EQ(server.requestsTo(apiPath(kSendCode)).size(), 2u);
    EXPECT_THAT(driver.snapshot(), ShowsText("已发送"));
}

TEST_F(ScreenRequestsTest, AReportFromAnotherThreadRunsOnTheMainThreadWhileTheScreenLives) {
    auto screen = show(std::make_shared<SendCodeScreen>(false, false));
    std::vector<int> reports;
    bool allOnMain = true;
    // Wraps the function so that it may be called from any thread: the call is posted to the main
    // thread and dropped if the screen has gone by then. The vector therefore needs no lock.
    const auto report = screen->requests().callback([&](int value) {
        allOnMain = allOnMain && MainLoop::main().isMainThread();
        reports.push_back(value);
    });
    // The thread is joined before the helper returns, so the report has been made by then; an
    // empty list afterwards means that it is waiting on the main loop, not that it is late.
    const auto fromAnotherThread = [&](int value) { std::thread([&] { report(value); }).join(); };

    fromAnotherThread(1);
    EXPECT_TRUE(reports.empty());  // posted, not run on the reporting thread
    testing::waitForIdle();
    EXPECT_EQ(reports, std::vector<int>{1});

    screen.reset();
    show(std::make_shared<ui::ViewController>());
    // The callback itself outlives the screen and may still be called; its report then has no
    // effect, and the list keeps the single value 1.
    fromAnotherThread(2);
    testing::waitForIdle();
    EXPECT_EQ(reports, std::vector<int>{1});
    EXPECT_TRUE(allOnMain);
}

// A screen on no application base: it asks for a friend and looks accounts up through the
// messaging client, and takes a delayed step. What it did goes to `events`, which outlives it.
class ContactScreen : public WithScreenRequests<ui::ViewController> {
  public:
    void viewDidLoad() override {
        ui::ViewController::viewDidLoad();
        found_ = ui::Label::create({20, 100, 280, 21});
        view()->addSubview(found_);
        testing::addTapButton(*this, "加好友", 140, [this] { askFriend(); });
        testing::addTapButton(*this, "查找", 190, [this] { lookUp(); });
        testing::addTapButton(*this, "稍后", 240, [this] {
            // The step captures the bare screen pointer. That works because the sender runs the
            // step only while the screen lives; the same capture in a timer of another kind would
            // need a check of its own.
            requests().after(1.0, [this] {
                found_->setText("到时间了");
                events->push_back("later");
            });
        });
    }

    std::shared_ptr<std::vector<std::string>> events = std::make_shared<std::vector<std::string>>();

  private:
    void askFriend() {
        // The method and its service come first, then the method's arguments without its
        // completion, which the sender builds from the handling. In the error toast %zd is
        // replaced by the error's code, so 408 reads "添加失败 408". The handlers capture the shared
        // events and not the screen.
        requests().call(&ImUserService::requestFriend, ImClient::instance()->userService(),
                        ImUserRequest{"bob", ImUserOperationRequest, "你好"},
                        whenDone([events = events] { events->push_back("asked"); })
                            .withHud()
                            .toastOnSuccess("已发送请求")
                            .toastOnError("添加失败 %zd")
                            .onError([events = events](const ImError& error) {
                                events->push_back("error " + std::to_string(error.code));
                            }));
    }

    // The completion carries the users first and the error last.
    void lookUp() {
        // The success handler names just the users. The sender takes the error out of the
        // completion wherever it stands, so this call is written like one whose error comes first.
        requests().call(&ImUserService::fetchUserInfos, ImClient::instance()->userService(),
                        std::vector<std::string>{"bob", "nobody"},
                        whenDone([this](const std::vector<ImUser>& users) {
                            // Puts a semicolon after each id, so "bob;" shows that bob was found
                            // and that nobody else was.
                            std::string ids;
                            for (const auto& user : users) {
                                ids += user.userId + ";";
                            }
                            found_->setText(ids);
                        }).toastOnError("查找失败 %zd"));
    }

    std::shared_ptr<ui::Label> found_;
};

class MessagingCallTest : public ScreenRequestsTest {
  protected:
    void SetUp() override {
        ScreenRequestsTest::SetUp();
        // The friend has to exist in the local service before somebody can ask for or look up that
        // name.
        ImLocalService::shared()->registerAccount("bob", "bob-token");
        // Only a signed-in account may ask for a friend.
        ASSERT_TRUE(testing::signInMessagingAccount("alice"));
        users = ImClient::instance()->userService();
    }

    std::shared_ptr<ImUserService> users;
};

TEST_F(MessagingCallTest, TheHudStaysUntilTheCompletionThenAToastTellsTheOutcome) {
    struct Case {
        const char* name;
        std::optional<ImError> error;
        std::string toast;
        std::vector<std::string> events;
    };
    const std::vector<Case> cases{
        {"went through", std::nullopt, "已发送请求", {"asked"}},
        {"failed", ImError{kImErrorNotConnected, "offline"}, "添加失败 408", {"error 408"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Set for both cases, since the service keeps the value: no error in the first row, the
        // refusal in the second.
        users->setRequestError(c.error);
        // Held completions keep the call unfinished, so the HUD can be looked at without a race
        // against the answer.
        users->holdCompletions();
        const auto screen = show(std::make_shared<ContactScreen>());
        driver.tap("加好友");
        EXPECT_TRUE(ActivityHud::isVisible());
        // Shows that the arguments arrived unchanged; the operation appears in the log by its
        // number.
        EXPECT_EQ(users->callLog().calls().back(), "ImUserService.requestFriend(bob, 2, 你好)");

        users->releaseCompletions();
        ASSERT_TRUE(testing::waitForIdle());
        EXPECT_FALSE(ActivityHud::isVisible());
        EXPECT_THAT(driver.snapshot(), ShowsText(c.toast));
        EXPECT_EQ(*screen->events, c.events);
        // Passes the 2 seconds a toast stands by default, which checks its end and also clears the
        // screen for the next case.
        driver.advanceClock(2.1);
        EXPECT_THAT(driver.snapshot(), Not(ShowsText(c.toast)));
    }
}

TEST_F(MessagingCallTest, TheHandlerGetsTheValuesOfACompletionWhateverPlaceItsErrorHas) {
    show(std::make_shared<ContactScreen>());
    // Offline, the service itself fails the call with 408, so this error takes the whole way
    // through a real completion.
    ImLocalService::shared()->setOnline(false);
    driver.tap("查找");
    ASSERT_TRUE(testing::waitForIdle());
    EXPECT_THAT(driver.snapshot(), ShowsText("查找失败 408"));
    EXPECT_FALSE(driver.exists("bob;"));
    // Lets the first toast run out; otherwise the last check would find it and not a second
    // failure.
    driver.advanceClock(2.1);

    ImLocalService::shared()->setOnline(true);
    driver.tap("查找");
    ASSERT_TRUE(testing::waitForIdle());
    EXPECT_TRUE(driver.exists("bob;"));  // the account the service does not know is left out
    EXPECT_THAT(driver.snapshot(), Not(ShowsText("查找失败")));
}

TEST_F(MessagingCallTest, ACompletionAfterTheScreenHasGoneTakesTheHudAndShowsNothing) {
    // The call is made to fail on purpose: its toast and its error handler are what must not
    // appear once the screen has gone.
    users->setRequestError(ImError{kImErrorNotConnected, "offline"});
    users->holdCompletions();
    auto screen = show(std::make_shared<ContactScreen>());
    const auto events = screen->events;
    driver.tap("加好友");
    ASSERT_TRUE(ActivityHud::isVisible());

    // The user leaves: the call holds the screen no longer than the screen's own owners do.
    const std::weak_ptr<ContactScreen> left = screen;
    screen.reset();
    show(std::make_shared<ui::ViewController>());
    ASSERT_TRUE(left.expired());

    // The completion still arrives and takes the HUD away, because the HUD stands over the whole
    // application and nobody else would remove it.
    users->releaseCompletions();
    ASSERT_TRUE(testing::waitForIdle());
    EXPECT_FALSE(ActivityHud::isVisible());
    EXPECT_FALSE(driver.existsKind("Toast"));
    EXPECT_TRUE(events->empty());
}

TEST_F(MessagingCallTest, ADelayedStepRunsAtItsTimeAndNeverAfterTheScreenHasGone) {
    auto screen = show(std::make_shared<ContactScreen>());
    driver.tap("稍后");
    // Steps to 0.99 and then to 1.01 seconds, on either side of the delay of 1.
    driver.advanceClock(0.99);
    EXPECT_FALSE(driver.exists("到时间了"));
    driver.advanceClock(0.02);
    EXPECT_TRUE(driver.exists("到时间了"));

    // Again, and the user leaves before the time.
    screen = show(std::make_shared<ContactScreen>());
    const auto events = screen->events;
    driver.tap("稍后");
    const std::weak_ptr<ContactScreen> left = screen;
    screen.reset();
    show(std::make_shared<ui::ViewController>());
    ASSERT_TRUE(left.expired());  // the waiting step does not hold the screen
    // Goes well past the delay: the timer may still fire, but the step is dropped, and the events
    // of the second screen stay empty.
    driver.advanceClock(1.5);
    EXPECT_TRUE(events->empty());
}

// A service of the test's own whose completions it holds and answers by hand: the error of the
// completion is `Error` (the messaging client's, or another type), a message comes with it.
struct DemoError {
    // Has nothing but a code, so it shows what the sender needs of a foreign error type for the
    // %zd text.
    int code = 0;
};

template <class Error>
class HeldService {
  public:
    using Completion = std::function<void(const std::optional<Error>&, const std::optional<std::string>&)>;

    // Notes the call and keeps its completion; nothing is answered until the test says so. Calls
    // still open are answered in the order in which they were sent.
    void send(const std::string& what, Completion completion) {
        sent.push_back(what);
        held_.push_back(std::move(completion));
    }
    // Answers the oldest call still held.
    void answer(std::optional<Error> error, std::optional<std::string> message = std::nullopt) {
        // Stops here when no call is open, because reading the front of an empty vector is
        // undefined.
        ASSERT_FALSE(held_.empty());
        // Taken out of the list before it is run. A completion may lead to another send, which
        // would append to the vector while its element is in use.
        const auto completion = std::move(held_.front());
        held_.erase(held_.begin());
        completion(error, message);
    }

    std::vector<std::string> sent;

  private:
    std::vector<Completion> held_;
};

// A screen whose calls the test makes through its sender; what the handlers did goes to
// `events`, which outlives it.
class OutcomeScreen : public WithScreenRequests<ui::ViewController> {
  public:
    // Handlers capture a copy of this pointer instead of the screen, so they do not keep the
    // screen alive.
    std::shared_ptr<std::vector<std::string>> events = std::make_shared<std::vector<std::string>>();
};

class CallOutcomeTest : public ScreenRequestsTest {
  protected:
    // The toasts showing, back to front, each with where it stands in its view.
    struct Shown {
        // The view is kept as a bare pointer for comparing identity only; it is not followed, as
        // the view may go before the record does.
        std::string text;
        std::string place;
        const ui::View* over;
    };
    std::vector<Shown> toasts() const {
        std::vector<Shown> shown;
        for (const auto& toast : driver.findAllByKind<Toast>()) {
            const auto over = toast->superview();
            const auto area = over->bounds();
            const auto frame = toast->frame();
            // The place is read from the layout: within one point of the middle counts as the
            // centre, below it as bottom and above it as top. The tolerance absorbs rounding of
            // the frame.
            const std::string place = std::abs(frame.midY() - area.midY()) < 1 ? "centre"
                                      : frame.midY() > area.midY()             ? "bottom"
                                                                               : "top";
            shown.push_back({toast->text(), place, over.get()});
        }
        return shown;
    }
    // Joins text and place, as in "修改失败 @bottom", so that one comparison covers content, place,
    // number and order.
    static std::vector<std::string> textsOf(const std::vector<Shown>& shown) {
        std::vector<std::string> texts;
        for (const auto& each : shown) {
            texts.push_back(each.text + " @" + each.place);
        }
        return texts;
    }

    HeldService<ImError> service;
};

TEST_F(CallOutcomeTest, TheErrorToastsShowAtTheirPlacesForTheirTimeAndInTheirOrder) {
    using Handling = std::function<void(const ScreenRequests&, HeldService<ImError>&)>;
    // Handlings differ in type with the options they carry. Wrapping each in a function of one
    // type lets them share a table; the function holds its handling and passes a copy to the call.
    const auto send = [](auto handling) {
        return Handling(
            [handling = std::move(handling)](const ScreenRequests& requests, HeldService<ImError>& service) {
                requests.call(&HeldService<ImError>::send, &service, "rename", handling);
            });
    };
    // Chooses the text from the error's code: not being in the team has its own wording, any other
    // code the general one.
    const auto notInTeam = [](const ImError& error) {
        return std::string(error.code == kImErrorNotInTeam ? "你已经不在讨论组里" : "拉好友失败");
    };
    struct Case {
        const char* name;
        Handling call;
        int code;
        std::vector<std::string> shown;
        double seconds;
    };
    // An unnamed place means the centre and an unnamed time 2 seconds. Several error toasts can be
    // added to one handling and all of them show, the later one in front. A text function may
    // answer with no value, and then its toast is left out.
    const std::vector<Case> cases{
        {"at the centre for 2 s unless told",
         send(whenDone().toastOnError("修改失败 code:%zd")),
         500,
         {"修改失败 code:500 @centre"},
         2.0},
        {"at the bottom for 3 s",
         send(whenDone().toastOnError("修改失败", ToastPlace::Bottom, 3.0)),
         500,
         {"修改失败 @bottom"},
         3.0},
        {"at the top",
         send(whenDone().toastOnError("修改失败", ToastPlace::Top)),
         500,
         {"修改失败 @top"},
         2.0},
        {"its text from the error",
         send(whenDone().toastOnError(notInTeam, ToastPlace::Bottom)),
         kImErrorNotInTeam,
         {"你已经不在讨论组里 @bottom"},
         2.0},
        {"two, the later in front",
         send(whenDone()
                  .toastOnError(notInTeam, ToastPlace::Bottom, 3.0)
                  .toastOnError("讨论组成员获取失败", ToastPlace::Bottom, 3.0)),
         500,
         {"拉好友失败 @bottom", "讨论组成员获取失败 @bottom"},
         3.0},
        {"a text function answering none shows nothing",
         send(
             whenDone().toastOnError([none = std::optional<std::string>()](const ImError&) { return none; })),
         500,
         {},
         2.0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto screen = show(std::make_shared<OutcomeScreen>());
        c.call(screen->requests(), service);
        // The service's message "refused" does not turn up in any expected text: the toasts take
        // their words from the handling alone.
        service.answer(ImError{c.code, "refused"});
        ASSERT_TRUE(testing::waitForIdle());
        const auto shown = toasts();
        EXPECT_EQ(textsOf(shown), c.shown);
        for (const auto& each : shown) {
            EXPECT_EQ(each.over, screen->view().get());
        }
        // Looks 0.1 s before and 0.1 s after the given time, so a toast of 3 s is seen at 2.9 and
        // gone at 3.1.
        driver.advanceClock(c.seconds - 0.1);
        EXPECT_EQ(toasts().size(), c.shown.size());
        driver.advanceClock(0.2);
        EXPECT_TRUE(toasts().empty());
    }
}

TEST_F(CallOutcomeTest, TheErrorHandlerRunsBeforeTheToastsAndASuccessShowsNoneOfThem) {
    const auto screen = show(std::make_shared<OutcomeScreen>());
    const auto events = screen->events;
    // The same handling serves both calls, with handlers and toasts for both outcomes; only the
    // answer decides which half is used.
    const auto call = [&] {
        screen->requests().call(&HeldService<ImError>::send, &service, "quit",
                                whenDone([events] { events->push_back("done"); })
                                    .onError([this, events](const ImError& error) {
                                        events->push_back("error " + std::to_string(error.code) + ", " +
                                                          std::to_string(toasts().size()) + " toasts");
                                    })
                                    .toastOnError("退出失败", ToastPlace::Bottom)
                                    .toastOnSuccess("已退出", ToastPlace::Bottom));
    };
    call();
    service.answer(ImError{500, "refused"});
    ASSERT_TRUE(testing::waitForIdle());
    // The handler counts the toasts while it runs. Zero means that it may still clear the view, or
    // move on, without taking away the toast that follows.
    EXPECT_EQ(*events, std::vector<std::string>{"error 500, 0 toasts"});
    EXPECT_EQ(textsOf(toasts()), std::vector<std::string>{"退出失败 @bottom"});
    // Removes the error toast, so that the second call's list holds its own toast alone.
    driver.advanceClock(2.1);

    call();
    service.answer(std::nullopt);
    ASSERT_TRUE(testing::waitForIdle());
    EXPECT_EQ(events->back(), "done");
    EXPECT_EQ(textsOf(toasts()), std::vector<std::string>{"已退出 @bottom"});
}

TEST_F(CallOutcomeTest, ASuccessToastAtTheCentreOfTheStackStaysWhenTheScreenLeavesIt) {
    const auto stack = showInNavigation(std::make_shared<ui::ViewController>());
    auto screen = std::make_shared<OutcomeScreen>();
    stack->pushViewController_animated(screen, false);
    ASSERT_TRUE(testing::waitForIdle());
    // The handler pops the very screen that made the call, and the toast comes afterwards. Placed
    // over the screen it would vanish with it; this place belongs to the navigation stack's view,
    // which stays.
    screen->requests().call(&HeldService<ImError>::send, &service, "register",
                            whenDone([stack] {
                                stack->popViewControllerAnimated(false);
                            }).toastOnSuccess("注册成功", ToastPlace::CentreOfStack));
    service.answer(std::nullopt);
    ASSERT_TRUE(testing::waitForIdle());

    EXPECT_NE(stack->topViewController(), screen);
    const auto shown = toasts();
    ASSERT_EQ(textsOf(shown), std::vector<std::string>{"注册成功 @centre"});
    // The text and the place would look the same over either view, so the view itself is compared.
    EXPECT_EQ(shown.front().over, stack->view().get());
}

TEST_F(CallOutcomeTest, TheHudShowsItsStatusAndOneThatGoesWithTheScreenEndsWithItsLife) {
    struct Case {
        const char* name;
        bool goesWithScreen;
    };
    // Both rows run the same steps and differ in when the HUD goes: at the completion, or as soon
    // as the screen's life ends.
    for (const auto& c : {Case{"until the completion", false}, Case{"until the screen's end", true}}) {
        SCOPED_TRACE(c.name);
        auto screen = show(std::make_shared<OutcomeScreen>());
        const auto events = screen->events;
        auto handling =
            whenDone([events] { events->push_back("done"); }).withHud("正在转换").toastOnError("转换失败");
        // Two calls instead of one variable, so that the handling can be handed over directly in
        // whichever form the option gives it.
        if (c.goesWithScreen) {
            screen->requests().call(&HeldService<ImError>::send, &service, "convert",
                                    std::move(handling).hudGoesWithScreen());
        } else {
            screen->requests().call(&HeldService<ImError>::send, &service, "convert", std::move(handling));
        }
        EXPECT_TRUE(ActivityHud::isVisible());
        EXPECT_THAT(driver.snapshot(), ShowsText("正在转换"));

        // The user closes the screen before the answer.
        const std::weak_ptr<OutcomeScreen> left = screen;
        screen.reset();
        show(std::make_shared<ui::ViewController>());
        ASSERT_TRUE(left.expired());
        // By default the HUD stays up after the screen has gone, because the call it stands for is
        // still running; with the option it has already left.
        EXPECT_EQ(ActivityHud::isVisible(), !c.goesWithScreen);

        // A late failure must do no more than end the HUD: no toast and no handler, whichever
        // option was chosen.
        service.answer(ImError{500, "failed"});
        ASSERT_TRUE(testing::waitForIdle());
        EXPECT_FALSE(ActivityHud::isVisible());
        EXPECT_FALSE(driver.existsKind("Toast"));
        EXPECT_TRUE(events->empty());
    }

    // A screen that lives on: the HUD that goes with it still goes at the completion.
    const auto screen = show(std::make_shared<OutcomeScreen>());
    // The option adds an earlier end and does not replace the usual one; without the HUD's end at
    // the completion a screen that stays would remain blocked.
    screen->requests().call(&HeldService<ImError>::send, &service, "convert",
                            whenDone().withHud("正在转换").hudGoesWithScreen());
    service.answer(std::nullopt);
    ASSERT_TRUE(testing::waitForIdle());
    EXPECT_FALSE(ActivityHud::isVisible());
}

TEST_F(CallOutcomeTest, ACompletionWhoseErrorIsOfAnotherTypeFailsOnThatError) {
    HeldService<DemoError> demo;
    // A text function may also take the values that come with the error, here the message. It has
    // to deal with a message that is absent as well as one that is empty.
    const auto registration = [](const DemoError&, const std::optional<std::string>& message) {
        return message && !message->empty() ? "注册失败: " + *message : std::string("注册失败");
    };
    struct Case {
        const char* name;
        std::optional<DemoError> error;
        std::optional<std::string> message;
        std::vector<std::string> toasts;
        std::vector<std::string> events;
    };
    // The code -1 shows that the number is written with its sign. In the first row the empty
    // message beside a missing error must not turn success into failure: the error alone decides.
    const std::vector<Case> cases{
        {"went through", std::nullopt, "", {"注册成功 @centre"}, {"registered"}},
        {"refused with a message",
         DemoError{500},
         "账号已存在",
         {"注册失败: 账号已存在 @centre", "code 500 @bottom"},
         {"error 500"}},
        {"refused without one", DemoError{-1}, "", {"注册失败 @centre", "code -1 @bottom"}, {"error -1"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto screen = show(std::make_shared<OutcomeScreen>());
        const auto events = screen->events;
        // The error type is named at whenDone, so that the sender looks for it in the completion;
        // the handler and the text functions then get that type.
        screen->requests().call(&HeldService<DemoError>::send, &demo, "dave",
                                whenDone<DemoError>([events] { events->push_back("registered"); })
                                    .withHud()
                                    .onError([events](const DemoError& error) {
                                        events->push_back("error " + std::to_string(error.code));
                                    })
                                    .toastOnSuccess("注册成功")
                                    .toastOnError(registration)
                                    .toastOnError("code %zd", ToastPlace::Bottom));
        EXPECT_TRUE(ActivityHud::isVisible());
        demo.answer(c.error, c.message);
        ASSERT_TRUE(testing::waitForIdle());
        EXPECT_FALSE(ActivityHud::isVisible());
        EXPECT_EQ(textsOf(toasts()), c.toasts);
        EXPECT_EQ(*events, c.events);
        // Waits out the toasts, because the next case compares the complete list.
        driver.advanceClock(2.1);
    }
    // One entry per case: the calls went through to the service once each, with the argument
    // untouched.
    EXPECT_EQ(demo.sent, (std::vector<std::string>{"dave", "dave", "dave"}));
}

TEST_F(CallOutcomeTest, ASuccessToastShowsForItsOwnTimeBesideAnErrorToastOfAnother) {
    const auto screen = show(std::make_shared<OutcomeScreen>());
    // Success and error toasts of one handling keep separate places and times; neither takes over
    // the other's.
    const auto call = [&] {
        screen->requests().call(&HeldService<ImError>::send, &service, "upload",
                                whenDone()
                                    .toastOnSuccess("上传日志成功", ToastPlace::Centre, 3.0)
                                    .toastOnError("上传日志失败", ToastPlace::Bottom, 1.0));
    };
    struct Case {
        const char* name;
        std::optional<ImError> error;
        std::string shown;
        double seconds;
    };
    for (const auto& c : {Case{"went through", std::nullopt, "上传日志成功 @centre", 3.0},
                          Case{"failed", ImError{408, "offline"}, "上传日志失败 @bottom", 1.0}}) {
        SCOPED_TRACE(c.name);
        call();
        service.answer(c.error);
        ASSERT_TRUE(testing::waitForIdle());
        EXPECT_EQ(textsOf(toasts()), std::vector<std::string>{c.shown});
        // For the failure this looks at 0.9 s and then at 1.1 s. Had it been given the success
        // toast's 3 s, the second look would still find it.
        driver.advanceClock(c.seconds - 0.1);
        EXPECT_EQ(toasts().size(), 1u);
        driver.advanceClock(0.2);
        EXPECT_TRUE(toasts().empty());
    }
}

TEST_F(CallOutcomeTest, AToastThatNoRequestShowsTakesTheSamePlacesAtOnce) {
    const auto stack = showInNavigation(std::make_shared<ui::ViewController>());
    auto screen = std::make_shared<OutcomeScreen>();
    stack->pushViewController_animated(screen, false);
    ASSERT_TRUE(testing::waitForIdle());
    struct Case {
        ToastPlace place;
        std::string shown;
        const ui::View* over;
    };
    // The last two places lie outside the screen's own view: one is the view of its stack, the
    // other the window. Since "@centre" alone does not tell them apart, each row also names the
    // view it expects.
    const std::vector<Case> cases{
        {ToastPlace::Centre, "账号长度有误 @centre", screen->view().get()},
        {ToastPlace::Bottom, "账号长度有误 @bottom", screen->view().get()},
        {ToastPlace::CentreOfStack, "账号长度有误 @centre", stack->view().get()},
        {ToastPlace::CentreOfWindow, "账号长度有误 @centre", screen->view()->window().get()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.shown);
        // A toast without a call, for example for input refused before anything is sent. It is
        // there when the function returns and stands for the default 2 seconds.
        screen->requests().toast("账号长度有误", c.place);
        const auto shown = toasts();  // at once, with no turn of the main loop
        ASSERT_EQ(textsOf(shown), std::vector<std::string>{c.shown});
        EXPECT_EQ(shown.front().over, c.over);
        driver.advanceClock(1.9);
        EXPECT_EQ(toasts().size(), 1u);
        driver.advanceClock(0.2);
        EXPECT_TRUE(toasts().empty());
    }
}

TEST_F(CallOutcomeTest, AToastOnTheKeyWindowStandsThereWhateverBecomesOfTheScreen) {
    const auto shownScreen = show(std::make_shared<ui::ViewController>());
    const auto keyWindow = ui::Application::sharedApplication().keyWindow();
    ASSERT_NE(keyWindow, nullptr);
    // A screen in no window, as a board is while it closes; a stream's report has no screen.
    auto screen = std::make_shared<OutcomeScreen>();
    // The screen was never shown and so has no window of its own to use; these places go to the
    // application's key window instead. The last of the three calls does without a screen
    // altogether.
    screen->requests().toast("对方已离开", ToastPlace::CentreOfKeyWindow, 3.0);
    screen->requests().toast("alice: 打开了声音", ToastPlace::BottomOfKeyWindow);
    showKeyWindowToast("数据发送失败", ToastPlace::BottomOfKeyWindow, 1.0);
    // The toasts belong to the key window, so letting the screen go must not remove them or cut
    // their time short.
    screen.reset();

    const auto shown = toasts();
    EXPECT_EQ(textsOf(shown), (std::vector<std::string>{"对方已离开 @centre", "alice: 打开了声音 @bottom",
                                                        "数据发送失败 @bottom"}));
    for (const auto& each : shown) {
        EXPECT_EQ(each.over, keyWindow.get());
    }
    // The steps add up to 0.9, 1.1, 2.1 and 3.1 seconds. The toast of 1 s is gone at the second
    // look, the one with the default 2 s at the third and the one of 3 s at the last.
    for (const auto& [seconds, left] :
         std::vector<std::pair<double, std::size_t>>{{0.9, 3}, {0.2, 2}, {1.0, 1}, {1.0, 0}}) {
        driver.advanceClock(seconds);
        EXPECT_EQ(toasts().size(), left);
    }
}

TEST_F(CallOutcomeTest, AToastPlacedNowShowsLaterWhereTheScreenStoodThen) {
    const auto stack = showInNavigation(std::make_shared<ui::ViewController>());
    auto screen = std::make_shared<OutcomeScreen>();
    stack->pushViewController_animated(screen, false);
    ASSERT_TRUE(testing::waitForIdle());
    // Finds the view at this moment and gives back a function that shows a text there later.
    // Asking for the stack's centre after the pop would be too late, since the screen is then in
    // no stack.
    const auto toast = screen->requests().toastPlacedNow(ToastPlace::CentreOfStack, 3.0);

    // The screen has left its stack by the time the outcome comes.
    stack->popViewControllerAnimated(false);
    ASSERT_TRUE(testing::waitForIdle());
    // The time starts when the toast shows, not when it was placed: it is still there at 2.9 s and
    // gone at 3.1 s.
    toast("录制文件已保存至系统相册");
    const auto shown = toasts();
    ASSERT_EQ(textsOf(shown), std::vector<std::string>{"录制文件已保存至系统相册 @centre"});
    EXPECT_EQ(shown.front().over, stack->view().get());
    driver.advanceClock(2.9);
    EXPECT_EQ(toasts().size(), 1u);
    driver.advanceClock(0.2);
    EXPECT_TRUE(toasts().empty());

    // The place does not keep its view: once that has gone, nothing shows.
    auto alone = std::make_shared<OutcomeScreen>();
    // The screen is in no window, but its own view is enough for this place. The function refers
    // to that view weakly, as the check for expiry confirms.
    const auto later = alone->requests().toastPlacedNow(ToastPlace::Centre);
    const std::weak_ptr<ui::View> view = alone->view();
    alone.reset();
    EXPECT_TRUE(view.expired());
    // Passes when nothing happens: the call has to find that its view has gone and return quietly.
    later("无处显示");
}

TEST_F(CallOutcomeTest, AHudOfAWaitThatIsNoCallGoesAtItsEndWhenLetGoOrWithTheScreen) {
    struct Case {
        const char* name;
        // Each ending gets the handle and the screen by reference, so it can release whichever of
        // them the case is about.
        std::function<void(std::shared_ptr<CallHud>&, std::shared_ptr<OutcomeScreen>&)> ending;
    };
    const std::vector<Case> cases{
        {"its end", [](auto& hud, auto&) { hud->end(); }},
        {"let go", [](auto& hud, auto&) { hud.reset(); }},
        {"the screen's end",
         [this](auto&, auto& screen) {
             screen.reset();
             show(std::make_shared<ui::ViewController>());
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto screen = show(std::make_shared<OutcomeScreen>());
        // The handle owns the HUD's stay: ending it, dropping it or losing the screen takes the
        // HUD down. The caller must therefore keep the handle for as long as the wait lasts.
        auto hud = screen->requests().showHud("加载中");
        EXPECT_TRUE(ActivityHud::isVisible());
        EXPECT_THAT(driver.snapshot(), ShowsText("加载中"));
        c.ending(hud, screen);
        EXPECT_FALSE(ActivityHud::isVisible());

        // Another HUD comes up meanwhile: what is left of this one never takes it away.
        ActivityHud::show();
        hud.reset();
        screen.reset();
        show(std::make_shared<ui::ViewController>());
        EXPECT_TRUE(ActivityHud::isVisible());
        // Takes the foreign HUD down by hand, so that the next case starts without one.
        ActivityHud::dismiss();
    }
}

// A download whose progress the test reports by hand.
class DownloadService : public HeldService<ImError> {
  public:
    // Keeps the progress function apart from the completion, so that a test can report before the
    // answer, after it or with no screen left.
    void download(const std::string& what, std::function<void(float)> progress, Completion completion) {
        report = std::move(progress);
        send(what, std::move(completion));
    }
    std::function<void(float)> report;
};

TEST_F(CallOutcomeTest, ACallsProgressShowsInItsHudOnlyWhileTheHudIsUp) {
    DownloadService downloads;
    const auto download = [&downloads](const ScreenRequests& requests) {
        // kHudProgress stands in the place of the method's progress argument; the sender puts in a
        // function there that passes the reported value on to the HUD of this call.
        requests.call(&DownloadService::download, &downloads, "clip.mp4", kHudProgress,
                      whenDone().withHud("下载中").hudGoesWithScreen());
    };
    auto screen = show(std::make_shared<OutcomeScreen>());
    download(screen->requests());
    downloads.report(0.25F);
    ASSERT_TRUE(ActivityHud::isVisible());
    EXPECT_FLOAT_EQ(driver.findByKind<Hud>()->progress(), 0.25F);
    EXPECT_THAT(driver.snapshot(), ShowsText("下载中"));

    downloads.answer(std::nullopt);
    ASSERT_TRUE(testing::waitForIdle());
    EXPECT_FALSE(ActivityHud::isVisible());
    // A service may report once more after it has finished. That report must not bring the HUD
    // back, since no completion would follow to remove it.
    downloads.report(0.5F);  // a report that comes after the completion
    EXPECT_FALSE(ActivityHud::isVisible());

    // The screen goes before the completion, and its HUD with it.
    download(screen->requests());
    // Lets the screen go with the download still open; the option on the handling ends the HUD
    // here, long before the completion.
    screen.reset();
    show(std::make_shared<ui::ViewController>());
    EXPECT_FALSE(ActivityHud::isVisible());
    downloads.report(0.75F);
    EXPECT_FALSE(ActivityHud::isVisible());
    // The completion meets a HUD that has already ended and a screen that has gone, and must leave
    // both as they are.
    downloads.answer(std::nullopt);
    ASSERT_TRUE(testing::waitForIdle());
    EXPECT_FALSE(ActivityHud::isVisible());
}

}  // namespace
}  // namespace parlivo
