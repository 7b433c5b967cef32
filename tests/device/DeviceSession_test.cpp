#include "device/DeviceSession.h"

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include "api/NetworkService.h"
#include "app/TabBarMainController.h"
#include "app/WelcomeController.h"
#include "device/DeviceOptions.h"
#include "download/engine/V3_BooksOfDownloadManager.h"
#include "fixtures/SampleServer.h"
#include "fixtures/replies/ClassReplies.h"
#include "foundation/BaseNavigationController.h"
#include "foundation/BaseViewController.h"
#include "platform/core/Clock.h"
#include "platform/core/DispatchQueue.h"
#include "platform/core/Sandbox.h"
#include "platform/core/UserDefaults.h"
#include "platform/db/SqliteDatabase.h"
#include "platform/im/ImClient.h"
#include "platform/im/ImLoginService.h"
#include "platform/net/CurlEngine.h"
#include "platform/net/ReachabilityMonitor.h"
#include "platform/ui/Application.h"
#include "platform/ui/Button.h"
#include "platform/ui/InterfaceRotation.h"
#include "platform/ui/Label.h"
#include "platform/ui/LongPressGestureRecognizer.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/Snapshot.h"
#include "records/ModelLearningRecord.h"
#include "tests/app/AppDelegateTestSupport.h"
#include "tests/support/WaitForIdle.h"

namespace parlivo::testing {
namespace {

bool contains(const std::string& text, const std::string& part) {
    return text.find(part) != std::string::npos;
}

// The process's threads that carry the transfer threads' name.
int transferThreads() {
    int found = 0;
    for (const auto& task : std::filesystem::directory_iterator("/proc/self/task")) {
        std::ifstream comm(task.path() / "comm");
        std::string name;
        std::getline(comm, name);
        found += name == CurlEngine::kThreadName ? 1 : 0;
    }
    return found;
}

// The device launched in a sandbox whose servers are the fixture server, its output kept.
class DeviceSessionTest : public AppLaunchTest {
  protected:
    void TearDown() override {
        session_.reset();
        // A test that turned the device leaves the next one in portrait.
        ui::Application::sharedApplication().setStatusBarOrientation(ui::InterfaceOrientationPortrait);
        AppLaunchTest::TearDown();
    }

    void launch(const DeviceOptions& options = {}) {
        session_.emplace(out_, errors_);
        session_->launch(options.device, options.network);
    }

    // Runs the script and answers its exit status; what it printed is taken from out_ and
    // errors_.
    int runScript(const std::string& script) {
        out_.str("");
        std::istringstream input(script);
        return session_->runScript(input);
    }

    // Runs the prompt on a pipe that holds `input` and then ends, and answers its exit status.
    int runPrompt(const std::string& input) {
        out_.str("");
        int pipe[2];
        EXPECT_EQ(pipe2(pipe, O_CLOEXEC), 0);
        EXPECT_EQ(write(pipe[1], input.data(), input.size()), static_cast<ssize_t>(input.size()));
        close(pipe[1]);
        const int status = session_->runPrompt(pipe[0], "parlivo> ");
        close(pipe[0]);
        return status;
    }

    // The student signs in from the personal tab with the password, and the work it starts ends.
    void signInAsStudent(const std::string& password) {
        EXPECT_EQ(runScript("tab 3\ntap 立即登录\ntap 请输入账号\ntype 13800000000\ntap 密码\ntype " +
                            password + "\ntap 登  录\n"),
                  0)
            << errors_.str();
        EXPECT_TRUE(waitForIdle());
    }

    static void markWelcomeSeen() {
        UserDefaults::standardUserDefaults().setBool(WelcomeController::kEverLaunchedKey, true);
    }

