#pragma once

#include <memory>
#include <optional>

#include "foundation/WithScreenRequests.h"
#include "platform/im/ImChatroom.h"
#include "platform/im/ImUserObserver.h"
#include "platform/ui/ViewController.h"

namespace parlivo {

class KOVALiveBroadcastView;
class KOVALiveMasterInfoView;
struct Notification;

// The live room's host page: the host's card above the room's announcement. The room and the
// host's record are fetched at creation and again when the page shows after more than a minute.
// The card is drawn again whenever a profile changes.
class KOVALiveInfoViewController : public WithScreenRequests<ui::ViewController>, public ImUserObserver {
  public:
    static constexpr double masterInfoViewHeight = 80;
    static constexpr double maxCacheTime = 60.0;

    explicit KOVALiveInfoViewController(ImChatroom chatroom) : chatroom_(std::move(chatroom)) {}
    ~KOVALiveInfoViewController() override;
    static std::shared_ptr<KOVALiveInfoViewController> initWithChatroom(const ImChatroom& chatroom);

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewDidLayoutSubviews() override;

    // Fetches the room and the host when the last fetch is more than maxCacheTime old.
    void checkNeedRequest();
    void requestChatroom();
    void requestMaster();
    void refresh();
    // The host's changed record, when the kit's member notification carries one, shows on the
    // card; other members' records are ignored.
    void chatroomManagerDidUpdate(const Notification& notification);
    // A profile changed: the host card is drawn again from the host's record and the room.
    void onUserInfoChanged(const ImUser& user) override;

    const ImChatroom& chatroom() const { return chatroom_; }
    const std::optional<ImChatroomMember>& master() const { return master_; }
    const std::shared_ptr<KOVALiveMasterInfoView>& masterInfoView() const { return masterInfoView_; }
    const std::shared_ptr<KOVALiveBroadcastView>& liveBroadcastView() const { return liveBroadcastView_; }

  private:
    ImChatroom chatroom_;
    std::optional<ImChatroomMember> master_;
    double lastRequestTime_ = 0;
    std::shared_ptr<KOVALiveMasterInfoView> masterInfoView_;
    std::shared_ptr<KOVALiveBroadcastView> liveBroadcastView_;
};

}  // namespace parlivo
