#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "platform/core/Value.h"
#include "platform/ui/ApplicationDelegate.h"
#include "platform/ui/Geometry.h"

namespace parlivo::ui {

class Window;

// The notifications of the application's life, posted on the default centre (sender: the
// application).
inline constexpr const char* kApplicationDidFinishLaunchingNotification =
    "UIApplicationDidFinishLaunchingNotification";
inline constexpr const char* kApplicationWillResignActiveNotification =
    "UIApplicationWillResignActiveNotification";
inline constexpr const char* kApplicationDidEnterBackgroundNotification =
    "UIApplicationDidEnterBackgroundNotification";
inline constexpr const char* kApplicationWillEnterForegroundNotification =
    "UIApplicationWillEnterForegroundNotification";
inline constexpr const char* kApplicationDidBecomeActiveNotification =
    "UIApplicationDidBecomeActiveNotification";
inline constexpr const char* kApplicationWillTerminateNotification = "UIApplicationWillTerminateNotification";

// The running application: its delegate, its life-cycle state, its windows, the icon badge,
// URLs it opens and background tasks. Main thread only. Each life-cycle step calls the
// delegate, then posts its notification, in the platform's order:
//   launch: did finish launching, then did become active (state Inactive, then Active);
//   enterBackground: will resign active (Inactive), did enter background (Background);
//   enterForeground: will enter foreground (Inactive), did become active (Active);
//   terminate: will resign active when active, then will terminate.
class Application {
  public:
    enum class State { Active, Inactive, Background };

    static Application& sharedApplication();

    const std::shared_ptr<ApplicationDelegate>& delegate() const { return delegate_; }
    void setDelegate(std::shared_ptr<ApplicationDelegate> delegate) { delegate_ = std::move(delegate); }
    State applicationState() const { return state_; }

    // The launch sequence with `delegate` (which becomes the delegate). Only the first launch
    // of the process runs; later calls do nothing.
    void launch(std::shared_ptr<ApplicationDelegate> delegate, const Value& options = {});
    // Each does nothing unless the application is in the state it leaves (Active for
    // enterBackground, Background for enterForeground).
    void enterBackground();
    void enterForeground();
    void terminate();
    bool isTerminated() const { return terminated_; }

    // A URL handed over by another application: the delegate's answer (false without one).
    bool handleOpenURL(const std::string& url);

    std::int64_t applicationIconBadgeNumber() const { return iconBadgeNumber_; }
    void setApplicationIconBadgeNumber(std::int64_t number) { iconBadgeNumber_ = number; }

    // Opening another application: the URLs are recorded. The schemes "http", "https",
    // "tel", "sms", "mailto" and those made openable can be opened.
    bool canOpenURL(const std::string& url) const;
    bool openURL(const std::string& url);
    const std::vector<std::string>& openedURLs() const { return openedURLs_; }
    void addOpenableScheme(const std::string& scheme) { openableSchemes_.insert(scheme); }

    // Push registration: the notification types the user allowed, and whether the
    // application asked for remote notifications (no push service runs here; the device
    // token reaches the delegate from whoever plays the push service).
    enum NotificationType : int {
        kNotificationTypeBadge = 1,
        kNotificationTypeSound = 2,
        kNotificationTypeAlert = 4
    };
    void registerUserNotificationSettings(int types) { notificationTypes_ = types; }
    int notificationTypes() const { return notificationTypes_; }
    void registerForRemoteNotifications() { registeredForRemoteNotifications_ = true; }
    bool isRegisteredForRemoteNotifications() const { return registeredForRemoteNotifications_; }
    // The types the user allowed the application in the system's settings, whatever it asked
    // for: none until the user (the device, a test) allows some.
    int allowedNotificationTypes() const { return allowedNotificationTypes_; }
    void setAllowedNotificationTypes(int types) { allowedNotificationTypes_ = types; }

    // Work that asks for time in the background: an identifier (never 0, which means none)
    // until endBackgroundTask. expireBackgroundTasks runs the expiration handlers of the
    // tasks still running, as the system does when the time is up.
    using TaskIdentifier = std::uint64_t;
    static constexpr TaskIdentifier kBackgroundTaskInvalid = 0;
    TaskIdentifier beginBackgroundTaskWithExpirationHandler(std::function<void()> handler);
    void endBackgroundTask(TaskIdentifier identifier);
    std::vector<TaskIdentifier> backgroundTasks() const;
    void expireBackgroundTasks();

    // The status bar's orientation: 1 portrait, 2 upside down, 3 and 4 the two landscapes.
    int statusBarOrientation() const { return statusBarOrientation_; }
    void setStatusBarOrientation(int orientation) { statusBarOrientation_ = orientation; }
    // The status bar across the top of the screen, 20 points high, in screen coordinates;
    // empty while it is hidden.
    Rect statusBarFrame() const;
    // Shown until hidden; the animation (0 none, 1 fade, 2 slide) is recorded, the change is
    // at once.
    bool isStatusBarHidden() const { return statusBarHidden_; }
    void setStatusBarHidden_withAnimation(bool hidden, int animation);
    int lastStatusBarAnimation() const { return statusBarAnimation_; }
    // Dark content on a light background by default; light content over dark screens.
    enum class StatusBarStyle { Default, LightContent };
    StatusBarStyle statusBarStyle() const { return statusBarStyle_; }
    void setStatusBarStyle(StatusBarStyle style) { statusBarStyle_ = style; }

    // The device dims and locks after a while without touches, unless this is set.
    bool isIdleTimerDisabled() const { return idleTimerDisabled_; }
    void setIdleTimerDisabled(bool disabled) { idleTimerDisabled_ = disabled; }

    std::shared_ptr<Window> keyWindow() const { return keyWindow_.lock(); }
    // The visible windows, back to front.
    std::vector<std::shared_ptr<Window>> windows() const;
    // Called by a window made key: it is registered (on top when new) and becomes the key one.
    void windowBecameKey(const std::shared_ptr<Window>& window);

  private:
    Application() = default;
    void changeState(State state, void (ApplicationDelegate::*call)(), const char* notification);

    std::shared_ptr<ApplicationDelegate> delegate_;
    State state_ = State::Inactive;
    bool launched_ = false;
    bool terminated_ = false;
    std::int64_t iconBadgeNumber_ = 0;
    int notificationTypes_ = 0;
    bool registeredForRemoteNotifications_ = false;
    int allowedNotificationTypes_ = 0;
    std::vector<std::string> openedURLs_;
    std::set<std::string> openableSchemes_;
    struct BackgroundTask {
        TaskIdentifier identifier;
        std::function<void()> expirationHandler;
    };
    std::vector<BackgroundTask> backgroundTasks_;
    TaskIdentifier nextTaskIdentifier_ = 1;
    std::vector<std::shared_ptr<Window>> windows_;
    std::weak_ptr<Window> keyWindow_;
    int statusBarOrientation_ = 1;
    bool statusBarHidden_ = false;
    int statusBarAnimation_ = 0;
    StatusBarStyle statusBarStyle_ = StatusBarStyle::Default;
    bool idleTimerDisabled_ = false;
};

}  // namespace parlivo::ui