    std::ostringstream out_;
    std::ostringstream errors_;
    std::optional<DeviceSession> session_;
};

TEST_F(DeviceSessionTest, FirstLaunchShowsTheWelcomePicturesAndSwipesThroughThem) {
    launch();
    EXPECT_TRUE(contains(out_.str(), "Window (0,0,320,568)")) << out_.str();
    EXPECT_TRUE(contains(out_.str(), "image=640_1136_01.png")) << out_.str();

    EXPECT_EQ(runScript("# the pictures\n\n  swipe left\nscreen\n"), 0);
    const std::string out = out_.str();
    EXPECT_EQ(out.rfind("> swipe left\n", 0), 0u) << out;  // echoed, comment and blank line skipped
    EXPECT_TRUE(contains(out, "image=640_1136_02.png")) << out;
    EXPECT_TRUE(contains(out, "> screen\n")) << out;
    EXPECT_EQ(errors_.str(), "");
}

TEST_F(DeviceSessionTest, TheClassTabAsksASignedOutUserToSignIn) {
    markWelcomeSeen();
    launch();
    EXPECT_TRUE(contains(out_.str(), "TabBar")) << out_.str();
    EXPECT_FALSE(contains(out_.str(), "\"登录\"")) << out_.str();

    EXPECT_EQ(runScript("tab 1\n"), 0);
    EXPECT_TRUE(contains(out_.str(), "\"登录\"")) << out_.str();
    EXPECT_EQ(errors_.str(), "");
}

// A launch with a stored user signs that user in again by itself. The commands that follow at
// once find the user signed in: the shelf holds the user's book, the class tab opens on the
// user's classes instead of the sign-in form, the personal tab names the user.
TEST_F(DeviceSessionTest, TheFirstCommandsFindTheUserTheLaunchSignedInAgain) {
    storePreviousRun();
    DownloadHarness::addBookRow("sample", "7A1", "MODULE 1");
    DownloadHarness::addShelfRow(1001, "sample", "7A1");
    server.on("GET", apiPath("user/login.do"),
              Reply::envelope(true, loginData(1001, "lilei", "im1001", "im-token")));
    server.on("POST", apiPath(endpoint::kClassList), ClassReplies::classPage(1, 1, "英语"));
    launch();

    EXPECT_EQ(runScript("tap 电子课本\n"), 0) << errors_.str();
    EXPECT_TRUE(contains(out_.str(), "\"我的书架\"")) << out_.str();
    EXPECT_TRUE(contains(out_.str(), "\"Book sample\"")) << out_.str();

    EXPECT_EQ(runScript("back\ntab 1\n"), 0) << errors_.str();
    EXPECT_FALSE(contains(out_.str(), "\"登录\"")) << out_.str();
    ASSERT_TRUE(waitForIdle());
    EXPECT_EQ(runScript("screen\n"), 0) << errors_.str();
    EXPECT_TRUE(contains(out_.str(), "\"英语1\"")) << out_.str();

    EXPECT_EQ(runScript("tab 3\n"), 0) << errors_.str();
    EXPECT_TRUE(contains(out_.str(), "\"lilei\"")) << out_.str();
    EXPECT_EQ(errors_.str(), "");
}

TEST_F(DeviceSessionTest, AFailedCommandEndsAScriptWithStatusOne) {
    markWelcomeSeen();
    launch();
    struct Case {
        const char* script;
        const char* error;
    };
    const Case cases[] = {
        {"screen\nfly away\nquit\n", "parlivo: unknown command fly"},
        {"tap 没有这个字\nquit\n", "parlivo: no visible view shows the text \"没有这个字\"; visible texts: "},
        {"alert 确定\nquit\n", "parlivo: cannot press \"确定\": no alert is up"},
        {"tab 9\nquit\n", "parlivo: tab: no tab 9; the tab bar has 4 tabs"},
        {"type hello\n", "parlivo: cannot type \"hello\": no text field or text view has the keyboard"},
    };
    for (const auto& [script, error] : cases) {
        errors_.str("");
        EXPECT_EQ(runScript(script), 1) << script;
        const std::string errors = errors_.str();
        EXPECT_EQ(errors.rfind(error, 0), 0u) << script << errors;
        EXPECT_EQ(std::count(errors.begin(), errors.end(), '\n'), 1) << errors;
        EXPECT_FALSE(contains(out_.str(), "> quit")) << script;  // nothing after the failure ran
    }
}

TEST_F(DeviceSessionTest, ThePromptReportsAFailureAndReadsOn) {
    markWelcomeSeen();
    launch();
    EXPECT_EQ(runPrompt("tap 没有这个字\n\ntab 1\n"), 0);
    EXPECT_TRUE(contains(errors_.str(), "parlivo: no visible view shows the text")) << errors_.str();
    EXPECT_TRUE(contains(out_.str(), "\"登录\"")) << out_.str();
    EXPECT_FALSE(contains(out_.str(), "> tab 1")) << "a prompt does not echo what was typed";
}

// Editors on some systems begin a saved file with a byte-order mark, which is no part of the first
// line, and end its lines in CR LF or a lone CR: the lines read are those the editor showed.
TEST_F(DeviceSessionTest, AScriptOrThePromptMayBeginWithAByteOrderMarkAndEndLinesInCrLfOrCr) {
    markWelcomeSeen();
    launch();
    for (const std::string input :
         {"\xEF\xBB\xBFscreen\ntab 0\n", "\xEF\xBB\xBF# the first screen\nscreen\ntab 0\n",
          "screen\r\ntab 0\r\n", "screen\rtab 0\r"}) {
        EXPECT_EQ(runScript(input), 0) << errors_.str();
        EXPECT_EQ(out_.str().rfind("> screen\n", 0), 0u) << out_.str();
        EXPECT_TRUE(contains(out_.str(), "> tab 0\n")) << out_.str();

        EXPECT_EQ(runPrompt(input), 0);
        EXPECT_TRUE(contains(out_.str(), "TabBar")) << out_.str();
        EXPECT_EQ(errors_.str(), "");
    }
}

// What the screen and the error lines quote (a peer's message, a name typed) reaches a terminal:
// raw, an ESC would start a control sequence there and a BEL ring.
TEST_F(DeviceSessionTest, ControlCharactersOnTheScreenAndInErrorLinesAreEscaped) {
    markWelcomeSeen();
    launch();
    auto label = ui::Label::create({15, 100, 290, 44});
    label->setText(std::string("\x1b[2J\x07hi\0!", 9));
    session_->delegate()->window()->addSubview(label);

    EXPECT_EQ(runScript("screen\ntap \x1b]0;owned\x07\n"), 1);
    EXPECT_TRUE(contains(out_.str(), R"("\x1b[2J\x07hi\x00!")")) << out_.str();
    EXPECT_TRUE(contains(out_.str(), R"(> tap \x1b]0;owned\x07)")) << out_.str();
    EXPECT_EQ(errors_.str().rfind(R"(parlivo: no visible view shows the text "\x1b]0;owned\x07")", 0), 0u)
        << errors_.str();
    for (const std::string& printed : {out_.str(), errors_.str()}) {
        EXPECT_EQ(printed.find_first_of(std::string("\x1b\x07\0", 3)), std::string::npos) << printed;
    }
}

TEST_F(DeviceSessionTest, QuitEndsAScriptBeforeTheLinesAfterIt) {
    launch();
    EXPECT_EQ(runScript("quit\nfly away\n"), 0);
    EXPECT_EQ(out_.str(), "> quit\n");
    EXPECT_EQ(errors_.str(), "");
}

TEST_F(DeviceSessionTest, TheNetworkAndDeviceOptionsReachTheApplication) {
    launch(DeviceOptions::parse({"--network", "none", "--device", "tablet"}));
    EXPECT_EQ(ReachabilityMonitor::shared().status(), ReachabilityMonitor::kNotReachable);
    EXPECT_TRUE(ReachabilityMonitor::shared().isMonitoring());
    EXPECT_TRUE(contains(out_.str(), "Window (0,0,768,1024)")) << out_.str();
}

// A screen pushed over the first tab, with the stack's back button or a left button of its own.
class PushedScreen : public BaseViewController {
  public:
    explicit PushedScreen(bool leftButton) : leftButton_(leftButton) {}
    void viewDidLoad() override {
        BaseViewController::viewDidLoad();
        setTitle("详情");
        if (leftButton_) {
            setLeftStandardImgButton_selectImg_withSel("nav_back", "", [this] { backAction(); });
        }
    }

