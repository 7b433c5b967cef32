#pragma once

#include <functional>
#include <memory>

#include "platform/ui/View.h"

namespace parlivo::UIViewKOVAPresent {

using Completion = std::function<void()>;

// Shows `view` over the receiver's window: animated, it grows in 0.25 s from a point at the
// receiver to its own size at the window's centre, its subviews hidden while it grows (those
// hidden before stay hidden); not animated, it is centred at once. The receiver and the view
// keep each other until dismissed. Nothing happens when the receiver is in no window.
void presentView_animated_complete(const std::shared_ptr<ui::View>& receiver,
                                   const std::shared_ptr<ui::View>& view, bool animated, Completion complete);
// The view presented from the receiver, or null.
std::shared_ptr<ui::View> presentedView(const std::shared_ptr<ui::View>& receiver);
// Animated, the presented view shrinks back to the receiver in 0.25 s and is then removed;
// not animated, it is removed at once.
void dismissPresentedView_complete(const std::shared_ptr<ui::View>& receiver, bool animated,
                                   Completion complete);
// Sent to a presented view: its presenting view dismisses it.
void hideSelf_complete(const std::shared_ptr<ui::View>& presented, bool animated, Completion complete);
// A background press: dismisses the presented view, animated.
void onPressBkg(const std::shared_ptr<ui::View>& receiver, const std::shared_ptr<ui::View>& sender);
// Records on the receiver which subviews of `view` are hidden now, then hides them all.
void hideAllSubView(const std::shared_ptr<ui::View>& receiver, const ui::View& view);
// Every subview of `view` is hidden again if it was recorded, and shown otherwise.
void showAllSubView(const std::shared_ptr<ui::View>& receiver, const ui::View& view);
// Drops the receiver's links: presented view, presenting view and recorded subviews.
void cleanAssocaiteObject(const std::shared_ptr<ui::View>& receiver);
void doAlertAnimate_complete(const std::shared_ptr<ui::View>& receiver, const std::shared_ptr<ui::View>& view,
                             Completion complete);
void doHideAnimate_complete(const std::shared_ptr<ui::View>& receiver, Completion complete);

}  // namespace parlivo::UIViewKOVAPresent
