#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>

#include "foundation/BaseNavigationController.h"
#include "platform/core/NotificationCenter.h"
#include "platform/im/ImConversationService.h"
#include "platform/im/ImSystemNotificationService.h"
#include "platform/ui/TabBarController.h"
#include "platform/ui/TabBarItem.h"

namespace parlivo {

// The application's main frame: four tabs (study, class, messaging, personal), each one
// navigation stack. The messaging tab's badge shows the sum of the unread conversations,
// the unread system notifications and the unread custom notifications; it is the only badge
// the application shows. When the signed-in user changes, every tab is rebuilt from a fresh
// root screen.
class TabBarMainController : public ui::TabBarController,
                             public ImConversationObserver,
                             public ImSystemNotificationObserver {
  public:
    static constexpr int kMessageTabIndex = 2;

    TabBarMainController();
    ~TabBarMainController() override;

    // The one instance, created on first use.
    static std::shared_ptr<TabBarMainController> sharedMainTabBar();

    // Reads the unread counts, starts observing them, then builds the tabs.
    void viewDidLoad() override;
    void initImData();
    // Builds (or rebuilds) the four tabs, selects the first and shows the messaging badge.
    void initWithMainTab();
    // Wraps `rootScreen`, titled `screenTitle`, in a new navigation stack whose tab item shows
    // `tabTitle` and the two images (the selected one untinted).
    std::shared_ptr<BaseNavigationController> addSub_childVTitle_image_selectImg_childVCtr(
        const std::string& tabTitle, const std::string& screenTitle, const std::string& imageName,
        const std::string& selectedImageName, const std::shared_ptr<ui::ViewController>& rootScreen);

    // Tabs 0 to 3 show `value` as their badge; on the messaging tab 0 shows none. Any other
    // index changes nothing.
    void badgeValueOfIndex_badgeValue(std::int32_t index, std::int32_t value);
    // Each shows the current total on the messaging tab.
    void refreshSessionBadge();
    void refreshContactBadge();
    void refreshSettingBadge();

    // Puts every tab back to a fresh root screen on the first tab, closing the navigation
    // stacks presented over the tabs and reading the unread counts again.
    void tabbarClearHistory();
    // Closes the navigation stacks presented over `navigationController`, innermost first,
    // without animation. A presented screen outside any navigation stack stays.
    void dismissViewOtherNavi(const std::shared_ptr<ui::NavigationController>& navigationController);

    // The conversation service's unread total changed (given, or read again).
    void didAddRecentSession(const ImRecentSession& recentSession, std::int64_t totalUnreadCount) override;
    void didUpdateRecentSession(const ImRecentSession& recentSession, std::int64_t totalUnreadCount) override;
    void didRemoveRecentSession(const ImRecentSession& recentSession, std::int64_t totalUnreadCount) override;
    void messagesDeletedInSession(const ImSession& session) override;
    void allMessagesDeleted() override;
    void onSystemNotificationCountChanged(std::int64_t unreadCount) override;
    // "KOVACustomNotificationCountChanged": the stored custom notifications changed.
    void onCustomNotifyChanged(const Notification& notification);

    // The item of tab 1, 2 or 3; tab 0's for any other index.
    std::shared_ptr<ui::TabBarItem> itemBarByIndex(int index);
    // A transparent bar background and shadow, then the "tabbar_background" image.
    void setBackgroundImage();

    const std::shared_ptr<BaseNavigationController>& navMainPage() const { return navMainPage_; }
    const std::shared_ptr<BaseNavigationController>& navClass() const { return navClass_; }
    const std::shared_ptr<BaseNavigationController>& navMessage() const { return navMessage_; }
    const std::shared_ptr<BaseNavigationController>& navPersonal() const { return navPersonal_; }
    std::int64_t sessionUnreadCount() const { return sessionUnreadCount_; }
    std::int64_t systemUnreadCount() const { return systemUnreadCount_; }
    std::int64_t customSystemUnreadCount() const { return customSystemUnreadCount_; }

  private:
    // The messaging total shown on the badge.
    std::int64_t totalUnreadCount() const;
    void showTotalOnMessageTab();
    void sessionCountChanged(std::int64_t unreadCount);
    // Reads the three counts from their sources.
    void readUnreadCounts();
    static std::int64_t conversationUnreadCount();
    static std::int64_t customUnreadCount();
    std::array<std::shared_ptr<BaseNavigationController>, 4> tabStacks() const;

    std::shared_ptr<BaseNavigationController> navMainPage_;
    std::shared_ptr<BaseNavigationController> navClass_;
    std::shared_ptr<BaseNavigationController> navMessage_;
    std::shared_ptr<BaseNavigationController> navPersonal_;
    std::int64_t sessionUnreadCount_ = 0;
    std::int64_t systemUnreadCount_ = 0;
    std::int64_t customSystemUnreadCount_ = 0;
    // Where the observers were registered, to unregister from the same services.
    std::weak_ptr<ImConversationService> observedConversations_;
    std::weak_ptr<ImSystemNotificationService> observedSystemNotifications_;
};

}  // namespace parlivo
