#include "messaging/home/MessageController.h"

#include "foundation/popups/PopOfSelectBookDownloadView.h"
#include "foundation/views/FormMetrics.h"
#include "foundation/views/UIColorHex.h"
#include "messaging/contacts/KOVAContactViewController.h"
#include "messaging/contacts/friends/KOVAContactAddFriendViewController.h"
#include "messaging/conversations/KOVASessionListViewController.h"
#include "messaging/home/MessageView.h"
#include "messaging/managers/BadgeCounts.h"
#include "messaging/managers/KOVACustomNotificationDB.h"
#include "messaging/managers/KOVANotificationCenter.h"
#include "messaging/search/MessageSearchFriendController.h"
#include "messaging/settings/general/KOVASettingViewController.h"
#include "messaging/teams/join/KOVASearchTeamViewController.h"
#include "platform/chatkit/ChatKitContactPickConfig.h"
#include "platform/core/NotificationCenter.h"
#include "platform/im/ImClient.h"
#include "platform/im/ImConversationService.h"
#include "platform/im/ImLoginService.h"
#include "platform/im/ImSystemNotificationService.h"
#include "platform/im/ImTeamService.h"
#include "platform/ui/BundleImageName.h"
#include "platform/ui/NavigationItem.h"
#include "platform/ui/Screen.h"
#include "platform/ui/ScrollView.h"

