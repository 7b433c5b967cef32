#pragma once

#include <memory>

#include "foundation/BaseViewController.h"
#include "platform/ui/WebView.h"

namespace parlivo {

// "使用帮助": the help page of the application's resources, "index.html".
class HelpViewController : public BaseViewController {
  public:
    void viewDidLoad() override;

    const std::shared_ptr<ui::WebView>& webView() const { return webView_; }

  private:
    std::shared_ptr<ui::WebView> webView_;
};

}  // namespace parlivo
