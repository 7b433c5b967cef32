#include "messaging/home/KOVAMainTabController.h"

#include <functional>

#include "messaging/config/KOVABundleSetting.h"
#include "messaging/contacts/KOVAContactViewController.h"
#include "messaging/conversations/KOVASessionListViewController.h"
#include "messaging/managers/BadgeCounts.h"
#include "messaging/managers/KOVACustomNotificationDB.h"
#include "messaging/managers/KOVANotificationCenter.h"
#include "messaging/navigation/KOVANavigationHandler.h"
#include "messaging/rooms/KOVAChatroomListViewController.h"
#include "messaging/settings/general/KOVASettingViewController.h"
#include "platform/core/NotificationCenter.h"
#include "platform/im/ImClient.h"
#include "platform/im/ImConversationService.h"
#include "platform/im/ImSystemNotificationService.h"
#include "platform/ui/Application.h"
#include "platform/ui/BundleImageName.h"
#include "platform/ui/Image.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Screen.h"
#include "platform/ui/TabBarItem.h"
#include "platform/ui/Window.h"

namespace parlivo {

namespace {

std::int64_t mainTabCustomUnreadCount() {
    // The store exists only while a messaging account is signed in.
    const auto store = KOVACustomNotificationDB::sharedInstance();
    return store ? store->unreadCount() : 0;
}

template <class Screen>
std::shared_ptr<ui::ViewController> mainTabMake() {
    return std::make_shared<Screen>();
}

// The root screens of the tabs, by class name.
std::shared_ptr<ui::ViewController> mainTabScreenNamed(const std::string& name) {
    static const std::map<std::string, std::function<std::shared_ptr<ui::ViewController>()>> makers = {
        {"KOVASessionListViewController", mainTabMake<KOVASessionListViewController>},
        {"KOVAContactViewController", mainTabMake<KOVAContactViewController>},
        {"KOVAChatroomListViewController", mainTabMake<KOVAChatroomListViewController>},
        {"KOVASettingViewController", mainTabMake<KOVASettingViewController>},
    };
    const auto maker = makers.find(name);
    return maker == makers.end() ? nullptr : maker->second();
}

std::optional<std::string> mainTabBadgeText(std::int64_t count) {
    return count == 0 ? std::nullopt : std::optional<std::string>(std::to_string(count));
}

}  // namespace

KOVAMainTabController::KOVAMainTabController() : client_(ImClient::instance()) {}

KOVAMainTabController::~KOVAMainTabController() {
    client_->systemNotificationService()->removeObserver(this);
    client_->conversationService()->removeObserver(this);
    NotificationCenter::defaultCenter().removeObserver(this);
}

std::shared_ptr<KOVAMainTabController> KOVAMainTabController::instance() {
    const auto& delegate = ui::Application::sharedApplication().delegate();
    const auto window = delegate ? delegate->window() : nullptr;
    return window ? std::dynamic_pointer_cast<KOVAMainTabController>(window->rootViewController()) : nullptr;
}

void KOVAMainTabController::viewDidLoad() {
    ui::TabBarController::viewDidLoad();
    setUpSubNav();
    observeBadgeCounts(*client_, sharedAs<KOVAMainTabController>(), [this] { onCustomNotifyChanged(); });
}

void KOVAMainTabController::viewWillAppear(bool animated) {
    ui::TabBarController::viewWillAppear(animated);
    setUpStatusBar();
}

void KOVAMainTabController::viewDidLayoutSubviews() {
    ui::TabBarController::viewDidLayoutSubviews();
    view()->setFrame(ui::Screen::mainScreen().bounds());
}

bool KOVAMainTabController::shouldAutorotate() const {
    if (!KOVABundleSetting::sharedConfig()->enableRotate()) {
        return false;
    }
    const auto selected = selectedViewController();
    return selected ? selected->shouldAutorotate() : ui::TabBarController::shouldAutorotate();
}

unsigned KOVAMainTabController::supportedInterfaceOrientations() const {
    if (!KOVABundleSetting::sharedConfig()->enableRotate()) {
        return ui::InterfaceOrientationMaskPortrait;
    }
    const auto selected = selectedViewController();
    return selected ? selected->supportedInterfaceOrientations()
                    : ui::TabBarController::supportedInterfaceOrientations();
}

std::vector<KOVAMainTabType> KOVAMainTabController::tabbars() {
    sessionUnreadCount_ = client_->conversationService()->allUnreadCount();
    systemUnreadCount_ = client_->systemNotificationService()->allUnreadCount();
    customSystemUnreadCount_ = mainTabCustomUnreadCount();
    return {KOVAMainTabType::Session, KOVAMainTabType::Contact, KOVAMainTabType::Chatroom,
            KOVAMainTabType::Setting};
}

void KOVAMainTabController::setUpSubNav() {
    std::vector<std::shared_ptr<ui::ViewController>> stacks;
    std::vector<std::shared_ptr<KOVANavigationHandler>> handlers;
    for (const auto type : tabbars()) {
        const int index = static_cast<int>(stacks.size());
        const auto info = vcInfoForTabType(static_cast<int>(type));
        const auto screen = mainTabScreenNamed(info->vc);
        // The tab bar stays while a tab's root screen shows.
        screen->setHidesBottomBarWhenPushed(false);
        const auto stack = ui::NavigationController::withRootViewController<ui::NavigationController>(screen);
        const auto item = ui::TabBarItem::withTitle_image_selectedImage(
            info->title, ui::Image::imageNamed(info->image), ui::Image::imageNamed(info->selectedImage));
        item->setTag(index);
        if (info->badgeValue) {
            item->setBadgeValue(mainTabBadgeText(*info->badgeValue));
        }
        stack->setTabBarItem(item);
        const auto handler = KOVANavigationHandler::initWithNavigationController(stack);
        stack->setDelegate(handler);
        stacks.push_back(stack);
        handlers.push_back(handler);
    }
    setViewControllers(std::move(stacks));
    navigationHandlers_ = std::move(handlers);
}

std::optional<KOVATabInfo> KOVAMainTabController::vcInfoForTabType(int type) {
    if (!configs_) {
        configs_ = std::map<int, KOVATabInfo>{
            {0,
             {"KOVASessionListViewController", "会话", ui::bundleImageName("icon_message_normal"),
              ui::bundleImageName("icon_message_pressed"), sessionUnreadCount_}},
            {1,
             {"KOVAContactViewController", "通讯录", ui::bundleImageName("icon_contact_normal"),
              ui::bundleImageName("icon_contact_pressed"), systemUnreadCount_}},
            {2,
             {"KOVAChatroomListViewController",
              "直播间",
              ui::bundleImageName("icon_chatroom_normal"),
              ui::bundleImageName("icon_chatroom_pressed"),
              {}}},
            {3,
             {"KOVASettingViewController", "设置", ui::bundleImageName("icon_setting_normal"),
              ui::bundleImageName("icon_setting_pressed"), customSystemUnreadCount_}},
        };
    }
    const auto info = configs_->find(type);
    return info == configs_->end() ? std::nullopt : std::optional<KOVATabInfo>(info->second);
}

void KOVAMainTabController::refreshBadge(KOVAMainTabType type, std::int64_t count) {
    const auto& tabs = viewControllers();
    const auto index = static_cast<std::size_t>(type);
    if (index < tabs.size()) {
        tabs[index]->tabBarItem()->setBadgeValue(mainTabBadgeText(count));
    }
}

void KOVAMainTabController::refreshSessionBadge() {
    refreshBadge(KOVAMainTabType::Session, sessionUnreadCount_);
}

void KOVAMainTabController::refreshContactBadge() {
    refreshBadge(KOVAMainTabType::Contact, systemUnreadCount_);
}

void KOVAMainTabController::refreshSettingBadge() {
    refreshBadge(KOVAMainTabType::Setting, customSystemUnreadCount_);
}

void KOVAMainTabController::onCustomNotifyChanged() {
    customSystemUnreadCount_ = mainTabCustomUnreadCount();
    refreshSettingBadge();
}

void KOVAMainTabController::setUpStatusBar() {
    ui::Application::sharedApplication().setStatusBarStyle(ui::Application::StatusBarStyle::Default);
}

void KOVAMainTabController::didAddRecentSession(const ImRecentSession&, std::int64_t totalUnreadCount) {
    sessionUnreadCount_ = totalUnreadCount;
    refreshSessionBadge();
}

void KOVAMainTabController::didUpdateRecentSession(const ImRecentSession&, std::int64_t totalUnreadCount) {
    sessionUnreadCount_ = totalUnreadCount;
    refreshSessionBadge();
}

void KOVAMainTabController::didRemoveRecentSession(const ImRecentSession&, std::int64_t totalUnreadCount) {
    sessionUnreadCount_ = totalUnreadCount;
    refreshSessionBadge();
}

void KOVAMainTabController::messagesDeletedInSession(const ImSession&) {
    sessionUnreadCount_ = client_->conversationService()->allUnreadCount();
    refreshSessionBadge();
}

void KOVAMainTabController::allMessagesDeleted() {
    sessionUnreadCount_ = 0;
    refreshSessionBadge();
}

void KOVAMainTabController::onSystemNotificationCountChanged(std::int64_t unreadCount) {
    systemUnreadCount_ = unreadCount;
    refreshContactBadge();
}

}  // namespace parlivo
