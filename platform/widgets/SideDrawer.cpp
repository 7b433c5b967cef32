/*
 * Hosts a centre screen and a right drawer, and moves between open and closed by swipes or direct
 * calls. One flag holds the state; opening and closing flip it, add or remove the drawer's view,
 * and recompute both frames from it. The drawer's appearance calls are sent only while the
 * container itself is appearing; otherwise the list of children for appearance carries the state.
 * Frames are set at once, and the animated flag goes to the log and the appearance calls.
 */
#include "platform/widgets/SideDrawer.h"

#include <algorithm>
#include <string>

#include "platform/ui/SwipeGestureRecognizer.h"
#include "platform/ui/View.h"

namespace parlivo {
namespace {

std::string animation(bool animated) {
    return animated ? "animated" : "unanimated";
}

}  // namespace

CallLog& SideDrawer::callLog() {
    static CallLog log("SideDrawer");
    return log;
}

void SideDrawer::setMaximumRightDrawerWidth(double width) {
    maximumRightDrawerWidth_ = std::max(0.0, width);
    // Before loading, the width is just stored; viewDidLoad places the views with it.
    if (isViewLoaded()) {
        placeViews();
    }
}

void SideDrawer::viewDidLoad() {
    ViewController::viewDidLoad();
    addChildViewController(center_);
    view()->addSubview(center_->view());
    center_->didMoveToParentViewController(this);
    // The drawer becomes a child here, but its view joins the hierarchy only on opening.
    addChildViewController(rightDrawer_);
    rightDrawer_->didMoveToParentViewController(this);
    for (const auto direction : {ui::SwipeGestureRecognizer::Left, ui::SwipeGestureRecognizer::Right}) {
        auto swipe = std::make_shared<ui::SwipeGestureRecognizer>();
        swipe->setDirection(direction);
        swipe->addTarget(weak_from_this(), [this, direction](ui::GestureRecognizer&) {
            if (direction == ui::SwipeGestureRecognizer::Left && openMask_ != 0) {
                openRightDrawerAnimated(true);
            } else if (direction == ui::SwipeGestureRecognizer::Right && closeMask_ != 0) {
                closeDrawerAnimated(true);
            }
        });
        view()->addGestureRecognizer(swipe);
    }
    placeViews();
}

void SideDrawer::viewWillAppear(bool animated) {
    ViewController::viewWillAppear(animated);
    callLog().record("viewWillAppear", {animation(animated)});
}

void SideDrawer::viewDidAppear(bool animated) {
    ViewController::viewDidAppear(animated);
    callLog().record("viewDidAppear", {animation(animated)});
}

void SideDrawer::viewDidLayoutSubviews() {
    ViewController::viewDidLayoutSubviews();
    placeViews();
}

std::vector<std::shared_ptr<ui::ViewController>> SideDrawer::childViewControllersForAppearance() const {
    if (open_) {
        return {center_, rightDrawer_};
    }
    return {center_};
}

void SideDrawer::openRightDrawerAnimated(bool animated) {
    // Recorded before the state check, so a call that changes nothing is logged too.
    callLog().record("openRightDrawer", {animation(animated)});
    if (open_) {
        return;
    }
    open_ = true;
    // Placed below the centre, so that the centre covers it wherever the two overlap.
    view()->insertSubview_belowSubview(rightDrawer_->view(), center_->view().get());
    placeViews();
    if (isAppearing()) {
        rightDrawer_->beginAppearanceTransition(true, animated);
        rightDrawer_->endAppearanceTransition();
    }
}

void SideDrawer::closeDrawerAnimated(bool animated) {
    callLog().record("closeDrawer", {animation(animated)});
    if (!open_) {
        return;
    }
    open_ = false;
    // The drawer is told it disappears while its view is still in the hierarchy, mirroring the
    // opening, where the view is inserted first.
    if (isAppearing()) {
        rightDrawer_->beginAppearanceTransition(false, animated);
        rightDrawer_->endAppearanceTransition();
    }
    rightDrawer_->view()->removeFromSuperview();
    placeViews();
}

void SideDrawer::toggleRightDrawerAnimated(bool animated) {
    if (open_) {
        closeDrawerAnimated(animated);
    } else {
        openRightDrawerAnimated(animated);
    }
}

void SideDrawer::placeViews() {
    const ui::Rect bounds = view()->bounds();
    // The drawer is never wider than the container. With a maximum of 280 in a container 320 wide,
    // the open centre stands at x = -280 and the drawer at x = 40; in one 200 wide, the drawer
    // covers it all.
    const double width = std::min(maximumRightDrawerWidth_, bounds.size.width);
    center_->view()->setFrame({open_ ? -width : 0, 0, bounds.size.width, bounds.size.height});
    if (open_) {
        rightDrawer_->view()->setFrame({bounds.size.width - width, 0, width, bounds.size.height});
    }
}

}  // namespace parlivo
