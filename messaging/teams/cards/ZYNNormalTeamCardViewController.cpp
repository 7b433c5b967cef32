/*
 * Runs the card of a discussion group: a grid of members above rows for the name, the alerts
 * switch and quitting. A successful member fetch fills the user's own record, the member list and
 * the grid items, and then the header and rows are built from them and from team_. Taps on rows go
 * through runAction, while taps on the grid go through currentOpera_, which says whether the user
 * is inviting or removing. Changes are sent to the team service first, and the card redraws when
 * they complete. Notices from the service replace team_ and start a new fetch.
 */
#include "messaging/teams/cards/ZYNNormalTeamCardViewController.h"

#include <algorithm>
#include <limits>

#include "platform/chatkit/ChatKitContactPickConfig.h"
#include "platform/chatkit/teamcard/ChatKitColorButtonCell.h"
#include "platform/im/ImClient.h"
#include "platform/im/ImTeamService.h"

namespace parlivo {

namespace {

// The cards' toasts at the bottom show for 3 s.
constexpr double kNormalCardToastSeconds = 3.0;
// Each action string is put on a row in buildBodyData and compared in runAction, so both places
// must use the same constant.
constexpr const char* kNormalCardRenameAction = "updateTeamInfoName";
constexpr const char* kNormalCardQuitAction = "quitTeam";
// Switch and button cells are reused under separate identifiers, so a dequeued cell has the class
// its row type needs.
constexpr const char* kNormalCardSwitchCell = "ZYNNormalTeamCardSwitchCell";
constexpr const char* kNormalCardButtonCell = "ZYNNormalTeamCardButtonCell";

std::vector<ChatKitTeamCardMember> normalCardItemsOf(const std::vector<ImTeamMember>& members) {
    return {members.begin(), members.end()};
}

}  // namespace

// Cards should be made here, not by the constructor alone: registering as an observer takes a
// shared pointer to the card, which does not exist until construction has finished.
std::shared_ptr<ZYNNormalTeamCardViewController> ZYNNormalTeamCardViewController::initWithTeam(ImTeam team) {
    auto card = std::make_shared<ZYNNormalTeamCardViewController>(std::move(team));
    teamService().addObserver(std::static_pointer_cast<ImTeamObserver>(card));
    // The name is read back from the card because the parameter was moved from two lines earlier.
    card->setTitle(card->team().teamName);
    return card;
}

ZYNNormalTeamCardViewController::~ZYNNormalTeamCardViewController() {
    // A card can be destroyed when there is no client any more, so the instance is checked first.
    // The observer is removed by raw pointer, since no shared pointer to the card can be obtained
    // in its destructor.
    if (const auto client = ImClient::instance()) {
        client->teamService()->removeObserver(this);
    }
}

void ZYNNormalTeamCardViewController::viewDidLoad() {
    ZYNTeamCardViewController::viewDidLoad();
    // The table has to exist before the fetch completes, because refreshWithMembers sets its
    // footer, delegate and data source without a check.
    addTableView();
    requestData(
        [this](const std::optional<ImError>& error, const std::vector<ChatKitTeamCardMember>& items) {
            // After a failed first fetch no refresh runs from here, so this callback neither
            // connects the table to the card nor builds any rows.
            if (!error) {
                refreshWithMembers(items);
            }
        },
        "讨论组成员获取失败");
}

void ZYNNormalTeamCardViewController::viewDidLayoutSubviews() {
    ZYNTeamCardViewController::viewDidLayoutSubviews();
    // The grid's height depends on the width it is given, so the header is measured again on each
    // layout pass.
    setupTableHeader(view()->bounds().width());
}

// The completion holds the card weakly: a card gone by then does nothing. A failure toasts the
// reason at the bottom, then `failureToast` when given.
void ZYNNormalTeamCardViewController::requestData(MembersCallback callback,
                                                  std::optional<std::string> failureToast) {
    // On failure the callback gets the error and an empty list, while myTeamInfo_ and teamMembers_
    // keep what the last successful fetch left in them.
    requests().call(
        &ImTeamService::fetchTeamMembers, ImClient::instance()->teamService(), team_.teamId,
        whenDone([this, callback](const std::vector<ImTeamMember>& members) {
            const auto account = currentAccount();
            const auto mine = std::find_if(members.begin(), members.end(),
                                           [&](const ImTeamMember& m) { return m.userId == account; });
            // Set before the callback runs, because the refresh it starts reads this record to
            // choose the grid's operators. When the user is not in the list the record is cleared,
            // and the header then treats them as someone who is not the owner.
            myTeamInfo_ = mine == members.end() ? std::nullopt : std::optional<ImTeamMember>(*mine);
            teamMembers_ = members;
            callback(std::nullopt, normalCardItemsOf(members));
        })
            .onError([callback](const ImError& error) { callback(error, {}); })
            .toastOnError(
                [](const ImError& error) {
                    // Having left the group gets its own wording; all other error codes share the
                    // general one.
                    return std::string(error.code == kImErrorNotInTeam ? "你已经不在讨论组里" : "拉好友失败");
                },
                ToastPlace::Bottom, kNormalCardToastSeconds)
            .toastOnError([failureToast](const ImError&) { return failureToast; }, ToastPlace::Bottom,
                          kNormalCardToastSeconds));
}

void ZYNNormalTeamCardViewController::refreshWithMembers(const std::vector<ChatKitTeamCardMember>& members) {
    // addMembers and removeMembers pass headerData_ itself, so this can be a self-assignment,
    // which leaves the vector as it is.
    headerData_ = members;
    setupTableHeader(view()->bounds().width());
    tableView_->setTableFooterView(ui::View::create({}));
    tableView_->setDelegate(
        std::static_pointer_cast<ui::TableViewDelegate>(sharedAs<ZYNNormalTeamCardViewController>()));
    tableView_->setDataSource(
        std::static_pointer_cast<ui::TableViewDataSource>(sharedAs<ZYNNormalTeamCardViewController>()));
    // Runs after the data source is set, so that the reload has a source to ask for the new rows.
    refreshTableBody();
    setupTableHeader(view()->bounds().width());
}

void ZYNNormalTeamCardViewController::refreshTitle() {
    setTitle(team_.teamName);
}

// Items without an id are left out and the grid's order is kept. The result feeds both the header
// grid and the invite picker's filter.
std::vector<std::string> ZYNNormalTeamCardViewController::headerUserIds() const {
    std::vector<std::string> ids;
    for (const auto& item : headerData_) {
        if (!item.memberId().empty()) {
            ids.push_back(item.memberId());
        }
    }
    return ids;
}

void ZYNNormalTeamCardViewController::setupTableHeader(double width) {
    // Layout can happen before viewDidLoad has added the table; there is nothing to attach a
    // header to then.
    if (!tableView_) {
        return;
    }
    headerView_ = ui::make<ChatKitMemberGroupView>(ui::Rect{});
    headerView_->setDelegate(std::static_pointer_cast<ChatKitMemberGroupViewDelegate>(
        sharedAs<ZYNNormalTeamCardViewController>()));
    // Only the owner is offered removal. Until a fetch has found the user's own record, the grid
    // offers adding alone.
    const bool owner = myTeamInfo_ && myTeamInfo_->type == ImTeamMemberTypeOwner;
    headerView_->refreshUids(headerUserIds(),
                             owner ? ChatKitMemberGroupOperatorAdd | ChatKitMemberGroupOperatorRemove
                                   : ChatKitMemberGroupOperatorAdd);
    headerView_->setEnableRemove(currentOpera_ == OperaRemove);
    // Measured after the ids, operators and remove mode are set, since they decide the content.
    // The height is left unbounded so the grid can take as many lines as it needs at this width,
    // and the frame is fixed before the table receives the view.
    const auto size = headerView_->sizeThatFits({width, std::numeric_limits<double>::max()});
    headerView_->setFrame({0, 0, size.width, size.height});
    tableView_->setTableHeaderView(headerView_);
}

void ZYNNormalTeamCardViewController::refreshTableBody() {
    // The rows are snapshots of team_, so a change to team_ shows in the table only after this
    // rebuild.
    bodyData_ = buildBodyData();
    tableView_->reloadData();
}

ZYNTeamCardViewController::Sections ZYNNormalTeamCardViewController::buildBodyData() const {
    ChatKitTeamCardRow name;
    name.title = "讨论组名称";
    name.subTitle = team_.teamName;
    name.action = kNormalCardRenameAction;
    // This row has no action: its switch reports through onStateChanged instead of runAction.
    ChatKitTeamCardRow alerts;
    alerts.title = "消息提醒";
    alerts.switchOn = team_.notifyForNewMsg;
    alerts.type = ChatKitTeamCardRowTypeSwitch;
    ChatKitTeamCardRow quit;
    quit.title = "退出讨论组";
    quit.rowHeight = 60;
    quit.action = kNormalCardQuitAction;
    quit.type = ChatKitTeamCardRowTypeRedButton;
    // Two sections: the name and alerts together, then the quit button on its own.
    return {{name, alerts}, {quit}};
}

std::shared_ptr<ui::TableViewCell> ZYNNormalTeamCardViewController::tableView_cellForRowAtIndexPath(
    ui::TableView& tableView, const ui::IndexPath& indexPath) {
    // An index path with no row data gives a default row instead of failing.
    const auto row = bodyDataAtIndexPath(indexPath).value_or(ChatKitTeamCardRow{});
    // Section 0 has two rows: for the name 0 + 1 is not 2, so it is not last, while for the alerts
    // 1 + 1 is 2, so it is.
    const bool lastInSection =
        indexPath.row + 1 ==
        ZYNTeamCardViewController::tableView_numberOfRowsInSection(tableView, indexPath.section);
    switch (row.type) {
        case ChatKitTeamCardRowTypeSwitch: {
            // The cast gives null when nothing is waiting for reuse, and a new cell is made then.
            // Text, state and delegate are set either way, as a reused cell may still hold those
            // of another row.
            auto cell = std::dynamic_pointer_cast<ChatKitTeamSwitchCell>(
                tableView.dequeueReusableCellWithIdentifier(kNormalCardSwitchCell));
            if (!cell) {
                cell =
                    ui::make<ChatKitTeamSwitchCell>(ui::TableViewCellStyle::Default, kNormalCardSwitchCell);
            }
            cell->refresh(row.title, row.switchOn);
            cell->setDelegate(std::static_pointer_cast<ChatKitTeamSwitchDelegate>(
                sharedAs<ZYNNormalTeamCardViewController>()));
            addBottomLine(*cell, lastInSection);
            return cell;
        }
        case ChatKitTeamCardRowTypeRedButton:
        case ChatKitTeamCardRowTypeBlueButton: {
            auto cell = std::dynamic_pointer_cast<ChatKitColorButtonCell>(
                tableView.dequeueReusableCellWithIdentifier(kNormalCardButtonCell));
            if (!cell) {
                cell =
                    ui::make<ChatKitColorButtonCell>(ui::TableViewCellStyle::Default, kNormalCardButtonCell);
            }
            cell->refresh(row.title, row.type == ChatKitTeamCardRowTypeRedButton
                                         ? ChatKitColorButtonStyle::Red
                                         : ChatKitColorButtonStyle::Blue);
            return cell;
        }
        default:
            return builidCommonCell(row, lastInSection);
    }
}

void ZYNNormalTeamCardViewController::runAction(const std::string& action) {
    // An action that matches neither constant does nothing.
    if (action == kNormalCardRenameAction) {
        updateTeamInfoName();
    } else if (action == kNormalCardQuitAction) {
        quitTeam();
    }
}

// The completions of the rename and the quit keep the card until they have run.
void ZYNNormalTeamCardViewController::updateTeamInfoName() {
    askText("修改讨论组名称", [this](const std::string& name) {
        requests().keepingScreen().call(
            &ImTeamService::updateTeamName, ImClient::instance()->teamService(), name, team_.teamId,
            whenDone([this] {
                // The new name is taken from the client's record, not from the typed text. If the
                // client has no record of the team, team_ stays as it was and the redraw shows the
                // old name.
                if (const auto updated = teamService().teamById(team_.teamId)) {
                    team_ = *updated;
                }
                refreshTableBody();
                refreshTitle();
            })
                .toastOnSuccess("修改成功", ToastPlace::Bottom, kNormalCardToastSeconds)
                .toastOnError("修改失败", ToastPlace::Bottom, kNormalCardToastSeconds));
    });
}

void ZYNNormalTeamCardViewController::quitTeam() {
    askConfirmation("确认退出讨论组?", [this] {
        requests().keepingScreen().call(
            &ImTeamService::quitTeam, ImClient::instance()->teamService(), team_.teamId,
            whenDone([this] {
                // The card leaves the screen only after the service has accepted the quit; on
                // failure it stays open with a toast.
                popToMessageHome();
            }).toastOnError("退出失败", ToastPlace::Bottom, kNormalCardToastSeconds));
    });
}

// The switch is drawn again from the client's record of the team, which holds the stored
// state: a change that failed springs back.
void ZYNNormalTeamCardViewController::onStateChanged(bool on) {
    const auto redraw = [this] {
        if (const auto stored = teamService().teamById(team_.teamId)) {
            // Only the alerts flag is copied, so the rest of team_ is untouched. For example, if
            // the user turns alerts on and the update fails, the stored flag is still false and
            // the row is drawn off again.
            team_.notifyForNewMsg = stored->notifyForNewMsg;
        }
        refreshTableBody();
    };
    requests().call(&ImTeamService::updateNotifyState, ImClient::instance()->teamService(), on, team_.teamId,
                    whenDone(redraw).onError([redraw](const ImError&) { redraw(); }));
}

void ZYNNormalTeamCardViewController::didSelectOperator(ChatKitMemberGroupOperator op) {
    if (op == ChatKitMemberGroupOperatorAdd) {
        // Set before the picker is shown, because didFinishSelect accepts ids only in this mode.
        currentOpera_ = OperaInvite;
        auto config = std::make_shared<ChatKitFriendPickConfig>();
        // The user and everyone already in the grid are filtered out, so the picker does not offer
        // people who are in the group.
        config->filterIds = {currentAccount()};
        const auto members = headerUserIds();
        config->filterIds.insert(config->filterIds.end(), members.begin(), members.end());
        config->multiSelect = true;
        auto picker = ChatKitContactPicker::make(std::move(config));
        picker->setDelegate(std::static_pointer_cast<ChatKitContactPickerDelegate>(
            sharedAs<ZYNNormalTeamCardViewController>()));
        picker->show();
    } else if (op == ChatKitMemberGroupOperatorRemove) {
        // A second tap on the remove operator ends remove mode. The header is rebuilt afterwards
        // because it takes the mode only while being set up.
        currentOpera_ = currentOpera_ == OperaRemove ? OperaNone : OperaRemove;
        setupTableHeader(view()->bounds().width());
    }
}

void ZYNNormalTeamCardViewController::didCancelSelect() {
    currentOpera_ = OperaNone;
}

void ZYNNormalTeamCardViewController::didFinishSelect(const std::vector<std::string>& ids) {
    if (!ids.empty() && currentOpera_ == OperaInvite) {
        inviteUsers(ids);
    }
}

// Kept until the invitation has completed, so the grid mode returns to none. A group that asks
// the invited to accept says they were asked.
void ZYNNormalTeamCardViewController::inviteUsers(const std::vector<std::string>& ids) {
    // Read now and captured by value: a team notice may replace team_ before the invitation
    // completes.
    const bool asked = team_.type != ImTeamTypeNormal;
    requests().keepingScreen().call(
        &ImTeamService::addUsers, ImClient::instance()->teamService(), ids, team_.teamId, "邀请你加入讨论组",
        whenDone([this, asked](const std::vector<ImTeamMember>& members) {
            // People who must still accept are not members yet, so they are not put in the grid
            // here.
            if (!asked) {
                addHeaderDatas(members);
            }
            setupTableHeader(view()->bounds().width());
            currentOpera_ = OperaNone;
        })
            .withHud()
            .onError([this](const ImError&) { currentOpera_ = OperaNone; })
            .toastOnSuccess(asked ? std::optional<std::string>("邀请成功，等待验证") : std::nullopt)
            .toastOnError("邀请失败", ToastPlace::Bottom, kNormalCardToastSeconds));
}

void ZYNNormalTeamCardViewController::addHeaderDatas(const std::vector<ImTeamMember>& members) {
    addMembers(normalCardItemsOf(members));
}

// Every grid item counts as an operator item, so new members go in before all of them: to the
// front, in the order given.
void ZYNNormalTeamCardViewController::addMembers(const std::vector<ChatKitTeamCardMember>& members) {
    // With A and B in the grid, adding C and D gives C, D, A, B. The argument must not be
    // headerData_ itself, since a vector cannot insert a range of its own elements.
    headerData_.insert(headerData_.begin(), members.begin(), members.end());
    refreshWithMembers(headerData_);
}

void ZYNNormalTeamCardViewController::removeMembers(const std::vector<std::string>& memberIds) {
    for (const auto& id : memberIds) {
        // Searched afresh for each id, because an erase invalidates iterators from the erased item
        // on. An id that is not in the grid is skipped.
        const auto found =
            std::find_if(headerData_.begin(), headerData_.end(),
                         [&](const ChatKitTeamCardMember& item) { return item.memberId() == id; });
        if (found != headerData_.end()) {
            headerData_.erase(found);
        }
    }
    refreshWithMembers(headerData_);
}

std::optional<ImTeamMember> ZYNNormalTeamCardViewController::teamInfo(const std::string& userId) const {
    // Answers from the stored member list without a request. The result is a copy, so a later
    // fetch does not change it, and an unknown id gives nullopt.
    const auto found = std::find_if(teamMembers_.begin(), teamMembers_.end(),
                                    [&](const ImTeamMember& member) { return member.userId == userId; });
    return found == teamMembers_.end() ? std::nullopt : std::optional<ImTeamMember>(*found);
}

// Kept until the transfer has completed. The new owner's record turns owner in place; the card
// neither moves nor redraws.
void ZYNNormalTeamCardViewController::transferOwner_isLeave(const std::string& userId, bool isLeave) {
    requests().keepingScreen().call(
        &ImTeamService::transferOwner, ImClient::instance()->teamService(), team_.teamId, userId, isLeave,
        whenDone([this, userId] {
            // Updating the stored list lets teamInfo report the new owner without another fetch.
            // The id is captured by value because the caller's string may be gone by the time this
            // runs.
            for (auto& member : teamMembers_) {
                if (member.userId == userId) {
                    member.type = ImTeamMemberTypeOwner;
                }
            }
        })
            .toastOnSuccess("修改成功", ToastPlace::Bottom, kNormalCardToastSeconds)
            .toastOnError("修改失败", ToastPlace::Bottom, kNormalCardToastSeconds));
}

// Kept until the removal has completed; remove mode stays on afterwards.
void ZYNNormalTeamCardViewController::didSelectRemoveButton(const std::string& memberId) {
    requests().keepingScreen().call(
        &ImTeamService::kickUsers, ImClient::instance()->teamService(), std::vector<std::string>{memberId},
        team_.teamId,
        whenDone([this, memberId] {
            // The member leaves the grid only after the service has confirmed the removal, so a
            // failure leaves the grid unchanged.
            removeMembers({memberId});
            setupTableHeader(view()->bounds().width());
        })
            .withHud()
            .toastOnError("移除失败", ToastPlace::Bottom, kNormalCardToastSeconds));
}

// The notice's record takes the card's place, so the title follows a rename made elsewhere.
void ZYNNormalTeamCardViewController::onTeamUpdated(const ImTeam& team) {
    // Notices about other teams are ignored, so they neither overwrite team_ nor cause a fetch.
    if (team.teamId != team_.teamId) {
        return;
    }
    team_ = team;
    refreshTitle();
    // The title changes at once, but the name row, the switch and the grid wait for this fetch,
    // whose refresh rebuilds them from the new team_.
    requestData([this](const std::optional<ImError>&, const std::vector<ChatKitTeamCardMember>& items) {
        refreshWithMembers(items);
    });
}

}  // namespace parlivo
