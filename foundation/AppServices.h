#pragma once

#include <functional>
#include <memory>

namespace parlivo {

namespace ui {
class ViewController;
}

// What the folders below the application ask of it: the application fills these hooks once,
// at start-up, so that nothing below app/ names the application delegate or its tab bar.
// An unfilled hook does nothing, as the calls did when there was no application delegate.
class AppServices {
  public:
    struct Hooks {
        // The dictionary package's unzip progress (0–100), reported from the unzip queue.
        std::function<void(int)> setDictUnzipPercentage;
        // Lays a new login screen over the application window.
        std::function<void()> showNewLoginScreen;
        // Forgets the messaging sign-in of the application's session.
        std::function<void()> clearMessagingLogin;
        // Pops every tab of the main tab bar back to its root.
        std::function<void()> tabbarClearHistory;
        // Uploads the unsent local learning records (with today's or not), then calls back
        // whether they went.
        std::function<void(bool, std::function<void(bool)>)> uploadLearningRecordWithisToday_withBack;
        // A new screen of the signed-in user's own information, for the messaging settings.
        std::function<std::shared_ptr<ui::ViewController>()> makeUserInfoSettingController;
    };

    // Called by the application before anything reports; the hooks are read from other
    // threads afterwards, so they are never changed again while those run.
    static void install(Hooks hooks);

    static void setDictUnzipPercentage(int percentage);
    static void showNewLoginScreen();
    static void clearMessagingLogin();
    static void tabbarClearHistory();
    static void uploadLearningRecordWithisToday_withBack(bool isToday, std::function<void(bool)> back);
    // Null while no application installed the hook.
    static std::shared_ptr<ui::ViewController> makeUserInfoSettingController();
};

}  // namespace parlivo
