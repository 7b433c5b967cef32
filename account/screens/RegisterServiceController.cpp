/*
 * Shows the terms of service as HTML in a web view filling the form area, asking the server for
 * them as the last step of loading the screen.
 */
#include "account/screens/RegisterServiceController.h"

#include "api/NetworkServiceUser.h"
#include "foundation/views/FormMetrics.h"
#include "foundation/views/UIColorHex.h"
#include "platform/core/Localization.h"
#include "platform/core/Text.h"

namespace parlivo {

void RegisterServiceController::viewDidLoad() {
    BaseViewController::viewDidLoad();
    setEdgesForExtendedLayout(ui::RectEdgeNone);
    setTitle("服务条款");
    setStanderBackButton();
    view()->setBackgroundColor(UIColorHex::colorMainBg());
    agreeWebView_ = ui::WebView::create(FormMetrics::formFrameFor(*this));
    agreeWebView_->setBackgroundColor(ui::Color::whiteColor());
    view()->addSubview(agreeWebView_);
    // Comes last, because the answer writes into agreeWebView_, which has to exist by then.
    requestWithService();
}

// A refused, empty or blank reply gives a tip without words; the page stays white.
void RegisterServiceController::requestWithService() {
    requests().send(NetworkServiceUser::requestRegisterServiceWithSuccess_failure,
                    whenAnswered([this](const std::optional<std::string>& terms) {
                        // terms is tested before it is dereferenced; a reply of blanks alone
                        // counts as none, and a missing one reaches the tip as empty text.
                        if (terms && !text::isBlank(*terms)) {
                            agreeWebView_->loadHTMLString_baseURL(*terms, "");
                        } else {
                            showFailedTips(terms.value_or(""));
                        }
                    }).orTip(localizedString("服务器未知错误，注册失败")));
}

}  // namespace parlivo
