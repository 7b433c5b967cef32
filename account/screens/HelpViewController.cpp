/*
 * Shows the bundled help page in a web view that covers the whole screen size, reading it from
 * disk through a file address.
 */
#include "account/screens/HelpViewController.h"

#include <filesystem>

#include "foundation/store/DirectoryUtil.h"
#include "foundation/views/UIColorHex.h"
#include "platform/ui/Screen.h"

namespace parlivo {

void HelpViewController::viewDidLoad() {
    BaseViewController::viewDidLoad();
    view()->setBackgroundColor(UIColorHex::colorMainBg());
    setTitle("使用帮助");
    setStanderNavBar();
    setStanderBackButton();
    const ui::Size screen = ui::Screen::mainScreen().bounds().size;
    webView_ = ui::WebView::create({0, 0, screen.width, screen.height});
    // Without bouncing, the page stops at its edges instead of being pulled past them.
    webView_->scrollView()->setBounces(false);
    view()->addSubview(webView_);
    // Without the resource there is no address to load: the page stays empty.
    const std::string page = DirectoryUtil::bundlePath() + "/index.html";
    if (std::filesystem::is_regular_file(page)) {
        webView_->loadRequest("file://" + page);
    }
}

}  // namespace parlivo
