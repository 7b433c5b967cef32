#include "messaging/history/KOVASessionRemoteHistoryViewController.h"

#include "platform/im/ImChatService.h"
#include "platform/im/ImClient.h"
#include "platform/ui/NavigationItem.h"

namespace parlivo {

KOVASessionRemoteHistoryViewController::KOVASessionRemoteHistoryViewController(const ImSession& session)
    : KOVASessionViewController(session), config_(std::make_shared<KOVARemoteSessionConfig>(session)) {
    setDisableCommandTyping(true);
}

void KOVASessionRemoteHistoryViewController::viewDidLoad() {
    // Told of every fetch from the first page on.
    config_->setDelegate(std::dynamic_pointer_cast<KOVARemoteSessionDelegate>(shared_from_this()));
    KOVASessionViewController::viewDidLoad();
    navigationItem()->setLeftBarButtonItems({});
    navigationItem()->setRightBarButtonItems({});
    // Up until the first page is shown, or the screen has gone.
    firstPageHud_ = requests().showHud();
    client()->chatService()->removeObserver(this);
}

std::vector<std::shared_ptr<PopupMenuItem>> KOVASessionRemoteHistoryViewController::menusItems(
    const std::shared_ptr<ImMessage>&) {
    return {};
}

void KOVASessionRemoteHistoryViewController::uiAddMessages(const std::vector<std::shared_ptr<ImMessage>>&) {}

void KOVASessionRemoteHistoryViewController::messageDataIsReady() {
    KOVASessionViewController::messageDataIsReady();
    if (firstPageHud_) {
        firstPageHud_->end();
    }
}

void KOVASessionRemoteHistoryViewController::fetchRemoteDataError(const std::optional<ImError>& error) {
    if (error) {
        requests().toast("获取消息失败");
    }
}

}  // namespace parlivo
