#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "foundation/BaseViewController.h"
#include "foundation/popups/PopViewDelegate.h"
#include "messaging/util/KOVATeamCreation.h"
#include "platform/im/ImConversationObserver.h"
#include "platform/im/ImSystemNotificationObserver.h"

namespace parlivo {

class ImClient;
class KOVAContactViewController;
class KOVASessionListViewController;
class MessageView;
class PopOfSelectBookDownloadView;
struct ImCreateTeamOption;

// The messaging home, root of the messaging tab: the recent sessions and the contacts as two
// pages under a switch whose buttons carry the unread counts, the settings on the left and the
// "+" menu (friends, new groups, group search) and the search on the right.
class MessageController : public BaseViewController,
                          public PopViewDelegate,
                          public ImSystemNotificationObserver,
                          public ImConversationObserver {
  public:
    // The finish callback of the friend picker: the accounts chosen.
    using MemberSelection = KOVATeamCreation::MemberSelection;

    MessageController();
    ~MessageController() override;

    void viewDidLoad() override;
    // The messaging home leaves its stack without animation.
    bool willBePoppedAnimated(bool) override { return false; }
    void backAction() override;

    void initZynData();
    void setUpViews();
    void refreshSessionBadge();
    void refreshContactBadge();
    // The custom notifications' count is kept but drawn nowhere on this screen.
    void refreshSettingBadge() {}
    // Told by the switch after each page change; nothing more to do.
    void sessionAction() {}
    void contactorAction() {}

    void barRightOfAddAction();
    std::shared_ptr<PopOfSelectBookDownloadView> popSelectView();
    void popDidSlected(std::int32_t index) override;
    void presentMemberSelector(MemberSelection finished);
    void gotoSettingView();
    void gotoSearchViewAction();

    const std::shared_ptr<MessageView>& msgView() const { return msgView_; }
    const std::shared_ptr<KOVASessionListViewController>& sessionView() const { return sessionView_; }
    const std::shared_ptr<KOVAContactViewController>& contactoView() const { return contactoView_; }
    std::int64_t sessionUnreadCount() const { return sessionUnreadCount_; }
    std::int64_t systemUnreadCount() const { return systemUnreadCount_; }
    std::int64_t customSystemUnreadCount() const { return customSystemUnreadCount_; }

    // ImConversationObserver
    void didAddRecentSession(const ImRecentSession& recentSession, std::int64_t totalUnreadCount) override;
    void didUpdateRecentSession(const ImRecentSession& recentSession, std::int64_t totalUnreadCount) override;
    void didRemoveRecentSession(const ImRecentSession& recentSession, std::int64_t totalUnreadCount) override;
    void messagesDeletedInSession(const ImSession& session) override;
    void allMessagesDeleted() override;
    // ImSystemNotificationObserver
    void onSystemNotificationCountChanged(std::int64_t unreadCount) override;

  private:
    void sessionCountChanged(std::int64_t unreadCount);
    void onCustomNotifyChanged();
    void pushAnimated(std::shared_ptr<ui::ViewController> screen);

    std::shared_ptr<ImClient> client_;
    std::shared_ptr<MessageView> msgView_;
    std::shared_ptr<PopOfSelectBookDownloadView> popSelectView_;
    std::shared_ptr<KOVAContactViewController> contactoView_;
    std::shared_ptr<KOVASessionListViewController> sessionView_;
    std::int64_t sessionUnreadCount_ = 0;
    std::int64_t systemUnreadCount_ = 0;
    std::int64_t customSystemUnreadCount_ = 0;
};

}  // namespace parlivo
