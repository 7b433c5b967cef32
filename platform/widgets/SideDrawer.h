#pragma once

#include <memory>
#include <vector>

#include "platform/core/CallLog.h"
#include "platform/ui/ViewController.h"

namespace parlivo {

// A container of a centre screen and a right drawer screen. The centre fills the container;
// opening the drawer slides the centre to the left by the drawer's width and shows the drawer
// in the space it leaves on the right. The drawer appears and disappears with its opening and
// closing.
//
// The gesture masks are kept as given. A left swipe over the container opens the drawer when
// the opening mask has any bit set; a right swipe closes it when the closing mask has any bit
// set. Calls record what the container was asked, with whether it was animated.
class SideDrawer : public ui::ViewController {
  public:
    SideDrawer(std::shared_ptr<ui::ViewController> center, std::shared_ptr<ui::ViewController> rightDrawer)
        : center_(std::move(center)), rightDrawer_(std::move(rightDrawer)) {}

    const std::shared_ptr<ui::ViewController>& centerViewController() const { return center_; }
    const std::shared_ptr<ui::ViewController>& rightDrawerViewController() const { return rightDrawer_; }

    double maximumRightDrawerWidth() const { return maximumRightDrawerWidth_; }
    void setMaximumRightDrawerWidth(double width);
    unsigned openDrawerGestureModeMask() const { return openMask_; }
    void setOpenDrawerGestureModeMask(unsigned mask) { openMask_ = mask; }
    unsigned closeDrawerGestureModeMask() const { return closeMask_; }
    void setCloseDrawerGestureModeMask(unsigned mask) { closeMask_ = mask; }

    bool isRightDrawerOpen() const { return open_; }
    void openRightDrawerAnimated(bool animated);
    void closeDrawerAnimated(bool animated);
    void toggleRightDrawerAnimated(bool animated);

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewDidAppear(bool animated) override;
    void viewDidLayoutSubviews() override;

    // Every container's calls, in order.
    static CallLog& callLog();

  protected:
    std::vector<std::shared_ptr<ui::ViewController>> childViewControllersForAppearance() const override;

  private:
    void placeViews();

    const std::shared_ptr<ui::ViewController> center_;
    const std::shared_ptr<ui::ViewController> rightDrawer_;
    double maximumRightDrawerWidth_ = 280;
    unsigned openMask_ = 0;
    unsigned closeMask_ = 0;
    bool open_ = false;
};

}  // namespace parlivo
