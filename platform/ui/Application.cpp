/*
 * Drives the application's life cycle and keeps its URLs, background tasks and windows. Apart from
 * the finish-launching step, every transition goes through changeState, which sets the state,
 * calls the delegate and then posts the notification. The launched_ and terminated_ flags are
 * never reset, so launching and terminating each happen once. Windows enter the list by becoming
 * key and are held strongly there, while the key window itself is only a weak reference.
 */
#include "platform/ui/Application.h"

#include <algorithm>
#include <cctype>

#include "platform/core/NotificationCenter.h"
#include "platform/core/SingleInstance.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Window.h"

namespace parlivo::ui {

namespace {

std::string schemeOf(const std::string& url) {
    const auto colon = url.find(':');
    // Without a colon the scheme is empty, as it is for ":x", and canOpenURL rejects an empty
    // scheme.
    if (colon == std::string::npos) {
        return {};
    }
    std::string scheme = url.substr(0, colon);
    std::transform(scheme.begin(), scheme.end(), scheme.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return scheme;
}

}  // namespace

Rect Application::statusBarFrame() const {
    constexpr double kStatusBarHeight = 20;
    if (statusBarHidden_) {
        return {};
    }
    return {0, 0, Screen::mainScreen().bounds().size.width, kStatusBarHeight};
}

void Application::setStatusBarHidden_withAnimation(bool hidden, int animation) {
    statusBarHidden_ = hidden;
    statusBarAnimation_ = animation;
}

Application& Application::sharedApplication() {
    // The constructor is private, so std::make_shared could not call it; a lambda inside a member
    // function can.
    return *SingleInstance<Application>::get([] { return std::shared_ptr<Application>(new Application()); });
}

// ---- Life cycle -------------------------------------------------------------------------

void Application::changeState(State state, void (ApplicationDelegate::*call)(), const char* notification) {
    // Set before the calls below, so the delegate and the observers already read the new state.
    state_ = state;
    // The local copy keeps the delegate alive if it replaces itself through setDelegate during the
    // call.
    if (const auto delegate = delegate_) {
        ((*delegate).*call)();
    }
    NotificationCenter::defaultCenter().post(notification, {}, {}, this);
}

void Application::launch(std::shared_ptr<ApplicationDelegate> delegate, const Value& options) {
    if (launched_) {
        return;
    }
    // Set before the delegate runs, so a nested launch returns at once.
    launched_ = true;
    delegate_ = std::move(delegate);
    state_ = State::Inactive;
    if (const auto keep = delegate_) {
        // The delegate's answer is ignored: launching goes on to Active even when it returns
        // false.
        keep->application_didFinishLaunchingWithOptions(options);
    }
    NotificationCenter::defaultCenter().post(kApplicationDidFinishLaunchingNotification, {}, {}, this);
    changeState(State::Active, &ApplicationDelegate::applicationDidBecomeActive,
                kApplicationDidBecomeActiveNotification);
}

void Application::enterBackground() {
    if (state_ != State::Active || terminated_) {
        return;
    }
    // The will-resign call runs in Inactive; Background is not visible until the second step.
    changeState(State::Inactive, &ApplicationDelegate::applicationWillResignActive,
                kApplicationWillResignActiveNotification);
    changeState(State::Background, &ApplicationDelegate::applicationDidEnterBackground,
                kApplicationDidEnterBackgroundNotification);
}

void Application::enterForeground() {
    // terminate called in the background leaves the state at Background, so the terminated_ check
    // is what stops a later return to the foreground.
    if (state_ != State::Background || terminated_) {
        return;
    }
    changeState(State::Inactive, &ApplicationDelegate::applicationWillEnterForeground,
                kApplicationWillEnterForegroundNotification);
    changeState(State::Active, &ApplicationDelegate::applicationDidBecomeActive,
                kApplicationDidBecomeActiveNotification);
}

void Application::terminate() {
    if (terminated_) {
        return;
    }
    if (state_ == State::Active) {
        changeState(State::Inactive, &ApplicationDelegate::applicationWillResignActive,
                    kApplicationWillResignActiveNotification);
    }
    // Set before the last call, so the delegate sees isTerminated() as true and a nested terminate
    // does nothing.
    terminated_ = true;
    // Passing state_ leaves the state as it is, Inactive or Background; only the call and the
    // notification are wanted.
    changeState(state_, &ApplicationDelegate::applicationWillTerminate,
                kApplicationWillTerminateNotification);
}

bool Application::handleOpenURL(const std::string& url) {
    const auto delegate = delegate_;
    return delegate && delegate->application_openURL(url);
}

// ---- Other applications -----------------------------------------------------------------

bool Application::canOpenURL(const std::string& url) const {
    static const std::set<std::string> standard{"http", "https", "tel", "sms", "mailto"};
    const std::string scheme = schemeOf(url);
    return !scheme.empty() && (standard.count(scheme) != 0 || openableSchemes_.count(scheme) != 0);
}

bool Application::openURL(const std::string& url) {
    // Recorded whether or not it can be opened; the result only tells if the scheme is accepted.
    openedURLs_.push_back(url);
    return canOpenURL(url);
}

// ---- Background tasks -------------------------------------------------------------------

Application::TaskIdentifier Application::beginBackgroundTaskWithExpirationHandler(
    std::function<void()> handler) {
    // Identifiers count up from 1 and are not reused when a task ends, so ending one twice cannot
    // remove a newer task.
    const TaskIdentifier identifier = nextTaskIdentifier_++;
    backgroundTasks_.push_back({identifier, std::move(handler)});
    return identifier;
}

void Application::endBackgroundTask(TaskIdentifier identifier) {
    std::erase_if(backgroundTasks_,
                  [&](const BackgroundTask& task) { return task.identifier == identifier; });
}

std::vector<Application::TaskIdentifier> Application::backgroundTasks() const {
    std::vector<TaskIdentifier> identifiers;
    for (const auto& task : backgroundTasks_) {
        identifiers.push_back(task.identifier);
    }
    return identifiers;
}

void Application::expireBackgroundTasks() {
    // Handlers usually end their own task; work on a copy.
    const auto tasks = backgroundTasks_;
    // Running a handler does not end its task: unless endBackgroundTask is called, the task stays
    // listed and its handler runs again next time. Because of the copy, a task ended by an earlier
    // handler in this loop still has its own handler run.
    for (const auto& task : tasks) {
        if (task.expirationHandler) {
            task.expirationHandler();
        }
    }
}

// ---- Windows ----------------------------------------------------------------------------

std::vector<std::shared_ptr<Window>> Application::windows() const {
    std::vector<std::shared_ptr<Window>> visible;
    // Hidden windows stay registered and come back at their old place once shown.
    std::copy_if(windows_.begin(), windows_.end(), std::back_inserter(visible),
                 [](const auto& window) { return !window->isHidden(); });
    return visible;
}

void Application::windowBecameKey(const std::shared_ptr<Window>& window) {
    if (!window) {
        return;
    }
    // A window already registered keeps its place in the order when it becomes key again.
    if (std::find(windows_.begin(), windows_.end(), window) == windows_.end()) {
        windows_.push_back(window);
    }
    keyWindow_ = window;
}

}  // namespace parlivo::ui
