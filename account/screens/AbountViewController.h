/*
 * Declares a screen that owns a single AboutView, which is null for callers of the accessor until
 * viewDidLoad has run.
 */
#pragma once

#include <memory>

#include "account/views/AboutView.h"
#include "foundation/BaseViewController.h"

namespace parlivo {

// "关于我们": the about page.
class AbountViewController : public BaseViewController {
  public:
    void viewDidLoad() override;

    const std::shared_ptr<AboutView>& aboutView() const { return aboutView_; }

  private:
    std::shared_ptr<AboutView> aboutView_;
};

}  // namespace parlivo
