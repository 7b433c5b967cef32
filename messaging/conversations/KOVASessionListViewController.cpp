/*
 * Extends the kit's session list with a status header, an empty-list hint and a title that shows
 * the connection state. viewDidLoad registers for login events and builds these views; each login
 * or device event then updates the header and asks for a layout, and viewDidLayoutSubviews leads
 * to refreshSubview, which fits the table to the header's new height. Reloading and deleting run
 * the kit's work first and then decide whether the hint shows. Names and summaries fall back to
 * the kit's except for the account's own session and custom messages.
 */
#include "messaging/conversations/KOVASessionListViewController.h"

#include "messaging/chat/KOVASessionUtil.h"
#include "messaging/config/KOVABundleSetting.h"
#include "messaging/conversations/KOVAListHeader.h"
#include "messaging/conversations/devices/KOVAClientsTableViewController.h"
#include "messaging/custom/KOVAChartletAttachment.h"
#include "messaging/custom/KOVAJanKenPonAttachment.h"
#include "messaging/custom/KOVASnapchatAttachment.h"
#include "messaging/custom/KOVAWhiteboardAttachment.h"
#include "messaging/routes/MessagingRoutes.h"
#include "messaging/util/KOVAClientUtil.h"
#include "platform/im/ImClient.h"
#include "platform/im/ImCustomObject.h"
#include "platform/im/ImLoginService.h"
#include "platform/ui/Image.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/NavigationItem.h"
#include "platform/ui/Screen.h"

