/*
 * Runs the contacts screen: a table with a block of utility rows on top and the grouped contacts
 * below, plus a navigation button for adding friends and creating or finding groups. The table
 * reads from contacts_, which prepareData() builds anew; notices from the messaging client about
 * logins, users, friends, the block list and system notifications lead to refresh(), which
 * rebuilds it and reloads the table. Because rows can move or vanish between two rebuilds, the row
 * handlers look the member up again by index path and accept finding none. viewDidLoad() has to
 * run before the table callbacks, as it creates contacts_.
 */
#include "messaging/contacts/KOVAContactViewController.h"

#include <algorithm>

#include "messaging/contacts/friends/KOVAContactAddFriendViewController.h"
#include "messaging/contacts/list/KOVAContactDataMember.h"
#include "messaging/contacts/list/KOVAContactUtilMember.h"
#include "messaging/contacts/list/KOVAGroupedContacts.h"
#include "messaging/routes/MessagingRoutes.h"
#include "messaging/views/UIActionSheetKOVABlock.h"
#include "messaging/views/UIAlertViewKOVABlock.h"
#include "platform/chatkit/ChatKit.h"
#include "platform/chatkit/ChatKitContactPickConfig.h"
#include "platform/core/NotificationCenter.h"
#include "platform/im/ImClient.h"
#include "platform/im/ImLoginService.h"
#include "platform/im/ImSystemNotificationService.h"
#include "platform/im/ImTeamService.h"
#include "platform/im/ImUserService.h"
#include "platform/ui/ActionSheet.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/BarButtonItem.h"
#include "platform/ui/BundleImageName.h"
#include "platform/ui/Button.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/NavigationItem.h"

