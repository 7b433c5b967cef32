/*
 * Plays out page loads without fetching anything. Requests, markup, reloads and followed links all
 * go through start, which asks the delegate, records the load and posts its finish to the main
 * loop. loading_ and loadNumber_ together decide whether a posted finish still counts: stopping or
 * failing clears the first, a newer load raises the second.
 */
#include "platform/ui/WebView.h"

#include "platform/core/MainLoop.h"

namespace parlivo::ui {

WebView::WebView(const Rect& frame) : View(frame) {}

void WebView::setUp() {
    View::setUp();
    scrollView_ = make<ScrollView>(bounds());
    scrollView_->setAutoresizingMask(FlexibleWidth | FlexibleHeight);
    addSubview(scrollView_);
}

void WebView::start(Load load, WebViewDelegate::NavigationType type) {
    // A delegate callback may drop the last outside reference to the view; this one lasts until
    // start returns.
    const auto keepAlive = sharedAs<WebView>();
    // A refusal comes before any state changes, so a load already running carries on and loads_
    // gains no entry.
    if (const auto owner = delegate();
        owner && !owner->webView_shouldStartLoadWithRequest_navigationType(*this, load.url, type)) {
        return;
    }
    loads_.push_back(std::move(load));
    loading_ = true;
    const unsigned number = ++loadNumber_;
    if (const auto owner = delegate()) {
        owner->webViewDidStartLoad(*this);
    }
    MainLoop::main().post([weakSelf = std::weak_ptr<WebView>(keepAlive), number] {
        const auto self = weakSelf.lock();
        // loading_ alone is not enough: when load 2 starts before the task of load 1 has run, the
        // flag is still true, but 1 no longer matches loadNumber_ 2.
        if (!self || !self->loading_ || self->loadNumber_ != number) {
            return;  // stopped, failed or replaced by a newer load
        }
        // Cleared before the callback, so a load that the delegate starts from there keeps its own
        // loading_ = true.
        self->loading_ = false;
        if (const auto owner = self->delegate()) {
            owner->webViewDidFinishLoad(*self);
        }
    });
}

void WebView::loadRequest(const std::string& url) {
    start({Load::Kind::Url, url, ""}, WebViewDelegate::NavigationType::Other);
}

void WebView::loadHTMLString_baseURL(const std::string& html, const std::string& baseUrl) {
    start({Load::Kind::Html, baseUrl, html}, WebViewDelegate::NavigationType::Other);
}

void WebView::reload() {
    if (const auto current = currentLoad()) {
        start(*current, WebViewDelegate::NavigationType::Reload);
    }
}

void WebView::stopLoading() {
    // The posted finish stays queued and drops itself when it sees the flag down; the delegate is
    // not told.
    loading_ = false;
}

void WebView::followLink(const std::string& url) {
    start({Load::Kind::Url, url, ""}, WebViewDelegate::NavigationType::LinkClicked);
}

void WebView::finishLoadWithError(const std::string& error) {
    if (!loading_) {
        return;
    }
    const auto keepAlive = sharedAs<WebView>();
    loading_ = false;
    if (const auto owner = delegate()) {
        owner->webView_didFailLoadWithError(*this, error);
    }
}

std::optional<WebView::Load> WebView::currentLoad() const {
    if (loads_.empty()) {
        return std::nullopt;
    }
    return loads_.back();
}

std::string WebView::stringByEvaluatingJavaScriptFromString(const std::string& script) {
    scripts_.push_back(script);
    return {};
}

// The page shown: its address, or "html" for markup loaded as a string.
void WebView::describe(ViewDescription& description) const {
    View::describe(description);
    if (const auto current = currentLoad()) {
        description.states.push_back(current->kind == Load::Kind::Url ? "url=" + current->url : "html");
    }
    if (loading_) {
        description.states.push_back("loading");
    }
}

}  // namespace parlivo::ui
