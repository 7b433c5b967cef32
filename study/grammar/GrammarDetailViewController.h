#pragma once

#include <memory>
#include <string>

#include "foundation/BaseViewController.h"
#include "platform/ui/WebView.h"

namespace parlivo {

// One page of the grammar library in a web view.
class GrammarDetailViewController : public BaseViewController {
  public:
    void viewDidLoad() override;

    // The absolute path of the HTML file; a path that leads out of the grammar folder is not
    // loaded (the page stays empty, as for a missing file).
    const std::string& path() const { return path_; }
    void setPath(std::string path) { path_ = std::move(path); }

    const std::shared_ptr<ui::WebView>& webView() const { return webView_; }

  private:
    std::string path_;
    std::shared_ptr<ui::WebView> webView_;
};

}  // namespace parlivo
