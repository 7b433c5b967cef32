#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/im/ImConversationObserver.h"
#include "platform/im/ImSystemNotificationObserver.h"
#include "platform/ui/TabBarController.h"

namespace parlivo {

class ImClient;
class KOVANavigationHandler;

// The messaging tabs, in tab order.
enum class KOVAMainTabType { Session = 0, Contact = 1, Chatroom = 2, Setting = 3 };

// What one tab shows: the class of its root screen, its item and the badge it starts with
// (none for a tab that never has one).
struct KOVATabInfo {
    std::string vc;
    std::string title;
    std::string image;
    std::string selectedImage;
    std::optional<std::int64_t> badgeValue;
};

// A messaging tab controller of its own, which only the messaging-only sign-in makes the
// window's root: conversations, contacts, chat rooms and settings, each in a navigation stack,
// with the unread counts of the messaging client as badges.
class KOVAMainTabController : public ui::TabBarController,
                              public ImSystemNotificationObserver,
                              public ImConversationObserver {
  public:
    KOVAMainTabController();
    ~KOVAMainTabController() override;

    // The root screen of the application's window when it is one of these, else null (always
    // null while the application's own tab bar is the root).
    static std::shared_ptr<KOVAMainTabController> instance();

    void viewDidLoad() override;
    // Every appearance sets the status bar up.
    void viewWillAppear(bool animated) override;
    void viewDidLayoutSubviews() override;
    bool shouldAutorotate() const override;
    unsigned supportedInterfaceOrientations() const override;

    // Reads the three counts and answers the tab types in order.
    std::vector<KOVAMainTabType> tabbars();
    void setUpSubNav();
    // The description of a tab, none for another type. Built once, with the counts of then.
    std::optional<KOVATabInfo> vcInfoForTabType(int type);
    void refreshSessionBadge();
    void refreshContactBadge();
    void refreshSettingBadge();
    void onCustomNotifyChanged();
    // The application's status bar in the default style.
    void setUpStatusBar();

    const std::vector<std::shared_ptr<KOVANavigationHandler>>& navigationHandlers() const {
        return navigationHandlers_;
    }

    // ImConversationObserver
    void didAddRecentSession(const ImRecentSession& recentSession, std::int64_t totalUnreadCount) override;
    void didUpdateRecentSession(const ImRecentSession& recentSession, std::int64_t totalUnreadCount) override;
    void didRemoveRecentSession(const ImRecentSession& recentSession, std::int64_t totalUnreadCount) override;
    void messagesDeletedInSession(const ImSession& session) override;
    void allMessagesDeleted() override;
    // ImSystemNotificationObserver
    void onSystemNotificationCountChanged(std::int64_t unreadCount) override;

  private:
    void refreshBadge(KOVAMainTabType type, std::int64_t count);

    std::shared_ptr<ImClient> client_;
    std::vector<std::shared_ptr<KOVANavigationHandler>> navigationHandlers_;
    std::int64_t sessionUnreadCount_ = 0;
    std::int64_t systemUnreadCount_ = 0;
    std::int64_t customSystemUnreadCount_ = 0;
    std::optional<std::map<int, KOVATabInfo>> configs_;
};

}  // namespace parlivo
