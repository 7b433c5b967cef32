/*
 * Opens one local HTML page in a web view when the screen loads, provided its path lies below the
 * grammar folder. The path is read once, in viewDidLoad, so setPath has to come before that.
 */
#include "study/grammar/GrammarDetailViewController.h"

#include <filesystem>

#include "foundation/ConfigGlobal.h"
#include "foundation/views/UIColorHex.h"
#include "platform/net/FormEncoding.h"
#include "platform/ui/Screen.h"

namespace parlivo {

namespace {

// The index names pages by relative paths; "../" in one must not reach past the folder.
bool isInGrammarFolder(const std::string& path) {
    const auto folder = std::filesystem::path(ConfigGlobal::cachePathGrammar()).lexically_normal();
    const auto page = std::filesystem::path(path).lexically_normal();
    const auto relative = page.lexically_relative(folder);
    // With the folder /g, /g/jh/a.html gives jh/a.html and passes, while /g/../x gives ../x and
    // fails. The folder itself gives "." and an empty path gives an empty result, so both are
    // refused.
    return !relative.empty() && *relative.begin() != ".." && *relative.begin() != ".";
}

}  // namespace

void GrammarDetailViewController::viewDidLoad() {
    BaseViewController::viewDidLoad();
    setStanderBackButton();
    setEdgesForExtendedLayout(ui::RectEdgeNone);
    view()->setBackgroundColor(UIColorHex::colorMainBg());
    setTitle("语法库");
    const auto& screen = ui::Screen::mainScreen().bounds();
    webView_ = ui::WebView::create({0, 0, screen.width(), screen.height() - 64});
    webView_->scrollView()->setBounces(false);
    view()->addSubview(webView_);
    if (isInGrammarFolder(path_)) {
        webView_->loadRequest("file://" + formencoding::percentEscaped(path_));
    }
}

}  // namespace parlivo
