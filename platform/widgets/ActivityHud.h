#pragma once

#include <string>

namespace parlivo {

// The one activity HUD of the application, over the key window. Touches pass through it, so
// the screen under it stays usable. The show calls do nothing while there is no key window.
// Each show call replaces what the HUD shows (a call without a status clears the text); a HUD
// left on a window that is no longer key moves to the key one. Main thread only.
class ActivityHud {
  public:
    static void show();
    static void showWithStatus(const std::string& status);
    // The fraction 0 … 1 done.
    static void showProgress(float fraction);
    static void showProgress_status(float fraction, const std::string& status);
    static void dismiss();
    static bool isVisible();
};

}  // namespace parlivo
