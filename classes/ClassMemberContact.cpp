/*
 * Opens a chat with a class member or sends the member a friend request. Both entry points first
 * get the messaging account through accountOf and stop if there is none. A friend request then
 * goes out at once or after an alert has collected a message, depending on the bundle setting, and
 * both routes end in sendFriendRequest.
 */
#include "classes/ClassMemberContact.h"

#include <optional>

#include "foundation/BaseViewController.h"
#include "messaging/config/KOVABundleSetting.h"
#include "messaging/routes/MessagingRoutes.h"
#include "messaging/util/KOVAUserUtil.h"
#include "messaging/views/UIAlertViewKOVABlock.h"
#include "platform/core/Text.h"
#include "platform/im/ImClient.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/TextField.h"

namespace parlivo::ClassMemberContact {

namespace {

constexpr const char* kMemberWithoutAccount = "该成员没有聊天账号";

// The member's messaging account; none (after the tip) when the member has no usable one.
std::optional<std::string> accountOf(BaseViewController& screen, const ModelClassMember& member) {
    // A blank id counts as no account, so text made of spaces does not reach the messaging calls.
    // The tip is shown here, and callers just return on an empty result.
    if (text::isBlank(member.imId())) {
        screen.showFailedTips(kMemberWithoutAccount);
        return std::nullopt;
    }
    return member.imId();
}

void sendFriendRequest(const BaseViewController& screen, const ImUserRequest& request,
                       const std::string& successText, const std::string& failureText) {
    screen.requests().call(&ImUserService::requestFriend, ImClient::instance()->userService(), request,
                           whenDone().withHud().toastOnSuccess(successText).toastOnError(failureText));
}

}  // namespace

void chatWithMember(BaseViewController& screen, const ModelClassMember& member) {
    const auto account = accountOf(screen, member);
    if (account) {
        messagingRoutes().openChat(screen, ImSession::make(*account, ImSessionType::P2P));
    }
}

void addFriendOfTheMember(BaseViewController& screen, const ModelClassMember& member,
                          const std::string& successText, const std::string& failureText) {
    const auto account = accountOf(screen, member);
    if (!account) {
        return;
    }
    // Checked before the verification setting, so an existing friend is not asked for a message
    // that would have no use.
    if (KOVAUserUtil::isMyFriend(*account)) {
        screen.showFailedTips("你们已经是好友关系了");
        return;
    }
    ImUserRequest request;
    request.userId = *account;
    // The request starts as a direct add; the operation is changed to a request further down only
    // when friends must be verified.
    request.operation = ImUserOperationAdd;
    if (!KOVABundleSetting::sharedConfig()->needVerifyForFriend()) {
        sendFriendRequest(screen, request, successText, failureText);
        return;
    }
    request.operation = ImUserOperationRequest;
    auto alert = ui::AlertView::create("", "输入验证信息", {}, std::nullopt, {"确定"});
    alert->setAlertViewStyle(ui::AlertView::Style::PlainTextInput);
    UIAlertViewKOVABlock::showAlertWithCompletionHandler(
        alert, screen.requests().callback([&screen, alert, request, successText, failureText](int) mutable {
            const auto field = alert->textFieldAtIndex(0);
            // An empty message is accepted: with no field or no text the request still goes out.
            request.message = field ? field->text() : std::string();
            sendFriendRequest(screen, request, successText, failureText);
        }));
}

}  // namespace parlivo::ClassMemberContact
