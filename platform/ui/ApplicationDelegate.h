#pragma once

#include <memory>
#include <string>

#include "platform/core/ValueFwd.h"

namespace parlivo::ui {

class Window;

// The application's side of its life: launching, moving between the foreground and the
// background, ending, and URLs handed to it by other applications. Held strongly by the
// application (there is one: Application::sharedApplication()); every method is optional.
class ApplicationDelegate {
  public:
    virtual ~ApplicationDelegate() = default;

    // The application's main window, or null.
    virtual std::shared_ptr<Window> window() const { return nullptr; }

    virtual bool application_didFinishLaunchingWithOptions(const Value& options) {
        (void)options;
        return true;
    }
    virtual void applicationWillResignActive() {}
    virtual void applicationDidEnterBackground() {}
    virtual void applicationWillEnterForeground() {}
    virtual void applicationDidBecomeActive() {}
    virtual void applicationWillTerminate() {}
    // A URL another application opened this one with; true when it was handled.
    virtual bool application_openURL(const std::string& url) {
        (void)url;
        return false;
    }
};

}  // namespace parlivo::ui
