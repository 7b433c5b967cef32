/*
 * Builds a three-row table of secure fields and turns their contents into one password change
 * request. The table callbacks create the fields and store them in the members that postRequest
 * later reads. Local checks come first, then the server call, then an alert whose confirm button
 * leads to signOutForTheNewPassword. That last step clears the stored login, leaves the messaging
 * service, pops the stack and posts a notification that PersonalController observes to open the
 * login form.
 */
#include "account/screens/ChangePsdViewController.h"

#include "account/AccountTable.h"
#include "account/UtilLoginMethod.h"
#include "api/NetworkServiceUser.h"
#include "foundation/AppServices.h"
#include "foundation/text/NSStringValid.h"
#include "foundation/views/UIAlertViewBlocks.h"
#include "foundation/views/UIColorHex.h"
#include "platform/core/Localization.h"
#include "platform/core/NotificationCenter.h"
#include "platform/im/ImClient.h"
#include "platform/im/ImLoginService.h"
#include "platform/ui/NavigationItem.h"

namespace parlivo {

void ChangePsdViewController::viewDidLoad() {
    BaseViewController::viewDidLoad();
    setEdgesForExtendedLayout(ui::RectEdgeNone);
    setStanderBackButton();
    view()->setBackgroundColor(UIColorHex::colorMainBg());
    setTitle("修改密码");
    navigationItem()->setRightBarButtonItem(ui::BarButtonItem::withTitle_style_target_action(
        "完成", ui::BarButtonItem::Style::Plain, weak_from_this(),
        [this](ui::BarButtonItem&) { postRequest(); }));
    const auto self = sharedAs<ChangePsdViewController>();
    tableView_ = AccountTable::create(view()->bounds(), self, self);
    tableView_->setKeyboardDismissMode(ui::TableView::KeyboardDismissMode::OnDrag);
    view()->addSubview(tableView_);
}

// Must equal the length of the three arrays in tableView_cellForRowAtIndexPath, which are indexed
// by row without a bounds check.
int ChangePsdViewController::tableView_numberOfRowsInSection(ui::TableView&, int) {
    return 3;
}

std::optional<double> ChangePsdViewController::tableView_heightForRowAtIndexPath(ui::TableView&,
                                                                                 const ui::IndexPath&) {
    return AccountTable::kRowHeight;
}

std::shared_ptr<ui::TableViewCell> ChangePsdViewController::tableView_cellForRowAtIndexPath(
    ui::TableView&, const ui::IndexPath& indexPath) {
    static const char* const names[] = {"旧密码", "新密码", "确认新密码"};
    static const char* const placeholders[] = {"填写旧密码", "填写新密码", "确认新密码"};
    // Row order ties the label, the placeholder and the member together: row 1 shows "新密码" and
    // fills psdTextField_. A row built again replaces the stored pointer, so postRequest reads the
    // field of the cell made last.
    std::shared_ptr<ui::TextField>* fields[] = {&oldPsdTextField_, &psdTextField_, &confirmPsdTextField_};
    const auto row = static_cast<std::size_t>(indexPath.row);
    auto cell = AccountTable::plainCell();
    auto field = AccountTable::addFieldRow(*cell, names[row], placeholders[row], 0,
                                           sharedAs<ChangePsdViewController>());
    field->setSecureTextEntry(true);
    *fields[row] = field;
    return cell;
}

void ChangePsdViewController::postRequest() {
    // A field exists only once its row has been built, so a missing one reads as an empty string
    // instead of being dereferenced.
    const auto text = [](const std::shared_ptr<ui::TextField>& field) { return field ? field->text() : ""; };
    const std::string oldPassword = text(oldPsdTextField_);
    const std::string password = text(psdTextField_);
    const std::string confirmation = text(confirmPsdTextField_);
    // All three entries go through the same format check before the two new ones are compared, so
    // a malformed entry gets the format tip even when the new passwords also differ.
    if (!NSStringValid::validatePassword(oldPassword) || !NSStringValid::validatePassword(password) ||
        !NSStringValid::validatePassword(confirmation)) {
        showFailedTips("请输入6~20位密码");
        return;
    }
    if (password != confirmation) {
        showFailedTips("两次输入密码不一致");
        return;
    }
    // Kept alive, by the reply and then by its alert: once the server has taken the new password
    // the sign-out must follow even when the user has left, or the next launch would sign in
    // with the old one.
    requests().keepingScreen().send(
        NetworkServiceUser::requestChangePsdWithOldPsd_newPsd_success_failure, oldPassword, password,
        whenAccepted([this] {
            UIAlertViewBlocks::
                showAlertViewWithTitle_message_cancelButtonTitle_otherButtonTitles_onDismiss_onCancel(
                    "", "密码修改成功，请重新登录", std::string("取消"), {"确定"},
                    [self = sharedAs<ChangePsdViewController>()](int) { self->signOutForTheNewPassword(); },
                    {});
        }).orTip(localizedString("服务器未知错误，修改失败")));
}

// A full sign-out, as when another device takes the account: otherwise the next launch would
// sign in again with the old password and the messaging service would stay signed in.
void ChangePsdViewController::signOutForTheNewPassword() {
    // The local login goes first, and the messaging logout gets an empty callback: the steps below
    // run without waiting for its result.
    UtilLoginMethod::clearLoginInfo();
    ImClient::instance()->loginService()->logout({});
    AppServices::clearMessagingLogin();
    if (const auto navigation = navigationController()) {
        // Popped without animation and before the post, so the observer that opens the login form
        // acts when the stack is already back at its root.
        navigation->popToRootViewControllerAnimated(false);
    }
    NotificationCenter::defaultCenter().post("PasswordChanged");
}

}  // namespace parlivo
