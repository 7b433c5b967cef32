#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/ui/ScrollView.h"
#include "platform/ui/View.h"

namespace parlivo::ui {

class WebView;

// Told about loads. Held weakly; every method is optional.
class WebViewDelegate {
  public:
    enum class NavigationType { LinkClicked, FormSubmitted, BackForward, Reload, FormResubmitted, Other };

    virtual ~WebViewDelegate() = default;
    // False stops the load before it starts.
    virtual bool webView_shouldStartLoadWithRequest_navigationType(WebView& webView, const std::string& url,
                                                                   NavigationType type) {
        (void)webView;
        (void)url;
        (void)type;
        return true;
    }
    virtual void webViewDidStartLoad(WebView& webView) { (void)webView; }
    virtual void webViewDidFinishLoad(WebView& webView) { (void)webView; }
    virtual void webView_didFailLoadWithError(WebView& webView, const std::string& error) {
        (void)webView;
        (void)error;
    }
};

// A web page that is never rendered: it records what it was asked to load. A load asks the
// delegate (shouldStartLoad), then tells it DidStartLoad at once and DidFinishLoad on the next
// turn of the main loop (or didFailLoadWithError when finishLoadWithError is called first).
class WebView : public View {
  public:
    struct Load {
        enum class Kind { Url, Html } kind = Kind::Url;
        std::string url;   // the request's address, or the base address of HTML
        std::string html;  // the HTML text
        bool operator==(const Load&) const = default;
    };

    explicit WebView(const Rect& frame = {});
    static std::shared_ptr<WebView> create(const Rect& frame = {}) { return make<WebView>(frame); }
    std::string kindName() const override { return "WebView"; }
    void describe(ViewDescription& description) const override;

    std::shared_ptr<WebViewDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(std::weak_ptr<WebViewDelegate> delegate) { delegate_ = std::move(delegate); }

    void loadRequest(const std::string& url);
    void loadHTMLString_baseURL(const std::string& html, const std::string& baseUrl);
    void reload();
    void stopLoading();
    // A link in the page followed by the user (asks the delegate as LinkClicked).
    void followLink(const std::string& url);
    // Ends the running load with an error instead of finishing it.
    void finishLoadWithError(const std::string& error);

    bool isLoading() const { return loading_; }
    // The loads that started, in order; the last is the page shown.
    const std::vector<Load>& loads() const { return loads_; }
    std::optional<Load> currentLoad() const;
    // Script runs are recorded; the answer is always empty.
    std::string stringByEvaluatingJavaScriptFromString(const std::string& script);
    const std::vector<std::string>& evaluatedScripts() const { return scripts_; }

    bool scalesPageToFit() const { return scalesPageToFit_; }
    void setScalesPageToFit(bool scales) { scalesPageToFit_ = scales; }
    // The page's scroll view (a subview filling the web view).
    const std::shared_ptr<ScrollView>& scrollView() const { return scrollView_; }

  protected:
    void setUp() override;

  private:
    void start(Load load, WebViewDelegate::NavigationType type);

    std::weak_ptr<WebViewDelegate> delegate_;
    std::vector<Load> loads_;
    std::vector<std::string> scripts_;
    bool loading_ = false;
    unsigned loadNumber_ = 0;
    bool scalesPageToFit_ = false;
    std::shared_ptr<ScrollView> scrollView_;
};

}  // namespace parlivo::ui