namespace parlivo {

namespace {

// The summary of a message of the application's own kinds, by its attachment.
std::string customMessageText(const ImMessage& message) {
    const auto object = std::dynamic_pointer_cast<ImCustomObject>(message.messageObject);
    // A message without a custom object or attachment gives a null pointer here; every cast below
    // then fails and the unknown-message text is returned.
    const auto* attachment = object ? object->attachment.get() : nullptr;
    if (dynamic_cast<const KOVASnapchatAttachment*>(attachment)) {
        return "[阅后即焚]";
    }
    if (dynamic_cast<const KOVAJanKenPonAttachment*>(attachment)) {
        return "[猜拳]";
    }
    if (dynamic_cast<const KOVAChartletAttachment*>(attachment)) {
        return "[贴图]";
    }
    if (dynamic_cast<const KOVAWhiteboardAttachment*>(attachment)) {
        return "[白板]";
    }
    return "[未知消息]";
}

}  // namespace

KOVASessionListViewController::KOVASessionListViewController() {
    // The setting is read once, when the controller is made.
    setAutoRemoveRemoteSession(KOVABundleSetting::sharedConfig()->autoRemoveRemoteSession());
}

KOVASessionListViewController::~KOVASessionListViewController() {
    // Shared ownership has already ended when the destructor runs, so the observer is named by its
    // raw pointer.
    client()->loginService()->removeObserver(this);
}

void KOVASessionListViewController::viewDidLoad() {
    ChatKitSessionList::viewDidLoad();
    client()->loginService()->addObserver(
        std::static_pointer_cast<ImLoginObserver>(sharedAs<KOVASessionListViewController>()));

    const auto size = view()->bounds().size;
    // The header starts with no height and grows when a login or device event adds a row.
    header_ = ui::make<KOVAListHeader>(ui::Rect{0, 0, size.width, 0});
    header_->setAutoresizingMask(ui::FlexibleWidth);
    header_->setDelegate(
        std::static_pointer_cast<KOVAListHeaderDelegate>(sharedAs<KOVASessionListViewController>()));
    view()->addSubview(header_);

    const double screenWidth = ui::Screen::mainScreen().bounds().size.width;
    // The picture scales with the screen: 240 by 144 on a screen 320 wide.
    emptyTipImgV_ = ui::ImageView::create({0, 0, 0.75 * screenWidth, 0.45 * screenWidth});
    emptyTipImgV_->setImage(ui::Image::imageNamed("zyn_messages_list_empty_bg.png"));
    emptyTipImgV_->setCenter({size.width / 2, size.height / 4});
    view()->addSubview(emptyTipImgV_);

    emptyTipLabel_ = ui::Label::create();
    emptyTipLabel_->setText("还没有会话，在通讯录中找个人聊聊吧");
    emptyTipLabel_->sizeToFit();
    view()->addSubview(emptyTipLabel_);
    // Reloads that came before the label existed were skipped, so the hint's state is settled here
    // once.
    showEmptyTipWhenNoSession();

    navigationItem()->setTitleView(titleView(client()->loginService()->currentAccount()));
}

std::shared_ptr<ui::View> KOVASessionListViewController::titleView(const std::string& accountId) {
    titleLabel_ = ui::Label::create();
    titleLabel_->setFont(ui::Font::boldSystemFontOfSize(15));
    titleLabel_->setText(KOVAClientUtil::appDisplayName());
    titleLabel_->sizeToFit();

    auto account = ui::Label::create();
    account->setTextColor(ui::Color::grayColor());
    account->setFont(ui::Font::systemFontOfSize(12));
    account->setText(accountId);
    account->setAutoresizingMask(ui::FlexibleLeftMargin | ui::FlexibleRightMargin);
    account->sizeToFit();

    const auto accountSize = account->frame().size;
    const double height = titleLabel_->frame().size.height + accountSize.height;
    // The container is only as wide as the account label. With a title 18 high and an account 14
    // high it is 32 high, and the account sits at y = 18. The title is centred later by
    // refreshSubview, so a title wider than the account sticks out equally on both sides.
    auto container = ui::View::create({0, 0, accountSize.width, height});
    account->setFrame({0, height - accountSize.height, accountSize.width, accountSize.height});
    container->addSubview(titleLabel_);
    container->addSubview(account);
    return container;
}

void KOVASessionListViewController::viewDidLayoutSubviews() {
    ChatKitSessionList::viewDidLayoutSubviews();
    refreshSubview();
}

void KOVASessionListViewController::refreshSubview() {
    if (!header_) {
        return;
    }
    if (const auto title = titleLabel_ ? titleLabel_->superview() : nullptr) {
        // The title's text changes with the login step, so it is fitted again and centred across
        // the container, keeping its vertical place.
        titleLabel_->sizeToFit();
        titleLabel_->setCenter({title->bounds().size.width / 2, titleLabel_->center().y});
    }
    const auto size = view()->bounds().size;
    const auto& table = tableView();
    // The table gives up as much height at its top as the header takes. With a header 40 high and
    // a top inset of 64, the table starts at 40 and its content at 104; the header is put at 40 +
    // 64 - 40 = 64 and so ends just where the content begins.
    const double top = header_->frame().size.height;
    table->setFrame({table->frame().origin.x, top, table->frame().size.width, size.height - top});
    auto frame = header_->frame();
    frame.origin.y = top + table->contentInset().top - frame.size.height;
    header_->setFrame(frame);
    emptyTipLabel_->setCenter({size.width / 2, size.height / 2});
    emptyTipImgV_->setCenter({size.width / 2, size.height / 4});
}

void KOVASessionListViewController::reload() {
    ChatKitSessionList::reload();
    showEmptyTipWhenNoSession();
}

void KOVASessionListViewController::onDeleteRecent(const ImRecentSession& recentSession,
                                                   const ui::IndexPath& indexPath) {
    // The kit's deletion runs first because the hint is decided from the sessions that remain.
    ChatKitSessionList::onDeleteRecent(recentSession, indexPath);
    showEmptyTipWhenNoSession();
}

void KOVASessionListViewController::showEmptyTipWhenNoSession() {
    // The picture is made before the label, so checking the label covers both.
    if (!emptyTipLabel_) {
        return;  // the kit reloads before the hint exists
    }
    const bool listed = !recentSessions().empty();
    emptyTipLabel_->setHidden(listed);
    emptyTipImgV_->setHidden(listed);
}

void KOVASessionListViewController::onSelectedRecent(const ImRecentSession& recentSession,
                                                     const ui::IndexPath&) {
    messagingRoutes().openChat(*this, recentSession.session);
}

void KOVASessionListViewController::onSelectedAvatar(const ImRecentSession& recentSession,
                                                     const ui::IndexPath&) {
    // Only a one-to-one session's id names a person; avatars of other sessions do nothing.
    if (recentSession.session.sessionType == ImSessionType::P2P) {
        messagingRoutes().openPersonalCard(*this, recentSession.session.sessionId);
    }
}

std::string KOVASessionListViewController::nameForRecentSession(const ImRecentSession& recentSession) {
    // A session with the signed-in account itself gets a fixed name instead of the user's own.
    if (recentSession.session.sessionId == client()->loginService()->currentAccount()) {
        return "我的电脑";
    }
    return ChatKitSessionList::nameForRecentSession(recentSession);
}

std::string KOVASessionListViewController::contentForRecentSession(const ImRecentSession& recentSession) {
    const auto& message = recentSession.lastMessage;
    // A session without a last message also goes to the kit, so the code below can rely on a
    // custom message.
    if (!message || message->messageType() != kImMessageTypeCustom) {
        return ChatKitSessionList::contentForRecentSession(recentSession);
    }
    const auto text = customMessageText(*message);
    if (recentSession.session.sessionType == ImSessionType::P2P) {
        return text;
    }
    // Outside one-to-one chats the sender's name comes first, as in "nick : [贴图]"; if no name is
    // found the whole summary is empty.
    const auto nick = KOVASessionUtil::showNick_inSession(message->from, message->session);
    return nick.empty() ? std::string() : nick + " : " + text;
}

void KOVASessionListViewController::onLogin(int step) {
    const auto name = KOVAClientUtil::appDisplayName();
    switch (step) {
        case kImLoginStepLinking:
            titleLabel_->setText(name + "(连接中)");
            break;
        case kImLoginStepLinkOK:
        case kImLoginStepSyncOK:
            titleLabel_->setText(name);
            break;
        case kImLoginStepLinkFailed:
            titleLabel_->setText(name + "(未连接)");
            break;
        case kImLoginStepSyncing:
            titleLabel_->setText(name + "(同步数据)");
            break;
        // Other steps, such as a failed login or a network change, keep the current title; their
        // notice appears in the header instead.
        default:
            break;
    }
    // Fits and centres the new title at once. The header may change height in the next call, and
    // the layout requested after it moves the table to match.
    refreshSubview();
    header_->refreshWithType_value(KOVAListHeader::kNetStatusRow, step);
    view()->setNeedsLayout();
}

void KOVASessionListViewController::onMultiLoginClientsChanged() {
    // The current list is passed whole, so when no other device is left the empty list removes the
    // row.
    header_->refreshWithType_value(KOVAListHeader::kClientsRow,
                                   client()->loginService()->currentLoginClients());
    view()->setNeedsLayout();
}

void KOVASessionListViewController::didSelectRowType(int rowType) {
    // Only the devices row leads anywhere; a tap on the text row is ignored.
    if (rowType == KOVAListHeader::kClientsRow) {
        pushAnimated(std::make_shared<KOVAClientsTableViewController>());
    }
}

void KOVASessionListViewController::pushAnimated(std::shared_ptr<ui::ViewController> screen) {
    // Without a navigation controller the screen is simply dropped.
    if (const auto navigation = navigationController()) {
        navigation->pushViewController_animated(std::move(screen), true);
    }
}

}  // namespace parlivo
