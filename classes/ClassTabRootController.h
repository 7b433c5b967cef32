#pragma once

#include "foundation/BaseViewController.h"

namespace parlivo {

// The root screen of a tab of the class tab bar: its left bar button "nav_back" closes the
// class tab bar, animated.
class ClassTabRootController : public BaseViewController {
  public:
    void viewDidLoad() override;
    // Closes the class tab bar this screen is in, not only this tab: a tab root has nothing to
    // pop back to.
    void backAction() override;
};

}  // namespace parlivo
