#include "app/TabBarMainController.h"

#include <utility>

#include "account/screens/PersonalController.h"
#include "app/MainPageController.h"
#include "classes/ClassController.h"
#include "foundation/TabStacks.h"
#include "foundation/views/UIColorHex.h"
#include "messaging/home/MessageController.h"
#include "messaging/managers/KOVACustomNotificationDB.h"
#include "platform/core/SingleInstance.h"
#include "platform/core/Text.h"
#include "platform/im/ImClient.h"
#include "platform/ui/BundleImageName.h"
#include "platform/ui/Image.h"

namespace parlivo {

namespace {

constexpr const char* kCustomNotificationCountChanged = "KOVACustomNotificationCountChanged";

ui::Color opaque(std::uint32_t hex) {
    return UIColorHex::colorWithHex_alpha(hex, 1);
}

}  // namespace

TabBarMainController::TabBarMainController() = default;

TabBarMainController::~TabBarMainController() {
    if (const auto service = observedSystemNotifications_.lock()) {
        service->removeObserver(this);
    }
    if (const auto service = observedConversations_.lock()) {
        service->removeObserver(this);
    }
    NotificationCenter::defaultCenter().removeObserver(this);
}

std::shared_ptr<TabBarMainController> TabBarMainController::sharedMainTabBar() {
    return SingleInstance<TabBarMainController>::get();
}

void TabBarMainController::viewDidLoad() {
    TabBarController::viewDidLoad();
    initImData();
    initWithMainTab();
}

void TabBarMainController::initImData() {
    readUnreadCounts();
    const auto self = sharedAs<TabBarMainController>();
    const auto client = ImClient::instance();
    observedSystemNotifications_ = client->systemNotificationService();
    client->systemNotificationService()->addObserver(
        std::static_pointer_cast<ImSystemNotificationObserver>(self));
    observedConversations_ = client->conversationService();
    client->conversationService()->addObserver(std::static_pointer_cast<ImConversationObserver>(self));
    NotificationCenter::defaultCenter().addObserver(
        self, kCustomNotificationCountChanged, nullptr,
        [controller = self.get()](const Notification& notification) {
            // The centre calls only while the observer lives, and keeps it alive meanwhile.
            controller->onCustomNotifyChanged(notification);
        });
}

void TabBarMainController::initWithMainTab() {
    tabBar()->setBarTintColor(opaque(0xF9F9F9));
    const auto makeTab = [this](const std::string& tabTitle, const std::string& screenTitle,
                                const std::string& imageName, const std::string& selectedImageName,
                                std::shared_ptr<ui::ViewController> rootScreen) {
        // Only the roots keep the tab bar; every screen pushed over them hides it.
        rootScreen->setHidesBottomBarWhenPushed(false);
        return addSub_childVTitle_image_selectImg_childVCtr(tabTitle, screenTitle, imageName,
                                                            selectedImageName, rootScreen);
    };
    navMainPage_ = makeTab("学习", "学习", ui::bundleImageName("学习_未选"), ui::bundleImageName("学习_选中"),
                           std::make_shared<MainPageController>());
    navClass_ = makeTab("班级", "班级", ui::bundleImageName("班级_未选"), ui::bundleImageName("班级_选中"),
                        std::make_shared<ClassController>());
    navMessage_ = makeTab("Brimvale", "消息", ui::bundleImageName("Brimvale_未选"),
                          ui::bundleImageName("Brimvale_选中"), std::make_shared<MessageController>());
    navPersonal_ = makeTab("我的", "我的", ui::bundleImageName("我_未选"), ui::bundleImageName("我_选中"),
                           std::make_shared<PersonalController>());
    setViewControllers({navMainPage_, navClass_, navMessage_, navPersonal_});
    setSelectedIndex(0);
    showTotalOnMessageTab();
}

std::shared_ptr<BaseNavigationController> TabBarMainController::addSub_childVTitle_image_selectImg_childVCtr(
    const std::string& tabTitle, const std::string& screenTitle, const std::string& imageName,
    const std::string& selectedImageName, const std::shared_ptr<ui::ViewController>& rootScreen) {
    return TabStacks::makeTab(tabTitle, screenTitle, imageName, selectedImageName, rootScreen);
}

void TabBarMainController::badgeValueOfIndex_badgeValue(std::int32_t index, std::int32_t value) {
    if (index < 0 || index > 3 || static_cast<std::size_t>(index) >= viewControllers().size()) {
        return;
    }
    const auto& item = viewControllers()[static_cast<std::size_t>(index)]->tabBarItem();
    if (index == kMessageTabIndex && value == 0) {
        item->setBadgeValue(std::nullopt);
    } else {
        item->setBadgeValue(text::format("%d", value));
    }
}

std::int64_t TabBarMainController::totalUnreadCount() const {
    return sessionUnreadCount_ + systemUnreadCount_ + customSystemUnreadCount_;
}

void TabBarMainController::showTotalOnMessageTab() {
    badgeValueOfIndex_badgeValue(kMessageTabIndex, static_cast<std::int32_t>(totalUnreadCount()));
}

void TabBarMainController::refreshSessionBadge() {
    showTotalOnMessageTab();
}

void TabBarMainController::refreshContactBadge() {
    showTotalOnMessageTab();
}

void TabBarMainController::refreshSettingBadge() {
    showTotalOnMessageTab();
}

void TabBarMainController::tabbarClearHistory() {
    setSelectedIndex(0);
    for (const auto& navigation : tabStacks()) {
        if (navigation && navigation->topViewController() != navigation->visibleViewController()) {
            dismissViewOtherNavi(navigation);
        }
    }
    readUnreadCounts();
    initWithMainTab();
}

void TabBarMainController::dismissViewOtherNavi(
    const std::shared_ptr<ui::NavigationController>& navigationController) {
    TabStacks::dismissPresentedStacks(navigationController);
}

void TabBarMainController::didAddRecentSession(const ImRecentSession& recentSession,
                                               std::int64_t totalUnreadCount) {
    (void)recentSession;
    sessionCountChanged(totalUnreadCount);
}

void TabBarMainController::didUpdateRecentSession(const ImRecentSession& recentSession,
                                                  std::int64_t totalUnreadCount) {
    (void)recentSession;
    sessionCountChanged(totalUnreadCount);
}

void TabBarMainController::didRemoveRecentSession(const ImRecentSession& recentSession,
                                                  std::int64_t totalUnreadCount) {
    (void)recentSession;
    sessionCountChanged(totalUnreadCount);
}

void TabBarMainController::messagesDeletedInSession(const ImSession& session) {
    (void)session;
    sessionCountChanged(conversationUnreadCount());
}

void TabBarMainController::allMessagesDeleted() {
    sessionCountChanged(0);
}

void TabBarMainController::sessionCountChanged(std::int64_t unreadCount) {
    sessionUnreadCount_ = unreadCount;
    refreshSessionBadge();
}

void TabBarMainController::onSystemNotificationCountChanged(std::int64_t unreadCount) {
    systemUnreadCount_ = unreadCount;
    refreshContactBadge();
}

void TabBarMainController::onCustomNotifyChanged(const Notification& notification) {
    (void)notification;
    customSystemUnreadCount_ = customUnreadCount();
    refreshSettingBadge();
}

std::shared_ptr<ui::TabBarItem> TabBarMainController::itemBarByIndex(int index) {
    const auto stacks = tabStacks();
    const auto& stack = stacks[index >= 1 && index <= 3 ? static_cast<std::size_t>(index) : 0];
    return stack ? stack->tabBarItem() : nullptr;
}

void TabBarMainController::setBackgroundImage() {
    TabStacks::setBackgroundImage(*this);
}

void TabBarMainController::readUnreadCounts() {
    sessionUnreadCount_ = conversationUnreadCount();
    systemUnreadCount_ = ImClient::instance()->systemNotificationService()->allUnreadCount();
    customSystemUnreadCount_ = customUnreadCount();
}

std::int64_t TabBarMainController::conversationUnreadCount() {
    return ImClient::instance()->conversationService()->allUnreadCount();
}

std::int64_t TabBarMainController::customUnreadCount() {
    // The store exists only while a messaging account is signed in.
    const auto store = KOVACustomNotificationDB::sharedInstance();
    return store ? store->unreadCount() : 0;
}

std::array<std::shared_ptr<BaseNavigationController>, 4> TabBarMainController::tabStacks() const {
    return {navMainPage_, navClass_, navMessage_, navPersonal_};
}

}  // namespace parlivo
