/*
 * Lets the user type a notice and sends it to the class given by classId_. The text view is the
 * only store of the text, which is read from it when the button is tapped. isSending_ blocks a
 * second send until the first has failed; after success the screen is popped. A touch outside the
 * text view puts the keyboard away.
 */
#include "classes/ClassOfCreateNoticeController.h"

#include "api/NetworkServiceClass.h"
#include "foundation/views/FormMetrics.h"
#include "foundation/views/UIColorHex.h"
#include "platform/core/Localization.h"
#include "platform/core/Text.h"
#include "platform/ui/BarButtonItem.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/NavigationItem.h"
#include "platform/ui/Touch.h"

namespace parlivo {

void ClassOfCreateNoticeController::viewDidLoad() {
    BaseViewController::viewDidLoad();
    setTitle("新建通知");
    setEdgesForExtendedLayout(ui::RectEdgeNone);
    view()->setBackgroundColor(UIColorHex::colorMainBg());
    navigationItem()->setRightBarButtonItem(ui::BarButtonItem::withTitle_style_target_action(
        "发送", ui::BarButtonItem::Style::Plain, weak_from_this(),
        [this](ui::BarButtonItem&) { createNotice(); }));
    setStanderBackButton();
    setUpViews();
}

void ClassOfCreateNoticeController::setUpViews() {
    // The metrics object sizes both the text box and its font.
    const FormMetrics metrics;
    txt_content_ = ui::TextView::create({0, 0, metrics.screenWidth(), metrics.y(250, 400)});
    txt_content_->setDelegate(std::dynamic_pointer_cast<ui::TextViewDelegate>(shared_from_this()));
    txt_content_->setFont(metrics.font(15, 18));
    txt_content_->setEditable(true);
    contentHint_ = EmptyTextHint::attachTo(txt_content_, "请输入通知内容(最多不超过300字)");
    view()->addSubview(txt_content_);
}

void ClassOfCreateNoticeController::createNotice() {
    // Editing ends before the checks, so the keyboard goes even when the tap is then ignored or
    // refused.
    view()->endEditing(true);
    if (isSending_) {
        return;
    }
    // Text of spaces alone is refused too. This comes before isSending_ is set, so the user can
    // type something and tap again.
    if (text::isBlank(txt_content_->text())) {
        showFailedTips("请输入通知内容");
        return;
    }
    isSending_ = true;
    requests().send(NetworkServiceClass::requestClassOfSendNoticeWithClassId_content_success_failure,
                    classId_, txt_content_->text(),
                    whenAccepted([this] {
                        // The tip goes on the window so that it outlasts this screen, which is
                        // popped next.
                        showSuccessTipsToWindow("发送成功");
                        if (const auto navigation = navigationController()) {
                            navigation->popViewControllerAnimated(true);
                        }
                    }).onFailure([this] {
                          isSending_ = false;
                      }).orTip(localizedString("服务器未知错误，发送通知失败")));
}

void ClassOfCreateNoticeController::touchesBegan_withEvent(const ui::Touch& touch) {
    BaseViewController::touchesBegan_withEvent(touch);
    const auto touched = touch.view.lock();
    // A view counts as its own descendant, so a touch on the text view itself keeps the keyboard.
    // A touch whose view is already gone is treated as outside.
    if (!touched || !touched->isDescendantOfView(txt_content_.get())) {
        view()->endEditing(true);
    }
}

}  // namespace parlivo
