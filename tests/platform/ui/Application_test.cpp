/*
 * Drives the shared Application, together with windows and the main screen, and checks what a
 * caller can observe of them. The recording delegate and the fixture's notification observers
 * append to one shared log, so comparing that log proves both which calls came and how they
 * interleave. Application and Screen are singletons, and the cases read start values from them (no
 * delegate, no key window, a visible status bar, a phone screen), so a case needs a state that no
 * earlier case has changed.
 */
#include "platform/ui/Application.h"

#include <gtest/gtest.h>

#include "platform/core/NotificationCenter.h"
#include "platform/ui/Screen.h"
#include "platform/ui/ViewController.h"
#include "platform/ui/Window.h"
#include "tests/support/SandboxTest.h"

namespace parlivo::ui {
namespace {

using Log = std::vector<std::string>;

class RecordingAppDelegate : public ApplicationDelegate {
  public:
    explicit RecordingAppDelegate(std::shared_ptr<Log> log) : log_(std::move(log)) {}
    bool application_didFinishLaunchingWithOptions(const Value& options) override {
        // is_object() is asked first so that value() runs only on an object; other options are
        // logged as "-", and an object without "source" adds an empty string.
        record("didFinishLaunching " + (options.is_object() ? options.value("source", std::string()) : "-"));
        return true;
    }
    void applicationWillResignActive() override { record("willResignActive"); }
    void applicationDidEnterBackground() override { record("didEnterBackground"); }
    void applicationWillEnterForeground() override { record("willEnterForeground"); }
    void applicationDidBecomeActive() override { record("didBecomeActive"); }
    void applicationWillTerminate() override { record("willTerminate"); }
    bool application_openURL(const std::string& url) override {
        record("openURL " + url);
        return url.rfind("wx", 0) == 0;
    }

  private:
    // With the state the application is in while the delegate hears it.
    void record(const std::string& call) {
        // Indexed by the numeric value of Application::State, so the order must follow the
        // enumerators. A state added there needs a name here, or the lookup reads past the array.
        static const char* const names[] = {"Active", "Inactive", "Background"};
        log_->push_back(call + " (" +
                        names[static_cast<int>(Application::sharedApplication().applicationState())] + ")");
    }
    std::shared_ptr<Log> log_;
};

class ApplicationTest : public parlivo::testing::SandboxTest {
  protected:
    void SetUp() override {
        SandboxTest::SetUp();
        for (const char* name :
             {kApplicationDidFinishLaunchingNotification, kApplicationWillResignActiveNotification,
              kApplicationDidEnterBackgroundNotification, kApplicationWillEnterForegroundNotification,
              kApplicationDidBecomeActiveNotification, kApplicationWillTerminateNotification}) {
            // The lambda reads log through this when a notification is posted, so the fixture has
            // to outlive any post that still reaches it.
            NotificationCenter::defaultCenter().addObserver(
                observer, name, nullptr, [this](const Notification& note) { log->push_back(note.name); });
        }
    }
    Application& app() { return Application::sharedApplication(); }

