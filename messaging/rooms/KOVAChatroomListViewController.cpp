/*
 * Fetches the rooms and shows them two to a collection section, so that a tile's section and item
 * together give its place in data_. A fetch starts from the refresh control, whose block stores
 * the answer, reloads the tiles and stops the spinner. A tapped tile sends an enter request with
 * the account's nickname and avatar; on success the returned member record is cached before the
 * live room is pushed. The enteringChatroom_ flag spans that request and keeps further taps out.
 */
#include "messaging/rooms/KOVAChatroomListViewController.h"

#include <algorithm>
#include <cmath>

#include <spdlog/spdlog.h>

#include "foundation/MessagingCallHandling.h"
#include "messaging/managers/KOVAChatroomManager.h"
#include "messaging/rooms/KOVALiveViewController.h"
#include "messaging/rooms/directory/KOVADemoService.h"
#include "messaging/rooms/views/KOVAChatroomListCell.h"
#include "platform/im/ImChatroom.h"
#include "platform/im/ImChatroomService.h"
#include "platform/im/ImClient.h"
#include "platform/im/ImLoginService.h"
#include "platform/im/ImUserService.h"
#include "platform/ui/CollectionView.h"
#include "platform/ui/NavigationController.h"
#include "platform/widgets/PullDownRefresh.h"

