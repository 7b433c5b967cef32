/*
 * Loads a room's members page by page, the fixed ones before the guests, and keeps them sorted by
 * role in members_, which the table rows index directly. The first page decides whether a pull-up
 * control is attached, and later pages continue from the last row. The row actions take the
 * account from the row when they start, send a request and look the member up again by account
 * when it succeeds, since a load may reorder or replace members_ in between.
 */
#include "messaging/rooms/KOVAChatroomMemberListViewController.h"

#include <algorithm>

#include "foundation/MessagingCallHandling.h"
#include "messaging/rooms/members/KOVAChatroomMemberCell.h"
#include "platform/chatkit/ChatKit.h"
#include "platform/core/NotificationCenter.h"
#include "platform/core/WeakCallback.h"
#include "platform/im/ImChatroomService.h"
#include "platform/im/ImClient.h"
#include "platform/ui/TableViewRowAction.h"
#include "platform/widgets/PullUpLoadMore.h"

namespace parlivo {

namespace {

constexpr double kMemberRowHeight = 55;
constexpr double kMemberListTopInset = 10;

// Where a member stands in the list: creator, managers, then the other types; an unknown type
// first.
int memberListRank(int type) {
    switch (type) {
        case ImChatroomMemberTypeCreator:
            return 1;
        case ImChatroomMemberTypeManager:
            return 2;
        case ImChatroomMemberTypeNormal:
            return 3;
        case ImChatroomMemberTypeLimit:
            return 4;
        case ImChatroomMemberTypeGuest:
            return 5;
        default:
            return 0;
    }
}

std::shared_ptr<ImChatroomService> memberListService() {
    return ImClient::instance()->chatroomService();
}

}  // namespace

KOVAChatroomMemberListViewController::~KOVAChatroomMemberListViewController() {
    // Takes back the registration made in viewDidLoad, whose block holds a bare `this`.
    NotificationCenter::defaultCenter().removeObserver(this);
}

void KOVAChatroomMemberListViewController::viewDidLoad() {
    ui::ViewController::viewDidLoad();
    setTitle("在线成员");
    view()->setBackgroundColor(
        ui::Color::colorWithRed_green_blue_alpha(237 / 255.0, 241 / 255.0, 245 / 255.0, 1));
    tableView_ = ui::TableView::create(view()->bounds());
    tableView_->setContentInset({kMemberListTopInset, 0, 0, 0});
    tableView_->setBackgroundColor(ui::Color::clearColor());
    tableView_->setAutoresizingMask(ui::FlexibleWidth | ui::FlexibleHeight);
    tableView_->registerClass_forCellReuseIdentifier<KOVAChatroomMemberCell>(cellReuseIdentifier);
    const auto self = shared_from_this();
    tableView_->setDataSource(std::dynamic_pointer_cast<ui::TableViewDataSource>(self));
    tableView_->setDelegate(std::dynamic_pointer_cast<ui::TableViewDelegate>(self));
    view()->addSubview(tableView_);
    NotificationCenter::defaultCenter().addObserver(
        weak_from_this(), kChatKitUserInfoUpdatedNotice, nullptr,
        [this](const Notification& notification) { memberInfoDidUpdate(notification); });
    prepareData();
}

void KOVAChatroomMemberListViewController::viewWillAppear(bool animated) {
    ui::ViewController::viewWillAppear(animated);
    // Fetches the first page again on each appearance, so any further pages loaded earlier are
    // dropped from the list.
    prepareData();
}

void KOVAChatroomMemberListViewController::prepareData() {
    requestTeamMembers_handler(std::nullopt, [this](const std::optional<ImError>& error,
                                                    const std::vector<ImChatroomMember>& members) {
        // A failure leaves the rows and the pull-up control as they were.
        if (error) {
            requests().toast("直播间成员获取失败", ToastPlace::Bottom, 3.0);
            return;
        }
        // Only a full page suggests that more members follow: 100 members attach the control, 99
        // do not. A room of exactly 100 also gets it, and its next load may then bring nothing.
        if (static_cast<std::int64_t>(members.size()) == limit_) {
            // This runs on every appearance, so a control that is already attached is kept rather
            // than added twice.
            if (!loadMoreControl_) {
                loadMoreControl_ = PullUpLoadMore::attachTo(
                    tableView_, weakCallback(weak_from_this(), [this] { loadMoreData(); }));
            }
        } else {
            // A short page after a full one: nothing is left to load.
            if (loadMoreControl_) {
                loadMoreControl_->detach();
                loadMoreControl_.reset();
            }
            tableView_->setTableFooterView(ui::View::create());  // no separators below the last row
        }
        members_ = members;
        sortMember();
        tableView_->reloadData();
    });
}

void KOVAChatroomMemberListViewController::loadMoreData() {
    // The last row is the cursor for the next page. Sorting puts guests at the end, so a guest
    // there means that the guests have been reached. With no rows the request is the same as for a
    // first page.
    const auto last = members_.empty() ? std::nullopt : std::optional(members_.back());
    requestTeamMembers_handler(
        last, [this](const std::optional<ImError>& error, const std::vector<ImChatroomMember>& members) {
            // Stops the spinner before the error is looked at, so that a failed load ends it too.
            // The control may be gone by now if a short first page arrived meanwhile.
            if (loadMoreControl_) {
                loadMoreControl_->endRefreshing();
            }
            // On failure nothing is appended and the rows already shown stay, without a toast.
            if (!error) {
                members_.insert(members_.end(), members.begin(), members.end());
            }
            sortMember();
            tableView_->reloadData();
        });
}

void KOVAChatroomMemberListViewController::requestTeamMembers_handler(
    const std::optional<ImChatroomMember>& lastMember, MembersHandler handler) {
    // Picks the list to continue: after a guest the query asks for guests, otherwise for fixed
    // members, including when there is no last member.
    const bool afterGuest = lastMember && lastMember->type == ImChatroomMemberTypeGuest;
    const int limit = static_cast<int>(limit_);
    const ImChatroomMemberQuery query{
        chatrooom_.roomId, lastMember,
        afterGuest ? ImChatroomFetchMemberTypeTemp : ImChatroomFetchMemberTypeRegular, limit};
    memberListService()->fetchChatroomMembers(
        query,
        requests().callback([this, query, limit, handler](const std::optional<ImError>& error,
                                                          const std::vector<ImChatroomMember>& members) {
            // Three cases go straight to the handler: an error, a page of guests, and a full page
            // of fixed members. Only a short page of fixed members goes on to the second request.
            if (error || query.type != ImChatroomFetchMemberTypeRegular ||
                static_cast<int>(members.size()) >= limit) {
                handler(error, members);
                return;
            }
            // The fixed members ran short: the guests fill the page up.
            const ImChatroomMemberQuery guests{chatrooom_.roomId, std::nullopt, ImChatroomFetchMemberTypeTemp,
                                               limit};
            memberListService()->fetchChatroomMembers(
                guests,
                requests().callback([members, limit, handler](const std::optional<ImError>& guestError,
                                                              const std::vector<ImChatroomMember>& more) {
                    // If the guests fail, the whole page fails: the fixed members already received
                    // are not handed on, so the caller never takes them for a complete short page.
                    if (guestError) {
                        handler(guestError, {});
                        return;
                    }
                    auto page = members;
                    page.insert(page.end(), more.begin(), more.end());
                    // The second request asks for a full page, so the two together may exceed the
                    // limit: 60 fixed members and 100 guests make 160, cut to 100. The min matters
                    // for short results, since resizing 80 members to 100 would add 20 blank ones.
                    page.resize(std::min(page.size(), static_cast<std::size_t>(limit)));
                    handler(std::nullopt, page);
                }));
        }));
}

void KOVAChatroomMemberListViewController::sortMember() {
    // The stable sort keeps members of equal rank in the order in which they were loaded. A plain
    // sort could shuffle them at every load and move the last row that serves as the cursor.
    std::stable_sort(members_.begin(), members_.end(),
                     [](const ImChatroomMember& a, const ImChatroomMember& b) {
                         return memberListRank(a.type) < memberListRank(b.type);
                     });
}

void KOVAChatroomMemberListViewController::memberInfoDidUpdate(const Notification&) {
    // Redraws every row from the members already held; the notification is not read and nothing is
    // fetched.
    tableView_->reloadData();
}

std::optional<std::string> KOVAChatroomMemberListViewController::accountAt(
    const ui::IndexPath& indexPath) const {
    // A path can be older than the list: row 5 is refused once only 5 members are left. The
    // negative test comes first because the cast would turn -1 into a huge index.
    if (indexPath.row < 0 || static_cast<std::size_t>(indexPath.row) >= members_.size()) {
        return std::nullopt;
    }
    return members_[static_cast<std::size_t>(indexPath.row)].userId;
}

std::optional<std::size_t> KOVAChatroomMemberListViewController::rowOf(const std::string& account) const {
    // Searches from the top, so if an account is listed twice the first row is the one returned.
    const auto found = std::find_if(members_.begin(), members_.end(),
                                    [&](const ImChatroomMember& member) { return member.userId == account; });
    if (found == members_.end()) {
        return std::nullopt;
    }
    return static_cast<std::size_t>(found - members_.begin());
}

// The list may have been reloaded and sorted again before the answer: the change goes to the
// member it was sent for, found by account, never to whoever holds the row now.
void KOVAChatroomMemberListViewController::changeMember(
    void (ImChatroomService::*operation)(const ImChatroomMemberUpdate&, ImCompletion),
    const ui::IndexPath& indexPath, bool enable, std::function<void(ImChatroomMember&)> change,
    ui::TableViewRowAnimation animation) {
    // Read before the request is sent, while the row still means the member the user chose. A row
    // past the end sends nothing.
    const auto account = accountAt(indexPath);
    if (!account) {
        return;
    }
    requests().call(
        operation, memberListService(), ImChatroomMemberUpdate{chatrooom_.roomId, *account, enable},
        whenDone([this, account = *account, change, animation] {
            const auto row = rowOf(account);
            if (!row) {
                return;
            }
            // The local copy is edited only after the request succeeded, so a failed one leaves
            // the row showing the old state. The list is not sorted here: a member whose type
            // changes keeps its row until the next load.
            change(members_[*row]);
            tableView_->reloadRowsAtIndexPaths_withRowAnimation({{0, static_cast<int>(*row)}}, animation);
        }).toastOnError("操作失败 code:%zd"));
}

void KOVAChatroomMemberListViewController::updateBlackListAtIndexPath_isBlack(const ui::IndexPath& indexPath,
                                                                              bool isBlack) {
    changeMember(
        &ImChatroomService::updateMemberBlack, indexPath, isBlack,
        [isBlack](ImChatroomMember& member) {
            member.isInBlackList = isBlack;
            // Leaving the black list also makes the member a guest, which the next sort ranks
            // last. Entering it leaves the type alone.
            if (!isBlack) {
                member.type = ImChatroomMemberTypeGuest;
            }
        },
        ui::TableViewRowAnimation::None);
}

void KOVAChatroomMemberListViewController::updateMuteListAtIndexPath_isMute(const ui::IndexPath& indexPath,
                                                                            bool isMute) {
    changeMember(
        &ImChatroomService::updateMemberMute, indexPath, isMute,
        [isMute](ImChatroomMember& member) {
            member.isMuted = isMute;
            // As with the black list, only lifting the mute changes the type.
            if (!isMute) {
                member.type = ImChatroomMemberTypeGuest;
            }
        },
        ui::TableViewRowAnimation::None);
}

void KOVAChatroomMemberListViewController::appointManagerAtIndexPath_isManager(const ui::IndexPath& indexPath,
                                                                               bool isManager) {
    changeMember(
        &ImChatroomService::markMemberManager, indexPath, isManager,
        [isManager](ImChatroomMember& member) {
            // A manager who loses the role becomes a normal member, not a guest, and so stays
            // among the fixed members in the ranking.
            member.type = isManager ? ImChatroomMemberTypeManager : ImChatroomMemberTypeNormal;
        },
        ui::TableViewRowAnimation::Fade);
}

void KOVAChatroomMemberListViewController::kickMemberAtIndexPath(const ui::IndexPath& indexPath) {
    const auto account = accountAt(indexPath);
    if (!account) {
        return;
    }
    // Does not go through changeMember because the request has another type and success removes
    // the row instead of editing it.
    requests().call(&ImChatroomService::kickMember, memberListService(),
                    ImChatroomKickRequest{chatrooom_.roomId, *account},
                    whenDone([this, account = *account] {
                        const auto row = rowOf(account);
                        if (!row) {
                            return;
                        }
                        // The member must leave members_ before the table is told, because the
                        // table takes its row count from there. Kicking row 3 of 10 leaves 9
                        // members when the deletion is animated.
                        members_.erase(members_.begin() + static_cast<std::ptrdiff_t>(*row));
                        tableView_->deleteRowsAtIndexPaths_withRowAnimation(
                            {{0, static_cast<int>(*row)}}, ui::TableViewRowAnimation::Automatic);
                    }).toastOnError("操作失败 code:%zd"));
}

int KOVAChatroomMemberListViewController::tableView_numberOfRowsInSection(ui::TableView&, int) {
    // All members sit in one section, which is why the row reloads and deletions above use section
    // 0.
    return static_cast<int>(members_.size());
}

std::shared_ptr<ui::TableViewCell> KOVAChatroomMemberListViewController::tableView_cellForRowAtIndexPath(
    ui::TableView& tableView, const ui::IndexPath& indexPath) {
    auto cell = std::static_pointer_cast<KOVAChatroomMemberCell>(
        tableView.dequeueReusableCellWithIdentifier_forIndexPath(cellReuseIdentifier, indexPath));
    // Unlike accountAt, this throws for a row outside the list, so the table must be reloaded
    // whenever members_ changes size.
    cell->refresh(members_.at(static_cast<std::size_t>(indexPath.row)));
    return cell;
}

bool KOVAChatroomMemberListViewController::tableView_canEditRowAtIndexPath(ui::TableView&,
                                                                           const ui::IndexPath&) {
    return false;
}

std::optional<double> KOVAChatroomMemberListViewController::tableView_heightForRowAtIndexPath(
    ui::TableView&, const ui::IndexPath&) {
    return kMemberRowHeight;
}

void KOVAChatroomMemberListViewController::tableView_didSelectRowAtIndexPath(ui::TableView& tableView,
                                                                             const ui::IndexPath& indexPath) {
    // A tap only clears its highlight; no member page opens.
    tableView.deselectRowAtIndexPath_animated(indexPath, false);
}

std::vector<std::shared_ptr<ui::TableViewRowAction>>
KOVAChatroomMemberListViewController::tableView_editActionsForRowAtIndexPath(ui::TableView& tableView,
                                                                             const ui::IndexPath& indexPath) {
    const auto& member = members_.at(static_cast<std::size_t>(indexPath.row));
    // Held weakly so that an action kept by the table does not in turn keep the table alive.
    const std::weak_ptr<ui::TableView> table = tableView.sharedAs<ui::TableView>();
    // Each action runs on this screen while it lives, then leaves the editing.
    const auto action = [&](const std::string& title, const ui::Color& colour, bool animated,
                            std::function<void(const ui::IndexPath&)> run) {
        auto rowAction = ui::TableViewRowAction::rowActionWithStyle_title_handler(
            ui::TableViewRowActionStyle::Default, title,
            weakCallback(weak_from_this(), [table, animated, run = std::move(run)](ui::TableViewRowAction&,
                                                                                   const ui::IndexPath& row) {
                // Runs before editing ends, so the change is requested with the path the action
                // was given. The request's answer is not waited for.
                run(row);
                if (const auto list = table.lock()) {
                    list->setEditing_animated(false, animated);
                }
            }));
        rowAction->setBackgroundColor(colour);
        return rowAction;
    };
    // The states are copied when the actions are built, so a title and its effect agree even if
    // the member changes while they are shown. With `black` false the title offers to add to the
    // black list and the handler sends true.
    const bool black = member.isInBlackList;
    const bool muted = member.isMuted;
    const bool manager = member.type == ImChatroomMemberTypeManager;
    return {
        action(black ? "解除拉黑" : "拉黑", ui::Color::orangeColor(), true,
               [this, black](const ui::IndexPath& row) { updateBlackListAtIndexPath_isBlack(row, !black); }),
        action(muted ? "解除禁言" : "禁言", ui::Color::redColor(), true,
               [this, muted](const ui::IndexPath& row) { updateMuteListAtIndexPath_isMute(row, !muted); }),
        action(manager ? "解除管理员" : "任命管理员",
               ui::Color::colorWithRed_green_blue_alpha(11 / 255.0, 179 / 255.0, 252 / 255.0, 1), true,
               [this, manager](const ui::IndexPath& row) {
                   appointManagerAtIndexPath_isManager(row, !manager);
               }),
        action("踢出", ui::Color::colorWithRed_green_blue_alpha(199 / 255.0, 21 / 255.0, 133 / 255.0, 1),
               false, [this](const ui::IndexPath& row) { kickMemberAtIndexPath(row); }),
    };
}

}  // namespace parlivo
