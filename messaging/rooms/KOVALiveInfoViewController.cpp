/*
 * Keeps the host's card and the announcement in step with two local copies, chatroom_ and master_.
 * Fetches replace either copy and kit notifications can replace master_, after which the views are
 * drawn from the copies. The first fetch starts before the views exist, so refresh() has to cope
 * with an unloaded view, while the observer callbacks are registered only once the views are made.
 */
#include "messaging/rooms/KOVALiveInfoViewController.h"

#include <vector>

#include "messaging/rooms/views/KOVALiveBroadcastView.h"
#include "messaging/rooms/views/KOVALiveMasterInfoView.h"
#include "platform/chatkit/ChatKit.h"
#include "platform/core/Clock.h"
#include "platform/core/NotificationCenter.h"
#include "platform/im/ImChatroomService.h"
#include "platform/im/ImClient.h"
#include "platform/im/ImUserService.h"

namespace parlivo {

// The fetch starts here and not in the constructor, so a shared_ptr already owns the page when its
// requests are made; inside a constructor weak_from_this() is still empty.
std::shared_ptr<KOVALiveInfoViewController> KOVALiveInfoViewController::initWithChatroom(
    const ImChatroom& chatroom) {
    auto page = std::make_shared<KOVALiveInfoViewController>(chatroom);
    page->checkNeedRequest();
    return page;
}

KOVALiveInfoViewController::~KOVALiveInfoViewController() {
    NotificationCenter::defaultCenter().removeObserver(this);
    // The client is tested for null so that the page can also be destroyed when there is none.
    if (const auto client = ImClient::instance()) {
        client->userService()->removeObserver(this);
    }
}

void KOVALiveInfoViewController::viewDidLoad() {
    ui::ViewController::viewDidLoad();
    view()->setBackgroundColor(
        ui::Color::colorWithRed_green_blue_alpha(237 / 255.0, 241 / 255.0, 245 / 255.0, 1));
    const double width = view()->bounds().size.width;
    masterInfoView_ = ui::make<KOVALiveMasterInfoView>(ui::Rect{0, 0, width, masterInfoViewHeight});
    view()->addSubview(masterInfoView_);
    // The height stays 0 until viewDidLayoutSubviews() gives the view the rest of the page.
    liveBroadcastView_ = ui::make<KOVALiveBroadcastView>(ui::Rect{0, 0, width, 0});
    liveBroadcastView_->setAutoresizingMask(ui::FlexibleWidth);
    view()->addSubview(liveBroadcastView_);
    // Draws whatever has already arrived: an answer that came before the view was loaded was
    // stored, but refresh() returned early.
    refresh();
    // Both observers are added after masterInfoView_ is set, because their handlers use it without
    // a check.
    NotificationCenter::defaultCenter().addObserver(
        weak_from_this(), kChatKitChatroomMemberInfoUpdatedNotification, nullptr,
        [this](const Notification& notification) { chatroomManagerDidUpdate(notification); });
    ImClient::instance()->userService()->addObserver(sharedAs<KOVALiveInfoViewController>());
}

void KOVALiveInfoViewController::viewWillAppear(bool animated) {
    ui::ViewController::viewWillAppear(animated);
    checkNeedRequest();
}

void KOVALiveInfoViewController::viewDidLayoutSubviews() {
    ui::ViewController::viewDidLayoutSubviews();
    const auto page = view()->bounds().size;
    // The card ends at 10 + 80 = 90, so on a page 600 points high the announcement gets 510.
    masterInfoView_->setFrame({0, 10, page.width, masterInfoViewHeight});
    const double cardBottom = masterInfoView_->frame().maxY();
    liveBroadcastView_->setFrame({0, cardBottom, page.width, page.height - cardBottom});
}

void KOVALiveInfoViewController::checkNeedRequest() {
    const double now = Clock::currentTime();
    // The comparison is strict: after a fetch at 1000, a check at 1060 does nothing and one at
    // 1061 fetches again.
    if (now - lastRequestTime_ > maxCacheTime) {
        requestChatroom();
        requestMaster();
        // The time is noted when the requests go out, not when they succeed, so after a failure
        // this method also waits out maxCacheTime.
        lastRequestTime_ = now;
    }
}

// A failed fetch keeps what the page shows.
void KOVALiveInfoViewController::requestChatroom() {
    ImClient::instance()->chatroomService()->fetchChatroomInfo(
        chatroom_.roomId,
        requests().callback([this](const std::optional<ImError>& error, const ImChatroom& room) {
            if (!error) {
                chatroom_ = room;
                refresh();
            }
        }));
}

// Asks for the creator held in chatroom_ at this moment, without waiting for the answer to
// requestChatroom().
void KOVALiveInfoViewController::requestMaster() {
    ImClient::instance()->chatroomService()->fetchChatroomMembersByIds(
        {chatroom_.roomId, {chatroom_.creator}},
        requests().callback(
            [this](const std::optional<ImError>& error, const std::vector<ImChatroomMember>& members) {
                if (!error) {
                    // A successful but empty answer clears master_, whereas an error leaves the
                    // old record; front() must not be called on an empty list.
                    master_ = members.empty() ? std::nullopt : std::optional(members.front());
                    refresh();
                }
            }));
}

void KOVALiveInfoViewController::refresh() {
    if (!isViewLoaded()) {
        return;
    }
    if (master_) {
        masterInfoView_->refresh_chatroom(*master_, chatroom_);
    }
    liveBroadcastView_->refresh(chatroom_);
}

// The changed user is not compared with the host, so a change to any profile redraws the card once
// master_ is known.
void KOVALiveInfoViewController::onUserInfoChanged(const ImUser&) {
    if (master_) {
        masterInfoView_->refresh_chatroom(*master_, chatroom_);
    }
}

void KOVALiveInfoViewController::chatroomManagerDidUpdate(const Notification& notification) {
    if (!master_) {
        return;
    }
    for (const auto& member : ChatKit::chatroomMembersOf(notification)) {
        if (member.userId == master_->userId) {
            master_ = member;
            masterInfoView_->refresh_chatroom(*master_, chatroom_);
            return;
        }
    }
}

}  // namespace parlivo