namespace parlivo {

namespace {

// The values are the positions of the titles in onOpera()'s sheet, so the two must be changed
// together.
enum ContactSheetButton : int {
    kContactSheetAddFriend = 0,
    kContactSheetClassGroup = 1,
    kContactSheetDiscussionGroup = 2,
    kContactSheetSearchTeam = 3,
};

// The delete alert has a cancel button and one other; 1 stands for the other, and any other index
// leaves the friend alone.
constexpr int kContactDeleteConfirmButton = 1;
constexpr double kContactNavButtonSize = 20;

// `vc` is a screen name that messagingRoutes() resolves when the row is tapped, so this table
// needs no screen headers.
struct ContactUtilRow {
    const char* title;
    const char* icon;
    const char* vc;
};

// The rows appear in this order. The first one's screen name is also compared in prepareData() to
// give it the unread count.
constexpr ContactUtilRow kContactUtilRows[] = {
    {"验证提醒", ui::bundleImageName("icon_notification_normal"), "KOVASystemNotificationViewController"},
    {"讨论组", ui::bundleImageName("icon_team_normal_normal"), "KOVANormalTeamListViewController"},
    {"班课群", ui::bundleImageName("icon_team_advance_normal"), "KOVAAdvancedTeamListViewController"},
    {"黑名单", ui::bundleImageName("icon_blacklist_normal"), "KOVABlackListViewController"},
};

// Null both for an empty member and for one that is not a contact item; callers test for it.
std::shared_ptr<KOVAContactItem> contactItemOf(const KOVAGroupMember& member) {
    return std::dynamic_pointer_cast<KOVAContactItem>(member);
}

}  // namespace

KOVAContactViewController::KOVAContactViewController() : client_(ImClient::instance()) {}

KOVAContactViewController::~KOVAContactViewController() {
    NotificationCenter::defaultCenter().removeObserver(this);
    // The client's services are joined at the end of viewDidLoad(), so a controller whose view
    // never loaded has nothing to leave there.
    if (observing_) {
        client_->systemNotificationService()->removeObserver(this);
        client_->loginService()->removeObserver(this);
        client_->userService()->removeObserver(this);
    }
}

void KOVAContactViewController::viewDidLoad() {
    ui::ViewController::viewDidLoad();
    // With hostUserInfos() set, this notice is not observed and the client's own notices alone
    // drive the refreshes.
    if (!ChatKit::shared().hostUserInfos()) {
        NotificationCenter::defaultCenter().addObserver(weak_from_this(), kChatKitUserInfoUpdatedNotice,
                                                        nullptr, [this](const Notification&) { refresh(); });
    }

    tableView_ = ui::TableView::create(view()->bounds());
    tableView_->setAutoresizingMask(ui::FlexibleWidth | ui::FlexibleHeight);
    // Needs the controller to be owned by a shared_ptr already, which is not yet so in the
    // constructor; hence the wiring happens here.
    const auto self = shared_from_this();
    tableView_->setDataSource(std::dynamic_pointer_cast<ui::TableViewDataSource>(self));
    tableView_->setDelegate(std::dynamic_pointer_cast<ui::TableViewDelegate>(self));
    auto insets = tableView_->separatorInset();
    insets.right = 0;
    tableView_->setSeparatorInset(insets);
    tableView_->setSectionIndexBackgroundColor(ui::Color::clearColor());
    // An empty footer keeps the table from drawing separator lines for empty rows below the last
    // one.
    tableView_->setTableFooterView(ui::View::create());
    view()->addSubview(tableView_);

    // Comes before the observers are added: a notice arriving at once then finds contacts_ in
    // place, and the table callbacks use it without a null check.
    prepareData();

    client_->systemNotificationService()->addObserver(
        std::dynamic_pointer_cast<ImSystemNotificationObserver>(self));
    client_->loginService()->addObserver(std::dynamic_pointer_cast<ImLoginObserver>(self));
    client_->userService()->addObserver(std::dynamic_pointer_cast<ImUserObserver>(self));
    // Set after all three services are joined; the destructor relies on it.
    observing_ = true;
}

void KOVAContactViewController::prepareData() {
    // A new object on each call, so nothing removed or added earlier carries over, and members
    // fetched before may no longer be in it.
    contacts_ = std::make_shared<KOVAGroupedContacts>();
    // Read once per rebuild; the text on the verification row stays as it is until the next one.
    const auto unread = client_->systemNotificationService()->allUnreadCount();

    setTitle("通讯录");
    setUpNavItem();

    std::vector<KOVAGroupMember> utilities;
    for (const auto& row : kContactUtilRows) {
        // Only the verification row counts anything.
        const bool counted = std::string(row.vc) == "KOVASystemNotificationViewController";
        utilities.push_back(std::make_shared<KOVAContactUtilMember>(
            KOVAContactUtilMember::Fields{row.title,
                                          counted ? std::to_string(unread) : std::string(),
                                          ui::Image::imageNamed(row.icon),
                                          row.vc,
                                          {},
                                          {}}));
    }
    const KOVAContactUtilItem group(std::move(utilities));
    // The utility group goes above the contact groups, which puts it in section 0; the index title
    // mapping further down depends on that.
    contacts_->addGroupAboveWithTitle_members(group.title(), group.members());
}

void KOVAContactViewController::setUpNavItem() {
    auto button = ui::Button::buttonWithType(ui::Button::Type::Custom);
    button->setImage_forState(ui::Image::imageNamed("icon_tinfo_normal"), ui::ControlStateNormal);
    button->setImage_forState(ui::Image::imageNamed("icon_tinfo_pressed"), ui::ControlStateHighlighted);
    button->addTarget(weak_from_this(), ui::TouchUpInside, [this](ui::Control&) { onOpera(); });
    // Has to come before the frame is read, since it sets the size that is then raised to the
    // minimum.
    button->sizeToFit();
    // A picture missing from the resources would leave nothing to press: the bar buttons' size.
    auto frame = button->frame();
    // Each side is raised on its own: 0 x 0 becomes 20 x 20, and 32 x 16 becomes 32 x 20.
    frame.size = {std::max(frame.size.width, kContactNavButtonSize),
                  std::max(frame.size.height, kContactNavButtonSize)};
    button->setFrame(frame);
    navigationItem()->setRightBarButtonItem(ui::BarButtonItem::withCustomView(button));
}

void KOVAContactViewController::refresh() {
    prepareData();
    // The table is created in viewDidLoad(), so a refresh before that rebuilds the data alone.
    // Otherwise the reload follows at once, so that the table's row counts match the new groups.
    if (tableView_) {
        tableView_->reloadData();
    }
}

void KOVAContactViewController::onOpera() {
    // Taken when the sheet opens and carried through the member selection, so the group is created
    // for the account that was current at that moment.
    const auto account = client_->loginService()->currentAccount();
    auto sheet = ui::ActionSheet::create("选择操作", {}, "取消", std::nullopt,
                                         {"添加好友", "创建高级群", "创建讨论组", "搜索高级群"});
    UIActionSheetKOVABlock::showInView_completionHandler(
        sheet, view(), requests().callback([this, account](int index) {
            // The index is the position of the tapped title, as in ContactSheetButton.
            switch (index) {
                case kContactSheetAddFriend:
                    push(std::make_shared<KOVAContactAddFriendViewController>());
                    break;
                case kContactSheetClassGroup:
                    presentMemberSelector([this, account](const std::vector<std::string>& picked) {
                        // Made even with nobody picked: the user alone in a new class group.
                        KOVATeamCreation::createTeam(requests(), *this,
                                                     {.name = "高级群",
                                                      .type = ImTeamTypeAdvanced,
                                                      .joinMode = ImTeamJoinModeNoAuth,
                                                      .postscript = "邀请你加入群组"},
                                                     picked, account);
                    });
                    break;
                case kContactSheetDiscussionGroup:
                    presentMemberSelector([this, account](const std::vector<std::string>& picked) {
                        // Picking nobody creates nothing here, in contrast to the class group
                        // above.
                        if (!picked.empty()) {
                            KOVATeamCreation::createTeam(requests(), *this,
                                                         {.name = "讨论组", .type = ImTeamTypeNormal}, picked,
                                                         account);
                        }
                    });
                    break;
                case kContactSheetSearchTeam:
                    messagingRoutes().openTeamSearch(*this);
                    break;
                default:
                    break;  // cancelled
            }
        }));
}

void KOVAContactViewController::presentMemberSelector(MemberSelection finished) {
    KOVATeamCreation::presentMemberSelector(requests(), std::move(finished));
}

void KOVAContactViewController::enterPersonalCard(const std::string& userId) {
    messagingRoutes().openPersonalCard(*this, userId);
}

void KOVAContactViewController::onEnterMyComputer() {
    const auto me = client_->loginService()->currentAccount();
    // The session's other side is the user's own account, so this opens a chat with oneself.
    messagingRoutes().openChat(*this, ImSession::make(me, ImSessionType::P2P));
}

void KOVAContactViewController::onPressUtilImage(const std::string& title) {
    toast("点我干嘛 我是<" + title + ">");
}

void KOVAContactViewController::onPressAvatar(const std::string& memberId) {
    enterPersonalCard(memberId);
}

void KOVAContactViewController::onSystemNotificationCountChanged(std::int64_t) {
    // The count passed in is ignored, because prepareData() asks the service for the total again.
    refresh();
}

void KOVAContactViewController::onLogin(int step) {
    // Other login steps are skipped: the rebuild waits until the data has been synchronised, and
    // without a loaded view there is nothing to show yet.
    if (step == kImLoginStepSyncOK && isViewLoaded()) {
        refresh();
    }
}

void KOVAContactViewController::onUserInfoChanged(const ImUser&) {
    // The whole table is rebuilt, not one row, since a changed user may belong in another group or
    // position.
    refresh();
}

void KOVAContactViewController::onFriendChanged(const ImUser&) {
    refresh();
}

void KOVAContactViewController::onBlackListChanged() {
    refresh();
}

int KOVAContactViewController::numberOfSectionsInTableView(ui::TableView&) {
    return contacts_->groupCount();
}

int KOVAContactViewController::tableView_numberOfRowsInSection(ui::TableView&, int section) {
    return contacts_->memberCountOfGroup(section);
}

std::shared_ptr<ui::TableViewCell> KOVAContactViewController::tableView_cellForRowAtIndexPath(
    ui::TableView& tableView, const ui::IndexPath& indexPath) {
    const auto member = contacts_->memberOfIndex(indexPath);
    const auto item = contactItemOf(member);
    if (!item) {
        // A row the table still counts after a friend was taken out, until the rebuild.
        return ui::TableViewCell::create(ui::TableViewCellStyle::Default, {});
    }
    // Two cell classes share this table. The item's cell name picks the class to create, and its
    // reuse id picks the queue, so items of different classes must not share a reuse id.
    const bool utility = item->cellName() == "KOVAContactUtilCell";
    auto cell = tableView.dequeueReusableCellWithIdentifier(item->reuseId());
    if (!cell) {
        // The cast gives both arms of the conditional a common pointer type; the two cell classes
        // would not convert to each other.
        cell = utility ? std::static_pointer_cast<ui::TableViewCell>(
                             ui::make<KOVAContactUtilCell>(ui::TableViewCellStyle::Default, item->reuseId()))
                       : ui::make<ChatKitContactDataCell>(ui::TableViewCellStyle::Default, item->reuseId());
    }
    // Set on every pass, because a reused cell still carries the accessory of the row it showed
    // before.
    cell->setAccessoryType(item->showAccessoryView() ? ui::TableViewCellAccessoryType::DisclosureIndicator
                                                     : ui::TableViewCellAccessoryType::None);
    // Branches on the actual class of the cell, so a dequeued cell and a new one are filled the
    // same way.
    if (const auto util = std::dynamic_pointer_cast<KOVAContactUtilCell>(cell)) {
        util->refreshWithContactItem(item);
        util->addDelegate(std::dynamic_pointer_cast<KOVAContactUtilCellDelegate>(shared_from_this()));
    } else if (const auto contact = std::dynamic_pointer_cast<ChatKitContactDataCell>(cell)) {
        contact->refreshUser(std::dynamic_pointer_cast<ChatKitGroupMember>(member));
        contact->setDelegate(std::dynamic_pointer_cast<ChatKitContactDataCellDelegate>(shared_from_this()));
    }
    return cell;
}

std::optional<std::string> KOVAContactViewController::tableView_titleForHeaderInSection(ui::TableView&,
                                                                                        int section) {
    return contacts_->titleOfGroup(section);
}

std::vector<std::string> KOVAContactViewController::sectionIndexTitlesForTableView(ui::TableView&) {
    return contacts_->sortedGroupTitles();
}

int KOVAContactViewController::tableView_sectionForSectionIndexTitle_atIndex(ui::TableView&,
                                                                             const std::string&, int index) {
    // The first index title arrives as 0 and leads to section 1, the first contact group.
    return index + 1;  // the utility group above has no entry
}

bool KOVAContactViewController::tableView_canEditRowAtIndexPath(ui::TableView&,
                                                                const ui::IndexPath& indexPath) {
    const auto item = contactItemOf(contacts_->memberOfIndex(indexPath));
    // Deletion works by user id, so a row without one cannot be swiped.
    return item && !item->userId().empty();
}

void KOVAContactViewController::tableView_commitEditingStyle_forRowAtIndexPath(
    ui::TableView&, ui::TableViewCellEditingStyle, const ui::IndexPath& indexPath) {
    const auto item = contactItemOf(contacts_->memberOfIndex(indexPath));
    // The row may have gone since the table last counted it; then no alert is shown.
    if (!item) {
        return;
    }
    // The friend is fixed now: a rebuild while the alert is up moves the rows under the index.
    const auto userId = item->userId();
    auto alert =
        ui::AlertView::create("删除好友", "删除好友后，将同时解除双方的好友关系", {}, "取消", {"确定"});
    UIAlertViewKOVABlock::showAlertWithCompletionHandler(alert,
                                                         requests().callback([this, userId](int index) {
                                                             // Cancelling ends here with nothing changed.
                                                             if (index == kContactDeleteConfirmButton) {
                                                                 deleteFriend(userId);
                                                             }
                                                         }));
}

void KOVAContactViewController::deleteFriend(const std::string& userId) {
    // Runs asynchronously: the row is taken out after the server has confirmed, and on an error
    // the contacts stay as they were and a toast appears.
    requests().call(&ImUserService::deleteFriend, client_->userService(), userId,
                    whenDone([this, userId] {
                        // The table follows at the rebuild the client's notice brings.
                        if (const auto member = contacts_->memberOfId(userId)) {
                            contacts_->removeGroupMember(member);
                        }
                    })
                        .withHud()
                        .toastOnError("删除失败"));
}

std::optional<double> KOVAContactViewController::tableView_heightForRowAtIndexPath(
    ui::TableView&, const ui::IndexPath& indexPath) {
    const auto item = contactItemOf(contacts_->memberOfIndex(indexPath));
    // A row without an item gets no height from here.
    return item ? std::optional<double>(item->uiHeight()) : std::nullopt;
}

void KOVAContactViewController::tableView_didSelectRowAtIndexPath(ui::TableView& tableView,
                                                                  const ui::IndexPath& indexPath) {
    // Done before any return below, so the highlight fades even when the tap leads nowhere.
    tableView.deselectRowAtIndexPath_animated(indexPath, true);
    const auto item = contactItemOf(contacts_->memberOfIndex(indexPath));
    if (!item) {
        return;
    }
    // The order decides what a tap does: a named operation wins over a screen name, and a row with
    // neither opens the personal card of its user.
    if (!item->selName().empty()) {
        // The one operation a row may name.
        if (item->selName() == "onEnterMyComputer") {
            onEnterMyComputer();
        }
        // Returns for an unknown operation name too, so such a row does not go on to the screen or
        // the card.
        return;
    }
    if (!item->vcName().empty()) {
        // A name the routes do not resolve gives null, and the tap then does nothing.
        if (auto screen = messagingRoutes().screenNamed(item->vcName())) {
            push(std::move(screen));
        }
        return;
    }
    enterPersonalCard(item->userId());
}

void KOVAContactViewController::push(std::shared_ptr<ui::ViewController> screen) {
    // Outside a navigation controller there is no stack to push on, and the screen is simply
    // released.
    if (const auto navigation = navigationController()) {
        navigation->pushViewController_animated(std::move(screen), true);
    }
}

void KOVAContactViewController::toast(const std::string& text) {
    requests().toast(text, ToastPlace::CentreOfStack);
}

}  // namespace parlivo