    // Tests empty this with clear() and do not assign a new one: the delegate holds the same
    // vector, and after a replacement its calls and the notifications would go to different logs.
    std::shared_ptr<Log> log = std::make_shared<Log>();
    // Serves as the observer's identity in the registrations; the tests never read its value.
    std::shared_ptr<int> observer = std::make_shared<int>(0);
};

TEST_F(ApplicationTest, TheLifeCycleCallsTheDelegateThenPostsInThePlatformsOrder) {
    const auto delegate = std::make_shared<RecordingAppDelegate>(log);
    // The delegate hears didFinishLaunching while the state is still Inactive; only after that
    // notification does the state turn Active, so four entries are expected from one launch.
    app().launch(delegate, Value{{"source", "test"}});
    EXPECT_EQ(*log, (Log{"didFinishLaunching test (Inactive)", "UIApplicationDidFinishLaunchingNotification",
                         "didBecomeActive (Active)", "UIApplicationDidBecomeActiveNotification"}));
    EXPECT_EQ(app().delegate(), delegate);

    log->clear();
    // Calls that would not change the state must stay silent: this one, made while active, and the
    // second enterBackground() leave no entries. The way out and the way back both pass through
    // Inactive, which gives eight entries in all.
    app().enterForeground();  // already there
    app().enterBackground();
    app().enterBackground();
    EXPECT_EQ(app().applicationState(), Application::State::Background);
    app().enterForeground();
    EXPECT_EQ(*log, (Log{"willResignActive (Inactive)", "UIApplicationWillResignActiveNotification",
                         "didEnterBackground (Background)", "UIApplicationDidEnterBackgroundNotification",
                         "willEnterForeground (Inactive)", "UIApplicationWillEnterForegroundNotification",
                         "didBecomeActive (Active)", "UIApplicationDidBecomeActiveNotification"}));

    log->clear();
    // Terminating an active application resigns it first and never passes through Background. Once
    // terminated, a second terminate() and an enterBackground() add nothing to the log.
    app().terminate();
    app().terminate();
    app().enterBackground();
    EXPECT_EQ(*log, (Log{"willResignActive (Inactive)", "UIApplicationWillResignActiveNotification",
                         "willTerminate (Inactive)", "UIApplicationWillTerminateNotification"}));
    EXPECT_TRUE(app().isTerminated());
}

TEST_F(ApplicationTest, URLsAndBackgroundTasksAreRecorded) {
    EXPECT_FALSE(app().handleOpenURL("wx123://pay"));  // no delegate yet
    app().launch(std::make_shared<RecordingAppDelegate>(log));
    EXPECT_TRUE(app().handleOpenURL("wx123://pay"));
    EXPECT_FALSE(app().handleOpenURL("other://x"));

    EXPECT_TRUE(app().openURL("https://example.com/a"));
    // The scheme is matched without regard to case, and asking canOpenURL() leaves no entry in
    // openedURLs().
    EXPECT_TRUE(app().canOpenURL("TEL:10086"));
    EXPECT_FALSE(app().openURL("itms-apps://itunes/app"));
    app().addOpenableScheme("itms-apps");
    EXPECT_TRUE(app().canOpenURL("itms-apps://itunes/app"));
    EXPECT_FALSE(app().canOpenURL("no scheme"));
    // The second entry comes from the openURL() call that returned false: an address is recorded
    // even when its scheme is refused.
    EXPECT_EQ(app().openedURLs(),
              (std::vector<std::string>{"https://example.com/a", "itms-apps://itunes/app"}));

    app().setApplicationIconBadgeNumber(6);
    EXPECT_EQ(app().applicationIconBadgeNumber(), 6);

    int expired = 0;
    // Declared before the call because the handler captures it by reference and runs later, when
    // the identifier has been assigned.
    Application::TaskIdentifier first = 0;
    first = app().beginBackgroundTaskWithExpirationHandler([&] {
        ++expired;
        app().endBackgroundTask(first);
    });
    const auto second = app().beginBackgroundTaskWithExpirationHandler({});
    EXPECT_NE(first, Application::kBackgroundTaskInvalid);
    EXPECT_NE(first, second);
    EXPECT_EQ(app().backgroundTasks(), (std::vector<Application::TaskIdentifier>{first, second}));
    // The first handler ends its own task while the expiry is under way, so the list of tasks
    // changes during that call. The second task has an empty handler, which must be tolerated, and
    // it stays listed until it is ended explicitly.
    app().expireBackgroundTasks();
    EXPECT_EQ(expired, 1);
    EXPECT_EQ(app().backgroundTasks(), (std::vector<Application::TaskIdentifier>{second}));
    app().endBackgroundTask(second);
    EXPECT_TRUE(app().backgroundTasks().empty());
}

TEST_F(ApplicationTest, WindowsRegisterWhenShownAndOneIsKey) {
    EXPECT_EQ(app().keyWindow(), nullptr);
    const auto main = Window::create();
    const auto overlay = Window::create();
    EXPECT_EQ(main->frame(), Screen::mainScreen().bounds());
    EXPECT_TRUE(main->isWindow());

    main->makeKeyAndVisible();
    overlay->makeKeyAndVisible();
    // Windows are listed in the order they were shown. The last one made key holds that role until
    // another takes it, and hiding a window takes it off the list.
    EXPECT_EQ(app().windows(), (std::vector<std::shared_ptr<Window>>{main, overlay}));
    EXPECT_TRUE(overlay->isKeyWindow());
    main->makeKeyWindow();
    EXPECT_TRUE(main->isKeyWindow());
    EXPECT_FALSE(overlay->isKeyWindow());
    overlay->setHidden(true);
    EXPECT_EQ(app().windows(), (std::vector<std::shared_ptr<Window>>{main}));

    // A view of the window belongs to no screen unless a screen's view holds it.
    const auto screen = std::make_shared<ViewController>();
    main->setRootViewController(screen);
    const auto inside = View::create({0, 0, 10, 10});
    screen->view()->addSubview(inside);
    EXPECT_EQ(owningViewController(*inside), screen);
    // The window itself has no owner, although it holds the root view controller whose view
    // contains the inner view.
    EXPECT_EQ(owningViewController(*main), nullptr);
}

TEST_F(ApplicationTest, AHiddenStatusBarHasNoFrame) {
    auto& application = Application::sharedApplication();
    EXPECT_FALSE(application.isStatusBarHidden());
    EXPECT_EQ(application.statusBarFrame(), (Rect{0, 0, 320, 20}));
    // The second argument is only read back through lastStatusBarAnimation(); the frame is empty
    // at once, with no wait for an animation.
    application.setStatusBarHidden_withAnimation(true, 1);
    EXPECT_TRUE(application.isStatusBarHidden());
    EXPECT_EQ(application.statusBarFrame(), Rect{});
    EXPECT_EQ(application.lastStatusBarAnimation(), 1);
    application.setStatusBarHidden_withAnimation(false, 0);
    EXPECT_EQ(application.statusBarFrame(), (Rect{0, 0, 320, 20}));
}

TEST_F(ApplicationTest, TheScreenIsAPhoneUnlessSetToATabletOrASmallPhone) {
    auto& screen = Screen::mainScreen();
    EXPECT_EQ(screen.profile(), DeviceProfile::Phone);
    EXPECT_EQ(screen.bounds(), (Rect{0, 0, 320, 568}));
    // The mode size is the bounds doubled on both sides: 320 × 568 becomes 640 × 1136. The other
    // two profiles keep the same factor.
    EXPECT_EQ(screen.currentModeSize(), (Size{640, 1136}));
    screen.setProfile(DeviceProfile::Tablet);
    EXPECT_EQ(screen.bounds(), (Rect{0, 0, 768, 1024}));
    EXPECT_EQ(screen.currentModeSize(), (Size{1536, 2048}));
    // Windows and controllers' views take their size from the screen, so they are created after
    // setProfile() to show the new bounds.
    EXPECT_EQ(Window::create()->frame(), (Rect{0, 0, 768, 1024}));
    EXPECT_EQ(std::make_shared<ViewController>()->view()->frame(), (Rect{0, 0, 768, 1024}));
    EXPECT_EQ(std::make_shared<ViewController>()->supportedInterfaceOrientations(),
              unsigned{InterfaceOrientationMaskAll});
    screen.setProfile(DeviceProfile::SmallPhone);
    EXPECT_EQ(screen.bounds(), (Rect{0, 0, 320, 480}));
    EXPECT_EQ(screen.currentModeSize(), (Size{640, 960}));
    EXPECT_EQ(std::make_shared<ViewController>()->supportedInterfaceOrientations(),
              unsigned{InterfaceOrientationMaskAllButUpsideDown});
}

TEST_F(ApplicationTest, TheIdleTimerRunsUntilDisabled) {
    auto& application = Application::sharedApplication();
    // The flag tells whether the timer is disabled, so false at the start means that it runs.
    EXPECT_FALSE(application.isIdleTimerDisabled());
    application.setIdleTimerDisabled(true);
    EXPECT_TRUE(application.isIdleTimerDisabled());
    application.setIdleTimerDisabled(false);
    EXPECT_FALSE(application.isIdleTimerDisabled());
}

}  // namespace
}  // namespace parlivo::ui