namespace parlivo {

namespace {

constexpr const char* kChatroomListReuseIdentifier = "ChatroomListReuseIdentity";
constexpr double kToastSeconds = 2;

}  // namespace

void KOVAChatroomListViewController::viewDidLoad() {
    ui::ViewController::viewDidLoad();
    setTitle("直播间");
    view()->setBackgroundColor(ui::Color::whiteColor());
    collectionView_ = ui::CollectionView::create(view()->bounds(), makeLayout());
    collectionView_->setAutoresizingMask(ui::FlexibleWidth | ui::FlexibleHeight);
    collectionView_->setBackgroundColor(ui::Color::whiteColor());
    collectionView_->setContentInset({5, 0, 5, 0});
    collectionView_->registerClass_forCellWithReuseIdentifier<KOVAChatroomListCell>(
        kChatroomListReuseIdentifier);
    // shared_from_this needs the controller to be owned by a shared_ptr already, so it cannot be
    // set up this way from a constructor.
    const auto self = shared_from_this();
    collectionView_->setDataSource(std::dynamic_pointer_cast<ui::CollectionViewDataSource>(self));
    collectionView_->setDelegate(std::dynamic_pointer_cast<ui::CollectionViewDelegate>(self));
    view()->addSubview(collectionView_);
    refreshControl_ = PullDownRefresh::attachTo(collectionView_, [this] { onPull2Refresh(); });
    // Recorded here so that a first layout pass at the same width does not reload the tiles again.
    laidOutWidth_ = view()->bounds().size.width;
    refresh();
}

void KOVAChatroomListViewController::viewWillAppear(bool animated) {
    ui::ViewController::viewWillAppear(animated);
    // Tries again after an empty or failed fetch. The spinner check keeps this from starting a
    // second fetch while the one from viewDidLoad is still running.
    if (data_.empty() && !refreshControl_->isRefreshing()) {
        refresh();
    }
}

void KOVAChatroomListViewController::viewDidLayoutSubviews() {
    ui::ViewController::viewDidLayoutSubviews();
    const double width = view()->bounds().size.width;
    if (laidOutWidth_ != width) {
        laidOutWidth_ = width;
        reloadCollectionView(true);
    }
}

void KOVAChatroomListViewController::didRotateFromInterfaceOrientation(int) {
    reloadCollectionView(true);
}

// The control runs its block when it starts spinning, whether pulled or started here.
void KOVAChatroomListViewController::refresh() {
    refreshControl_->beginRefreshing();
}

void KOVAChatroomListViewController::onPull2Refresh() {
    requests().call(
        &KOVADemoService::fetchDemoChatrooms, KOVADemoService::sharedService(),
        whenDone<KOVADemoError>([this](const std::optional<KOVADemoFetchChatroomTask::Rooms>& rooms) {
            // An answer without a list counts as an empty one and clears the tiles, while an error
            // leaves the earlier rooms in place.
            data_ = rooms.value_or(KOVADemoFetchChatroomTask::Rooms{});
            collectionView_->reloadData();
            refreshControl_->endRefreshing();
        }).onError([this](const KOVADemoError&) {
              refreshControl_->endRefreshing();
          }).toastOnError("请求失败 code:%zd", ToastPlace::Centre, kToastSeconds));
}

std::shared_ptr<ui::CollectionViewFlowLayout> KOVAChatroomListViewController::makeLayout() {
    // Three gaps are taken off: left edge, middle and right edge. At width 375 this gives (375 -
    // 30) / 2 = 172.5, floored to 172, and a height of 129. Rounding down keeps two tiles and
    // their gaps within the width (374 of 375).
    const double itemWidth = std::floor((view()->bounds().size.width - 3 * itemSpacing) / numberOfItems);
    const double itemHeight = itemWidth * 0.75;
    auto layout = std::make_shared<ui::CollectionViewFlowLayout>();
    layout->setMinimumInteritemSpacing(itemSpacing);
    layout->setMinimumLineSpacing(itemSpacing);
    layout->setSectionInset({5, itemSpacing, 5, itemSpacing});
    layout->setItemSize({itemWidth, itemHeight});
    return layout;
}

void KOVAChatroomListViewController::reloadCollectionView(bool) {
    // The tile size is fixed when a layout is made, so a new width needs a new layout.
    collectionView_->setCollectionViewLayout(makeLayout());
    collectionView_->reloadData();
}

const ImChatroom& KOVAChatroomListViewController::chatroomAtIndexPath(const ui::IndexPath& indexPath) const {
    // Section 2, item 1 is room 2 * 2 + 1 = 5. A path outside the list throws std::out_of_range.
    return *data_.at(static_cast<std::size_t>(indexPath.section * numberOfItems + indexPath.item()));
}

int KOVAChatroomListViewController::numberOfSectionsInCollectionView(ui::CollectionView&) {
    const int count = static_cast<int>(data_.size());
    // Rounds up so that an odd last room has its own section: 5 rooms give 6 / 2 = 3, and none
    // give 1 / 2 = 0.
    return (count + numberOfItems - 1) / numberOfItems;
}

int KOVAChatroomListViewController::collectionView_numberOfItemsInSection(ui::CollectionView&, int section) {
    // The last section may be short: with 5 rooms, section 2 holds min(2, 5 - 4) = 1 tile.
    return std::min(numberOfItems, static_cast<int>(data_.size()) - numberOfItems * section);
}

std::shared_ptr<ui::CollectionViewCell> KOVAChatroomListViewController::collectionView_cellForItemAtIndexPath(
    ui::CollectionView& collectionView, const ui::IndexPath& indexPath) {
    auto cell = collectionView.dequeueReusableCellWithReuseIdentifier_forIndexPath(
        kChatroomListReuseIdentifier, indexPath);
    std::static_pointer_cast<KOVAChatroomListCell>(cell)->refresh(chatroomAtIndexPath(indexPath));
    return cell;
}

void KOVAChatroomListViewController::collectionView_didSelectItemAtIndexPath(
    ui::CollectionView& collectionView, const ui::IndexPath& indexPath) {
    // Comes before the check below, so that an ignored tap leaves no tile highlighted.
    collectionView.deselectItemAtIndexPath_animated(indexPath, false);
    if (enteringChatroom_) {
        return;
    }
    enter(chatroomAtIndexPath(indexPath));
}

void KOVAChatroomListViewController::enter(const ImChatroom& chatroom) {
    const auto client = ImClient::instance();
    const auto user = client->userService()->userInfo(client->loginService()->currentAccount());
    // Without a stored profile the room is entered with a default ImUserInfo.
    const auto profile = user && user->userInfo ? *user->userInfo : ImUserInfo{};
    enteringChatroom_ = true;
    // Copied because the reference points into a room held by data_, which a refresh may replace
    // before the error handler uses the id.
    const std::string roomId = chatroom.roomId;
    requests().call(&ImChatroomService::enterChatroom, client->chatroomService(),
                    ImChatroomEnterRequest{roomId, profile.nickName, profile.avatarUrl},
                    whenDone([this](const ImChatroom& entered, const ImChatroomMember& me) {
                        // Cleared on failure too; otherwise the list would ignore every later tap.
                        enteringChatroom_ = false;
                        if (const auto manager = KOVAChatroomManager::sharedInstance()) {
                            manager->cacheMyInfo_roomId(std::make_shared<ImChatroomMember>(me),
                                                        entered.roomId);
                        }
                        navigationController()->pushViewController_animated(
                            KOVALiveViewController::initWithChatroom(entered), true);
                    })
                        .withHud()
                        .toastOnError("进入失败 code:%zd")
                        .onError([this, roomId](const ImError& error) {
                            enteringChatroom_ = false;
                            spdlog::error("enter room {} failed {} {}", roomId, error.code, error.message);
                        }));
}

}  // namespace parlivo