  private:
    bool leftButton_;
};

TEST_F(DeviceSessionTest, BackPopsThroughTheBackButtonOrTheLeftButton) {
    markWelcomeSeen();
    launch();
    const auto stack = std::dynamic_pointer_cast<ui::NavigationController>(
        session_->delegate()->mainTabBarCtr()->selectedViewController());
    ASSERT_NE(stack, nullptr);
    for (const bool leftButton : {false, true}) {
        stack->pushViewController_animated(std::make_shared<PushedScreen>(leftButton), false);
        ASSERT_EQ(runScript("screen\n"), 0);
        ASSERT_TRUE(contains(out_.str(), "\"详情\"")) << out_.str();
        EXPECT_EQ(contains(out_.str(), "#back"), !leftButton) << out_.str();

        EXPECT_EQ(runScript("back\n"), 0) << errors_.str();
        EXPECT_FALSE(contains(out_.str(), "\"详情\"")) << out_.str();
        EXPECT_EQ(stack->viewControllers().size(), 1u) << "left button " << leftButton;
    }
}

// A list row (its label under a transparent button over the whole row) and an untitled hot spot,
// laid over the window.
class RowAndHotSpot : public BaseViewController {
  public:
    void viewDidLoad() override {
        BaseViewController::viewDidLoad();
        view()->setFrame({0, 0, 320, 568});
        auto label = ui::Label::create({15, 100, 200, 44});
        label->setText("Hello!");
        view()->addSubview(label);
        auto row = ui::Button::create({0, 100, 320, 44});
        row->addTarget(row, ui::TouchUpInside, [this](ui::Control&) { ++rowTaps; });
        view()->addSubview(row);
        // Like the book's hot spots, it shows what it did (a pop-up, a sound played).
        auto shown = ui::Label::create({40, 340, 200, 20});
        view()->addSubview(shown);
        auto hotSpot = ui::Button::create({40, 300, 60, 30});
        hotSpot->addTarget(hotSpot, ui::TouchUpInside, [this, shown](ui::Control&) {
            shown->setText("tapped " + std::to_string(++hotSpotTaps));
        });
        view()->addSubview(hotSpot);
    }
    int rowTaps = 0;
    int hotSpotTaps = 0;
};

TEST_F(DeviceSessionTest, TapReachesWhatAFingerMeetsAtATextOrAPoint) {
    markWelcomeSeen();
    launch();
    // A point tap is judged by whether the screen changed: a reply to the launch's requests
    // landing during one would change it too.
    ASSERT_TRUE(waitForIdle());
    const auto screen = std::make_shared<RowAndHotSpot>();
    session_->delegate()->window()->addSubview(screen->view());

    EXPECT_EQ(runScript("tap Hello!\ntap 70,315\ntap 69.5, 329\n"), 0) << errors_.str();
    EXPECT_EQ(screen->rowTaps, 1);
    EXPECT_EQ(screen->hotSpotTaps, 2);

    EXPECT_EQ(runScript("tap 400,10\n"), 1);
    EXPECT_EQ(errors_.str(), "parlivo: cannot tap at {400, 10}: it is off screen\n");

    // Beside the hot spot the screen takes the touch and nothing answers it.
    errors_.str("");
    EXPECT_EQ(runScript("tap 200,315\nscreen\n"), 1);
    EXPECT_EQ(errors_.str().rfind(
                  "parlivo: tap 200,315: nothing there answers a tap (the screen did not change)", 0),
              0u)
        << errors_.str();
    EXPECT_EQ(screen->hotSpotTaps, 2);
}

// A button that says how long it was held, and a card that answers a long press, over the window;
// each shows what it did.
class HeldControls : public BaseViewController {
  public:
    void viewDidLoad() override {
        BaseViewController::viewDidLoad();
        view()->setFrame({0, 0, 320, 568});
        auto shown = ui::Label::create({40, 200, 200, 20});
        view()->addSubview(shown);
        auto button = ui::Button::create({40, 100, 120, 44});
        button->setTitle_forState("按住", ui::ControlStateNormal);
        button->addTarget(button, ui::TouchDown, [this](ui::Control&) { pressedAt = Clock::currentTime(); });
        button->addTarget(button, ui::TouchUpInside, [this, shown](ui::Control&) {
            heldFor.push_back(Clock::currentTime() - pressedAt);
            shown->setText("held " + std::to_string(heldFor.size()));
        });
        view()->addSubview(button);
        auto card = ui::View::create({40, 300, 200, 100});
        auto press = std::make_shared<ui::LongPressGestureRecognizer>();
        press->addTarget(card, [this, shown](ui::GestureRecognizer& recognizer) {
            if (recognizer.state() == ui::GestureRecognizer::State::Began) {
                shown->setText("long press " + std::to_string(++longPresses));
            }
        });
        card->addGestureRecognizer(press);
        view()->addSubview(card);
    }
    double pressedAt = 0;
    std::vector<double> heldFor;
    int longPresses = 0;
};

TEST_F(DeviceSessionTest, HoldKeepsTheFingerDownForItsSecondsAndALongPressReachesItsRecogniser) {
    markWelcomeSeen();
    launch();
    ASSERT_TRUE(waitForIdle());
    const auto screen = std::make_shared<HeldControls>();
    session_->delegate()->window()->addSubview(screen->view());

    EXPECT_EQ(runScript("hold 按住 2.5\nhold 100,122 0.25\nhold 100,350 1\n"), 0) << errors_.str();
    ASSERT_EQ(screen->heldFor.size(), 2u);
    EXPECT_NEAR(screen->heldFor[0], 2.5, 0.06);
    EXPECT_NEAR(screen->heldFor[1], 0.25, 0.06);
    EXPECT_EQ(screen->longPresses, 1);

    // Shorter than a long press's minimum, a hold on the card is no long press, and nothing answers it.
    EXPECT_EQ(runScript("hold 100,350 0.2\n"), 1);
    EXPECT_EQ(errors_.str().rfind("parlivo: hold 100,350: nothing there answers a hold", 0), 0u)
        << errors_.str();
    EXPECT_EQ(screen->longPresses, 1);
}

// A page longer than the window: its last line lies below the screen until the page moves up.
class LongPage : public BaseViewController {
  public:
    void viewDidLoad() override {
        BaseViewController::viewDidLoad();
        view()->setFrame({0, 0, 320, 568});
        auto page = ui::ScrollView::create({0, 0, 320, 568});
        page->setContentSize({320, 700});
        for (const auto& [text, top] : {std::pair{"Top", 20.0}, std::pair{"Below", 600.0}}) {
            auto line = ui::Label::create({15, top, 200, 44});
            line->setText(text);
            page->addSubview(line);
        }
        view()->addSubview(page);
    }
};

TEST_F(DeviceSessionTest, SwipeUpBringsWhatLiesBelowTheScreenAndSwipeDownTakesItBack) {
    markWelcomeSeen();
    launch();
    const auto page = std::make_shared<LongPage>();
    session_->delegate()->window()->addSubview(page->view());

    EXPECT_EQ(runScript("tap Below\n"), 1);
    EXPECT_TRUE(contains(errors_.str(), "Below")) << errors_.str();
    errors_.str("");

    EXPECT_EQ(runScript("swipe up\ntap Below\n"), 0) << errors_.str();
    EXPECT_TRUE(contains(out_.str(), "Label (15,500,200,44) \"Below\"")) << out_.str();
    EXPECT_FALSE(contains(out_.str(), "\"Top\"")) << out_.str();

    EXPECT_EQ(runScript("swipe down\n"), 0) << errors_.str();
    EXPECT_TRUE(contains(out_.str(), "Label (15,20,200,44) \"Top\"")) << out_.str();
    EXPECT_FALSE(contains(out_.str(), "\"Below\"")) << out_.str();
    EXPECT_EQ(errors_.str(), "");
}

// A screen that keeps its orientation, as the messaging-only sign-in does.
class UprightScreen : public BaseViewController {
  public:
    bool shouldAutorotate() const override { return false; }
};

TEST_F(DeviceSessionTest, RotateTurnsTheDeviceWhereTheScreenTurnsAndSaysWhereItDoesNot) {
    markWelcomeSeen();
    launch();
    const auto& application = ui::Application::sharedApplication();

    EXPECT_EQ(runScript("rotate left\n"), 0) << errors_.str();
    EXPECT_EQ(application.statusBarOrientation(), ui::InterfaceOrientationLandscapeLeft);
    EXPECT_TRUE(contains(out_.str(), "\"电子课本\"")) << out_.str();  // the screen after it
    EXPECT_EQ(runScript("rotate left\nrotate right\nrotate portrait\n"), 0) << errors_.str();
    EXPECT_EQ(application.statusBarOrientation(), ui::InterfaceOrientationPortrait);

    session_->delegate()->window()->rootViewController()->presentViewController_animated_completion(
        std::make_shared<UprightScreen>(), false);
    EXPECT_EQ(runScript("rotate right\nscreen\n"), 1);
    EXPECT_EQ(errors_.str(), "parlivo: rotate right: the screen on show does not turn\n");
    EXPECT_EQ(application.statusBarOrientation(), ui::InterfaceOrientationPortrait);
}

// The servers played by the sample server on the test's own fixture server: a named server.
TEST_F(DeviceSessionTest,
       AWrongPasswordIsRefusedAndASignInTheServerAcceptsCompletesWithTheMessagingAccountItCreated) {
    SampleServer::serve(server);
    markWelcomeSeen();
    launch();
    signInAsStudent("654321");
    EXPECT_EQ(ui::alertsSnapshot(), "AlertView \"用户名或密码错误\" \"\" [确定]\n");
    EXPECT_EQ(runScript("alert 确定\nback\n"), 0) << errors_.str();
    EXPECT_FALSE(ImClient::instance()->loginService()->isLogined());

    signInAsStudent(kSampleStudentPassword);
    EXPECT_EQ(runScript("tab 3\n"), 0);
    const std::string personal = out_.str();
    EXPECT_TRUE(contains(personal, "\"13800000000\"")) << personal;
    EXPECT_TRUE(contains(personal, "\"学生\"")) << personal;
    EXPECT_FALSE(contains(personal, "立即登录")) << personal;
    EXPECT_TRUE(ImClient::instance()->loginService()->isLogined());
    EXPECT_FALSE(contains(ui::snapshot(), "登录失败"));
}

// After a sign-out the account field keeps the last account: the next person empties it with
// clear (typing would only add to it) and mends a slip with delete.
TEST_F(DeviceSessionTest, ASecondAccountSignsInAfterASignOutByClearingAndMendingTheFields) {
    SampleServer::serve(server);
    markWelcomeSeen();
    launch();
    signInAsStudent(kSampleStudentPassword);
    ASSERT_EQ(runScript("tab 3\ntap 退出当前账号\nalert 确定\ntap 立即登录\n"), 0) << errors_.str();
    ASSERT_TRUE(contains(out_.str(), "TextField (75.05,240.4,195.9,34) \"13800000000\"")) << out_.str();

    EXPECT_EQ(runScript(std::string("tap 13800000000\nclear\ntype 13900000001\ndelete\ntype 0\ntap 密码\n"
                                    "type 1234567890\ndelete 4\ntap 登  录\n")),
              0)
        << errors_.str();
    ASSERT_TRUE(waitForIdle());
    const auto sent = server.lastRequest(apiPath("user/login.do"));
    ASSERT_TRUE(sent);
    EXPECT_EQ(sent->queryValue("loginName"), kSampleTeacherLoginName);
    EXPECT_EQ(sent->queryValue("password"), kSampleTeacherPassword);
    EXPECT_EQ(runScript("tab 3\n"), 0);
    EXPECT_TRUE(contains(out_.str(), std::string("\"") + kSampleTeacherLoginName + "\"")) << out_.str();
    EXPECT_TRUE(contains(out_.str(), "\"教师\"")) << out_.str();
    EXPECT_EQ(errors_.str(), "");
}

// delete takes one character as a person sees it, as a keyboard's delete key does, whatever
// code points make it.
TEST_F(DeviceSessionTest, DeleteTakesTheLastCharacterWhole) {
    struct Case {
        const char* what;
        const char* typed;
        const char* shown;  // after the delete
    };
    const Case cases[] = {
        {"a thumb with its skin tone", "1\U0001F44D\U0001F3FD", "1"},
        {"a flag", "2\U0001F1E8\U0001F1F3", "2"},
        {"a family joined by zero-width joiners", "3\U0001F468\u200D\U0001F469\u200D\U0001F467", "3"},
        {"a letter with its combining accent", "4e\u0301", "4"},
        {"a digit", "56", "5"},
    };
    markWelcomeSeen();
    launch();
    ASSERT_EQ(runScript("tab 3\ntap 立即登录\ntap 请输入账号\n"), 0) << errors_.str();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_EQ(runScript("clear\ntype " + std::string(c.typed) + "\ndelete\n"), 0) << errors_.str();
        const std::string out = out_.str();
        const std::string afterDelete = out.substr(out.rfind("> delete\n"));
        EXPECT_TRUE(contains(afterDelete, "\"" + std::string(c.shown) + "\" [editing]")) << afterDelete;
    }
}

TEST_F(DeviceSessionTest, BackNeedsABarWithSomewhereToGo) {
    launch();  // the welcome pictures: no bar at all
    EXPECT_EQ(runScript("back\n"), 1);
    EXPECT_EQ(errors_.str(), "parlivo: back: no navigation bar is shown\n");

    errors_.str("");
    // The root of a stack of its own, laid over the window.
    const auto stack = ui::NavigationController::withRootViewController<BaseNavigationController>(
        std::make_shared<BaseViewController>());
    session_->delegate()->window()->addSubview(stack->view());
    EXPECT_EQ(runScript("back\n"), 1);
    EXPECT_EQ(errors_.str(),
              "parlivo: back: the navigation bar has neither a back button nor a left button\n");
}

TEST_F(DeviceSessionTest, BackClosesTheLoginOverlayThroughItsLeftButton) {
    launch();
    session_->delegate()->showNewLoginScreen();
    EXPECT_EQ(runScript("back\n"), 0);
    EXPECT_FALSE(session_->delegate()->naviLogin()->view()->superview());
}

// A step that hands work to the main loop, which queues another step: closing waits for both,
// so nothing runs on the download queue while the process exits.
TEST_F(DeviceSessionTest, ClosingTerminatesTheApplicationAndLetsDownloadStepsFinish) {
    launch();
    const auto manager = V3_BooksOfDownloadManager::shareManagerOfDownloadBook();
    std::atomic<bool> secondStepRan{false};
    manager->runStep([manager, &secondStepRan] {
        DispatchQueue::main()->async(
            [manager, &secondStepRan] { manager->runStep([&secondStepRan] { secondStepRan = true; }); });
    });

    EXPECT_TRUE(session_->terminate());
    EXPECT_TRUE(ui::Application::sharedApplication().isTerminated());
    EXPECT_TRUE(secondStepRan);
    EXPECT_EQ(manager->pendingSteps(), 0);
}

// The application's clients live on in their single instances: closing stops their threads.
TEST_F(DeviceSessionTest, ClosingStopsTheTransferThreads) {
    launch();
    bool answered = false;
    NetworkService::sharedNetworkService()->serviceManager()->get(
        "http://127.0.0.1:9/", Value::object(), [&](const auto&, const auto&) { answered = true; },
        [&](const auto&, const auto&) { answered = true; });
    ASSERT_TRUE(waitForIdle());
    ASSERT_TRUE(answered);
    EXPECT_GT(transferThreads(), 0);

    EXPECT_TRUE(session_->terminate());
    EXPECT_EQ(transferThreads(), 0);
}

// The application's and the messaging databases run with a write-ahead log: closing folds each
// back into its file, which then holds every row by itself.
TEST_F(DeviceSessionTest, ClosingFoldsTheDatabaseLogsBackIntoTheFiles) {
    SampleServer::serve(server);
    markWelcomeSeen();
    launch();
    // Signed in, the student's messaging stores hold the account and its messages.
    signInAsStudent(kSampleStudentPassword);
    ASSERT_TRUE(ImClient::instance()->loginService()->isLogined());
    ModelLearningRecord record;
    record.setUserId(7);
    ASSERT_TRUE(record.insert());
    const std::string library = Sandbox::current().libraryPath();
    const std::string applicationDatabase = Sandbox::current().cachesPath() + "/Parlivo.db";
    const std::vector<std::string> databases = {applicationDatabase, library + "/ImClient/device.sqlite",
                                                library + "/ImService/service.sqlite"};
    for (const auto& path : databases) {
        ASSERT_TRUE(std::filesystem::exists(path + "-wal")) << path;
    }

    EXPECT_TRUE(session_->terminate());
    for (const auto& path : databases) {
        EXPECT_FALSE(std::filesystem::exists(path + "-wal")) << path;
    }
    SqliteDatabase db(applicationDatabase);
    ASSERT_TRUE(db.open());
    auto rows = db.executeQuery("SELECT count(*) AS n FROM ModelLearningRecord WHERE userId = 7");
    ASSERT_TRUE(rows.next());
    EXPECT_EQ(rows.intForColumn("n"), 1);
}

}  // namespace
}  // namespace parlivo::testing