namespace parlivo {

namespace {

constexpr double kNavigationBarHeight = 44;
constexpr double kStatusBarHeight = 20;
constexpr double kTabBarHeight = 49;
// The "+" menu hangs just below the navigation bar, in points whatever the device.
constexpr double kPopUpTop = 64;

enum MenuRow : std::int32_t {
    kAddFriendRow = 0,
    kDiscussionGroupRow = 1,
    kClassGroupRow = 2,
    kSearchClassGroupRow = 3,
    kSettingsRow = 4,
};

std::int64_t customUnreadCount() {
    // The store exists only while a messaging account is signed in.
    const auto store = KOVACustomNotificationDB::sharedInstance();
    return store ? store->unreadCount() : 0;
}

}  // namespace

MessageController::MessageController() : client_(ImClient::instance()) {}

MessageController::~MessageController() {
    client_->systemNotificationService()->removeObserver(this);
    client_->conversationService()->removeObserver(this);
    NotificationCenter::defaultCenter().removeObserver(this);
}

void MessageController::viewDidLoad() {
    BaseViewController::viewDidLoad();
    setTitle("消息");
    setStanderBackButton();
    setEdgesForExtendedLayout(ui::RectEdgeNone);
    view()->setBackgroundColor(UIColorHex::colorMainBg());
    navigationItem()->setRightBarButtonItems(
        {navigationOfBarButton_withSel(ui::bundleImageName("addtag.png"), [this] { barRightOfAddAction(); }),
         navigationOfBarButton_withSel(ui::bundleImageName("fragment_stu_record_search.png"),
                                       [this] { gotoSearchViewAction(); })});
    setLeftStandardImgButton_selectImg_withSel(ui::bundleImageName("settings_icon"),
                                               ui::bundleImageName("settings_icon"),
                                               [this] { gotoSettingView(); });
    initZynData();
    setUpViews();
}

void MessageController::initZynData() {
    sessionUnreadCount_ = client_->conversationService()->allUnreadCount();
    systemUnreadCount_ = client_->systemNotificationService()->allUnreadCount();
    customSystemUnreadCount_ = customUnreadCount();
    observeBadgeCounts(*client_, sharedAs<MessageController>(), [this] { onCustomNotifyChanged(); });
}

void MessageController::setUpViews() {
    const auto screen = ui::Screen::mainScreen().bounds().size;
    msgView_ = MessageView::initWithFrame(
        {0, 0, screen.width, screen.height - kNavigationBarHeight - kStatusBarHeight - kTabBarHeight});
    msgView_->setMsgCtr(sharedAs<MessageController>());
    view()->addSubview(msgView_);

    const auto& pages = msgView_->scorllerView();
    const double pageHeight = pages->frame().size.height;
    sessionView_ = std::make_shared<KOVASessionListViewController>();
    addChildViewController(sessionView_);
    sessionView_->view()->setFrame({0, 0, screen.width, pageHeight});
    pages->addSubview(sessionView_->view());

    contactoView_ = std::make_shared<KOVAContactViewController>();
    addChildViewController(contactoView_);
    contactoView_->view()->setFrame({screen.width, 0, screen.width, pageHeight});
    pages->addSubview(contactoView_->view());

    refreshContactBadge();
    refreshSessionBadge();
    sessionAction();
}

void MessageController::refreshSessionBadge() {
    msgView_->resetSessionListUnReadCount(sessionUnreadCount_);
}

void MessageController::refreshContactBadge() {
    msgView_->resetContactorListUnReadCount(systemUnreadCount_);
}

void MessageController::backAction() {
    msgView_->conversationAction();
    if (const auto navigation = navigationController()) {
        navigation->popViewControllerAnimated(false);
    }
}

void MessageController::didAddRecentSession(const ImRecentSession&, std::int64_t totalUnreadCount) {
    sessionCountChanged(totalUnreadCount);
}

void MessageController::didUpdateRecentSession(const ImRecentSession&, std::int64_t totalUnreadCount) {
    sessionCountChanged(totalUnreadCount);
}

void MessageController::didRemoveRecentSession(const ImRecentSession&, std::int64_t totalUnreadCount) {
    sessionCountChanged(totalUnreadCount);
}

void MessageController::messagesDeletedInSession(const ImSession&) {
    sessionCountChanged(client_->conversationService()->allUnreadCount());
}

void MessageController::allMessagesDeleted() {
    sessionCountChanged(0);
}

void MessageController::sessionCountChanged(std::int64_t unreadCount) {
    sessionUnreadCount_ = unreadCount;
    if (msgView_) {
        refreshSessionBadge();
    }
}

void MessageController::onSystemNotificationCountChanged(std::int64_t unreadCount) {
    systemUnreadCount_ = unreadCount;
    if (msgView_) {
        refreshContactBadge();
    }
}

void MessageController::onCustomNotifyChanged() {
    customSystemUnreadCount_ = customUnreadCount();
    refreshSettingBadge();
}

void MessageController::barRightOfAddAction() {
    popSelectView()->showPopView();
}

std::shared_ptr<PopOfSelectBookDownloadView> MessageController::popSelectView() {
    if (!popSelectView_) {
        const double width = FormMetrics().x(120, 200);
        const double screenWidth = ui::Screen::mainScreen().bounds().size.width;
        popSelectView_ = PopOfSelectBookDownloadView::create(
            {screenWidth - width, kPopUpTop, width, 0}, "", view(),
            std::dynamic_pointer_cast<PopViewDelegate>(shared_from_this()),
            {"添加好友", "创建讨论组", "创建班课群", "搜索班课群"}, ui::Color::clearColor(), 1);
    }
    return popSelectView_;
}

void MessageController::popDidSlected(std::int32_t index) {
    switch (index) {
        case kAddFriendRow:
            pushAnimated(std::make_shared<KOVAContactAddFriendViewController>());
            break;
        case kDiscussionGroupRow: {
            const auto account = client_->loginService()->currentAccount();
            presentMemberSelector([this, account](const std::vector<std::string>& chosen) {
                if (chosen.empty()) {
                    return;
                }
                KOVATeamCreation::createTeam(requests(), *this, {.name = "讨论组", .type = ImTeamTypeNormal},
                                             chosen, account);
            });
            break;
        }
        case kClassGroupRow: {
            const auto account = client_->loginService()->currentAccount();
            presentMemberSelector([this, account](const std::vector<std::string>& chosen) {
                KOVATeamCreation::createTeam(requests(), *this,
                                             {.name = "班课群",
                                              .type = ImTeamTypeAdvanced,
                                              .joinMode = ImTeamJoinModeNoAuth,
                                              .postscript = "邀请你加入群组"},
                                             chosen, account);
            });
            break;
        }
        case kSearchClassGroupRow:
            pushAnimated(std::make_shared<KOVASearchTeamViewController>());
            break;
        case kSettingsRow:
            gotoSettingView();
            break;
        default:
            break;
    }
}

void MessageController::presentMemberSelector(MemberSelection finished) {
    KOVATeamCreation::presentMemberSelector(requests(), std::move(finished));
}

void MessageController::gotoSettingView() {
    pushAnimated(std::make_shared<KOVASettingViewController>());
}

void MessageController::gotoSearchViewAction() {
    pushAnimated(std::make_shared<MessageSearchFriendController>());
}

void MessageController::pushAnimated(std::shared_ptr<ui::ViewController> screen) {
    if (const auto navigation = navigationController()) {
        navigation->pushViewController_animated(std::move(screen), true);
    }
}

}  // namespace parlivo
