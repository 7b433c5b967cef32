#pragma once

#include <memory>
#include <string>

#include "platform/ui/View.h"

namespace parlivo::HudTessal {

// How long the tips of screens and views stay before they hide.
inline constexpr double kTipShowTime = 2.0;

// Tips in a HUD. The error tip shows the image "失败", the success tip the image "成功", the
// loading tip a spinner; each with its text. A tip with a showTime of 0 stays until it is
// hidden; otherwise it hides, animated, showTime seconds later. "The window" is the
// application delegate's window (nothing happens without a delegate or a window); a null view
// does nothing either.
void showErrorHUDAddedToView_errorStr_animated_showTime(const std::shared_ptr<ui::View>& view,
                                                        const std::string& errorStr, bool animated,
                                                        double showTime);
void showErrorHUDAddedToWindowWithErrorStr_animated_showTime(const std::string& errorStr, bool animated,
                                                             double showTime);
void showSuccsessHUDAddedToView_successStr_animated_showTime(const std::shared_ptr<ui::View>& view,
                                                             const std::string& successStr, bool animated,
                                                             double showTime);
void showSuccsessHUDAddedToWindowWithSuccessStr_animated_showTime(const std::string& successStr,
                                                                  bool animated, double showTime);
// Stays until the tips of its view are hidden.
void showLoadingHUDAddedToView_tipStr_animated(const std::shared_ptr<ui::View>& view,
                                               const std::string& tipStr, bool animated);
void showLoadingHUDAddedToWindowWithTipStr_animated(const std::string& tipStr, bool animated);
// Hide every HUD of the view (of the window), animated.
void showTipsHiddenFromView(const std::shared_ptr<ui::View>& view);
void showTipsHiddenFromWindowWithTipStr();

// A success tip on the window that touches pass through, gone 2 seconds after it shows. When
// HUDs are on the window already, it waits 1 second (a delayed run on the main queue that
// nothing cancels), hides them and then shows; otherwise it shows at once.
void showHud(const std::string& text);

}  // namespace parlivo::HudTessal
