#pragma once

#include <memory>

#include "foundation/BaseViewController.h"
#include "platform/ui/WebView.h"

namespace parlivo {

// The terms of service, fetched from the server each time the page opens and shown as HTML.
class RegisterServiceController : public BaseViewController {
  public:
    void viewDidLoad() override;

    const std::shared_ptr<ui::WebView>& agreeWebView() const { return agreeWebView_; }
    void requestWithService();

  private:
    std::shared_ptr<ui::WebView> agreeWebView_;
};

}  // namespace parlivo
