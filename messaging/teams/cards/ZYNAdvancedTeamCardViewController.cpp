/*
 * Drives the card of a class group: a table of its details, settings and actions that depends on
 * the user's role in it. The rows are data: buildBodyData lists them with an action name each, and
 * runAction turns that name into a method call. A text or mode edit goes to the team service
 * first; its completion writes the new value into team_ or myTeamInfo_ and calls reloadData, which
 * builds the rows anew. The members come separately through requestData, on loading and after each
 * member-change notice.
 */
#include "messaging/teams/cards/ZYNAdvancedTeamCardViewController.h"

#include <algorithm>
#include <limits>

#include <spdlog/spdlog.h>

#include "messaging/util/UIImageKOVA.h"
#include "messaging/views/UIActionSheetKOVABlock.h"
#include "platform/chatkit/ChatKitContactPickConfig.h"
#include "platform/chatkit/ChatKitImageCache.h"
#include "platform/chatkit/ChatKitUtil.h"
#include "platform/chatkit/teamcard/ChatKitAnnouncementList.h"
#include "platform/chatkit/teamcard/ChatKitColorButtonCell.h"
#include "platform/chatkit/teamcard/ChatKitTeamMemberList.h"
#include "platform/core/Device.h"
#include "platform/core/FileIo.h"
#include "platform/core/Sandbox.h"
#include "platform/core/TemporaryFile.h"
#include "platform/core/TextCase.h"
#include "platform/im/ImClient.h"
#include "platform/im/ImResourceService.h"
#include "platform/im/ImTeamService.h"
#include "platform/ui/ActionSheet.h"
#include "platform/ui/BarButtonItem.h"
#include "platform/ui/JpegData.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/NavigationItem.h"

namespace parlivo {

namespace {

// The cards' toasts at the bottom show for 3 s.
constexpr double kAdvancedCardToastSeconds = 3.0;
// Each kind of cell has a reuse identifier of its own, so that a dequeued cell has the class its
// row needs.
constexpr const char* kAdvancedCardMemberCell = "ZYNAdvancedTeamCardMemberCell";
constexpr const char* kAdvancedCardSwitchCell = "ZYNAdvancedTeamCardSwitchCell";
constexpr const char* kAdvancedCardButtonCell = "ZYNAdvancedTeamCardButtonCell";

// Gives an enabled common row unless told otherwise. A disabled row still carries its action name;
// the flag alone marks it as disabled.
ChatKitTeamCardRow advancedCardRow(const std::string& title, const std::string& subTitle, double height,
                                   const std::string& action, bool disabled = false,
                                   int type = ChatKitTeamCardRowTypeCommon) {
    ChatKitTeamCardRow row;
    row.title = title;
    row.subTitle = subTitle;
    row.rowHeight = height;
    row.action = action;
    row.actionDisabled = disabled;
    row.type = type;
    return row;
}

}  // namespace

std::shared_ptr<ZYNAdvancedTeamCardViewController> ZYNAdvancedTeamCardViewController::initWithTeam(
    ImTeam team) {
    return std::make_shared<ZYNAdvancedTeamCardViewController>(std::move(team));
}

ZYNAdvancedTeamCardViewController::~ZYNAdvancedTeamCardViewController() {
    // The client may already be gone when the card is destroyed. The observer is named by its raw
    // pointer, since no new shared pointer to the card can be made at this point.
    if (const auto client = ImClient::instance()) {
        client->teamService()->removeObserver(this);
    }
}

std::string ZYNAdvancedTeamCardViewController::joinModeText(int mode) {
    switch (mode) {
        case ImTeamJoinModeNoAuth:
            return "允许任何人";
        case ImTeamJoinModeNeedAuth:
            return "需要验证";
        case ImTeamJoinModeRejectAll:
            return "拒绝任何人";
        // An unknown mode leaves the row's text blank, while the three other mode texts say that
        // the value is unknown.
        default:
            return "";
    }
}

std::string ZYNAdvancedTeamCardViewController::inviteModeText(int mode) {
    return mode == ImTeamInviteModeManager ? "管理员" : mode == ImTeamInviteModeAll ? "所有人" : "未知权限";
}

std::string ZYNAdvancedTeamCardViewController::updateInfoModeText(int mode) {
    return mode == ImTeamUpdateInfoModeManager ? "管理员"
           : mode == ImTeamUpdateInfoModeAll   ? "所有人"
                                               : "未知权限";
}

std::string ZYNAdvancedTeamCardViewController::beInviteModeText(int mode) {
    return mode == ImTeamBeInviteModeNeedAuth ? "需要验证"
           : mode == ImTeamBeInviteModeNoAuth ? "不需要验证"
                                              : "未知";
}

void ZYNAdvancedTeamCardViewController::viewDidLoad() {
    ZYNTeamCardViewController::viewDidLoad();
    const auto self = sharedAs<ZYNAdvancedTeamCardViewController>();
    header_ = ChatKitAdvancedTeamCardHeader::initWithTeam(team_);
    header_->setDelegate(std::static_pointer_cast<ChatKitAdvancedTeamCardHeaderDelegate>(self));
    // The header is measured at the view's width with no limit on its height, then takes the size
    // it asked for.
    const auto size = header_->sizeThatFits({view()->bounds().width(), std::numeric_limits<double>::max()});
    header_->setFrame({0, 0, size.width, size.height});
    setTitle(team_.teamName);
    addTableView();
    tableView_->setTableHeaderView(header_);
    tableView_->setTableFooterView(ui::View::create({}));
    tableView_->setDataSource(std::static_pointer_cast<ui::TableViewDataSource>(self));
    tableView_->setDelegate(std::static_pointer_cast<ui::TableViewDelegate>(self));
    // Rows built before the answer, without myTeamInfo_, are those of an ordinary member; this
    // reload brings in the rows of an owner or manager. The error is ignored here because
    // requestData shows its own toast, and the table is drawn again either way.
    requestData([this](const std::optional<ImError>&) { reloadData(); });
    teamService().addObserver(std::static_pointer_cast<ImTeamObserver>(self));
}

void ZYNAdvancedTeamCardViewController::viewWillAppear(bool animated) {
    ZYNTeamCardViewController::viewWillAppear(animated);
    // Picks up what changed in the user's member record while another screen was in front. team_
    // is not fetched again, so the group's own fields stay as this card last set them.
    reloadData();
}

// The completion holds the card weakly.
void ZYNAdvancedTeamCardViewController::requestData(
    std::function<void(const std::optional<ImError>& error)> callback) {
    requests().call(&ImTeamService::fetchTeamMembers, ImClient::instance()->teamService(), team_.teamId,
                    whenDone([this, callback](const std::vector<ImTeamMember>& members) {
                        const auto account = currentAccount();
                        const auto mine =
                            std::find_if(members.begin(), members.end(),
                                         [&](const ImTeamMember& m) { return m.userId == account; });
                        // A list without the user leaves the earlier myTeamInfo_ in place instead
                        // of clearing it.
                        if (mine != members.end()) {
                            myTeamInfo_ = *mine;
                        }
                        // Stored before the callback runs, because the callback redraws the member
                        // row from it.
                        memberData_ = members;
                        callback(std::nullopt);
                    }).onError([callback](const ImError& error) {
                          // The callback runs on failure as well, so the caller's redraw still
                          // happens, with the members from the last fetch that succeeded.
                          callback(error);
                      }).toastOnError([](const ImError& error) {
                        // Two codes have a sentence of their own; any other is shown as its number
                        // for the user to report.
                        if (error.code == kImErrorNotInTeam) {
                            return std::string("你已经不在群里");
                        }
                        if (error.code == kImErrorNotTeamMember) {
                            return std::string("你没有权限");
                        }
                        return "拉好友失败 error: " + std::to_string(error.code);
                    }));
}

void ZYNAdvancedTeamCardViewController::onTeamMemberChanged(const ImTeam&) {
    // The team in the notice is not looked at: any member change fetches this card's whole list
    // again.
    requestData([this](const std::optional<ImError>&) { reloadData(); });
}

bool ZYNAdvancedTeamCardViewController::mayEdit() const {
    // Decided from the user's own member record. The editable rows, the announcement list and the
    // tap on the avatar all ask here, so a change of the rule reaches them together.
    return ChatKitUtil::canEditTeamInfo(myTeamInfo_);
}

void ZYNAdvancedTeamCardViewController::didRotateFromInterfaceOrientation(int) {
    // Row 0 of section 0 is the member row, whose cell is laid out for the table's width when it
    // is made ready; after a rotation that width is out of date.
    tableView_->reloadRowsAtIndexPaths_withRowAnimation({ui::IndexPath::indexPathForRow_inSection(0, 0)},
                                                        ui::TableViewRowAnimation::None);
}

// Finds the first row whose title matches exactly, which is enough because buildBodyData gives no
// two rows the same title. A title that is not on the card, such as 身份验证 for an ordinary member,
// gives a default index path, and the caller has to expect that.
ui::IndexPath ZYNAdvancedTeamCardViewController::cellIndexPathByTitle(const std::string& title) const {
    for (std::size_t section = 0; section < bodyData_.size(); ++section) {
        const auto& rows = bodyData_[section];
        for (std::size_t row = 0; row < rows.size(); ++row) {
            if (rows[row].title == title) {
                return ui::IndexPath::indexPathForRow_inSection(static_cast<int>(row),
                                                                static_cast<int>(section));
            }
        }
    }
    return {};
}

void ZYNAdvancedTeamCardViewController::reloadData() {
    // There is nothing to draw until viewDidLoad has added the table.
    if (!tableView_) {
        return;
    }
    if (myTeamInfo_) {
        // The client's record replaces the copy held here, so a role that changed since the last
        // fetch takes effect. This has to come before buildBodyData, which chooses the rows by
        // that role.
        myTeamInfo_ = teamService().teamMember(myTeamInfo_->userId, myTeamInfo_->teamId);
    }
    // The rows must be in place before the table reloads, since the table asks for its cells by
    // looking them up here.
    bodyData_ = buildBodyData();
    tableView_->reloadData();
    header_->titleLabel()->setText(team_.teamName);
    setTitle(team_.teamName);
    // The menu behind this button hands the group to someone else, which is offered to the owner
    // alone.
    if (myTeamInfo_ && myTeamInfo_->type == ImTeamMemberTypeOwner) {
        navigationItem()->setRightBarButtonItem(ui::BarButtonItem::withBarButtonSystemItem_target_action(
            ui::BarButtonItem::SystemItem::Action, weak_from_this(),
            [this](ui::BarButtonItem&) { onMore(); }));
    } else {
        // Cleared explicitly, because an earlier pass may have set the button while the user was
        // still the owner.
        navigationItem()->setRightBarButtonItem(nullptr);
    }
}

// An owner or manager gets five sections: members, details, joining, the other three modes and the
// closing button. Anyone else gets three, without the two sections of modes.
ZYNTeamCardViewController::Sections ZYNAdvancedTeamCardViewController::buildBodyData() const {
    const bool editable = mayEdit();
    // An empty introduction shows a prompt to those who may edit it and a blank to the others. The
    // prompt is row text and is not stored in team_.
    const std::string intro = !team_.intro.empty() ? team_.intro : editable ? "点击填写群介绍" : "";
    // The switch row has no action name: its cell reports to onStateChanged through the delegate
    // instead of going through runAction.
    auto alerts = advancedCardRow("消息提醒", "", 50, "", false, ChatKitTeamCardRowTypeSwitch);
    alerts.switchOn = team_.notifyForNewMsg;
    Sections sections{
        {advancedCardRow("群成员", "", 111, "enterMemberCard", false, ChatKitTeamCardRowTypeTeamMember)},
        {advancedCardRow("群名称", team_.teamName, 50, "updateTeamName", !editable),
         advancedCardRow("群昵称", myTeamInfo_ ? myTeamInfo_->nickname : "", 50, "updateTeamNick"),
         advancedCardRow("群介绍", intro, 50, "updateTeamIntro", !editable),
         advancedCardRow("群公告", "点击查看群公告", 50, "updateTeamAnnouncement"), alerts},
    };
    // A user whose record is not known counts as an ordinary member, so the modes stay hidden and
    // the last button offers leaving, not dismissing.
    const int type = myTeamInfo_ ? myTeamInfo_->type : ImTeamMemberTypeNormal;
    // The role decides whether the modes are shown, and mayEdit decides separately whether their
    // rows can be used.
    if (type == ImTeamMemberTypeOwner || type == ImTeamMemberTypeManager) {
        sections.push_back(
            {advancedCardRow("身份验证", joinModeText(team_.joinMode), 60, "changeAuthMode", !editable)});
        sections.push_back({advancedCardRow("邀请他人权限", inviteModeText(team_.inviteMode), 60,
                                            "changeInviteMode", !editable),
                            advancedCardRow("群资料修改权限", updateInfoModeText(team_.updateInfoMode), 60,
                                            "changeUpdateInfoMode", !editable),
                            advancedCardRow("被邀请人身份验证", beInviteModeText(team_.beInviteMode), 60,
                                            "changeBeInviteMode", !editable)});
    }
    // The owner is offered dismissal here in place of leaving; to leave without ending the group,
    // the owner hands it over through onMore.
    if (type == ImTeamMemberTypeOwner) {
        sections.push_back(
            {advancedCardRow("解散群聊", "", 60, "dismissTeam", false, ChatKitTeamCardRowTypeRedButton)});
    } else {
        sections.push_back(
            {advancedCardRow("退出班课群", "", 60, "quitTeam", false, ChatKitTeamCardRowTypeRedButton)});
    }
    return sections;
}

std::shared_ptr<ui::TableViewCell> ZYNAdvancedTeamCardViewController::tableView_cellForRowAtIndexPath(
    ui::TableView& tableView, const ui::IndexPath& indexPath) {
    // An index path outside the current rows gives a default row instead of a failure.
    const auto row = bodyDataAtIndexPath(indexPath).value_or(ChatKitTeamCardRow{});
    const auto self = sharedAs<ZYNAdvancedTeamCardViewController>();
    switch (row.type) {
        case ChatKitTeamCardRowTypeTeamMember: {
            // The cast gives null both when no cell is waiting for reuse and when the waiting one
            // is of another class; either way a new cell is made.
            auto cell = std::dynamic_pointer_cast<ChatKitAdvancedTeamMemberCell>(
                tableView.dequeueReusableCellWithIdentifier(kAdvancedCardMemberCell));
            if (!cell) {
                cell = ui::make<ChatKitAdvancedTeamMemberCell>(ui::TableViewCellStyle::Value1,
                                                               kAdvancedCardMemberCell);
            }
            cell->setDelegate(std::static_pointer_cast<ChatKitAdvancedTeamMemberCellDelegate>(self));
            // The member row is filled from memberData_ and so shows nobody until the first fetch
            // has answered. The table's width is passed on each time, which is what the reload
            // after a rotation relies on.
            cell->rereshWithTeam_members_width(team_, memberData_, tableView.bounds().width());
            cell->textLabel()->setText(row.title);
            cell->detailTextLabel()->setText(row.subTitle);
            cell->setAccessoryType(row.actionDisabled ? ui::TableViewCellAccessoryType::None
                                                      : ui::TableViewCellAccessoryType::DisclosureIndicator);
            return cell;
        }
        case ChatKitTeamCardRowTypeRedButton: {
            auto cell = std::dynamic_pointer_cast<ChatKitColorButtonCell>(
                tableView.dequeueReusableCellWithIdentifier(kAdvancedCardButtonCell));
            if (!cell) {
                cell = ui::make<ChatKitColorButtonCell>(ui::TableViewCellStyle::Default,
                                                        kAdvancedCardButtonCell);
            }
            cell->refresh(row.title, ChatKitColorButtonStyle::Red);
            return cell;
        }
        case ChatKitTeamCardRowTypeSwitch: {
            auto cell = std::dynamic_pointer_cast<ChatKitTeamSwitchCell>(
                tableView.dequeueReusableCellWithIdentifier(kAdvancedCardSwitchCell));
            if (!cell) {
                cell =
                    ui::make<ChatKitTeamSwitchCell>(ui::TableViewCellStyle::Default, kAdvancedCardSwitchCell);
            }
            cell->refresh(row.title, row.switchOn);
            // Makes the card the receiver of the switch's changes, which arrive in onStateChanged.
            cell->setDelegate(std::static_pointer_cast<ChatKitTeamSwitchDelegate>(self));
            return cell;
        }
        default:
            return builidCommonCell(row, false);
    }
}

// The names must match those in buildBodyData letter for letter. An unknown or empty name matches
// no branch and does nothing, so a new row needs its name in both places.
void ZYNAdvancedTeamCardViewController::runAction(const std::string& action) {
    // A button's place in its list is the mode number that changeMode sends, so the buttons must
    // not be reordered or have one inserted between them. Each sheet pairs the service's update
    // method with the field of ImTeam that keeps the same mode. The list is static and shared by
    // all cards, which is why it holds member pointers and no team.
    static const std::vector<ModeSheet> modeSheets{
        {"更改验证方式",
         {"允许任何人", "需要验证", "拒绝任何人"},
         &ImTeamService::updateTeamJoinMode,
         &ImTeam::joinMode},
        {"邀请他人入群",
         {"管理员邀请", "所有人邀请"},
         &ImTeamService::updateTeamInviteMode,
         &ImTeam::inviteMode},
        {"群资料修改权限",
         {"管理员修改", "所有人修改"},
         &ImTeamService::updateTeamUpdateInfoMode,
         &ImTeam::updateInfoMode},
        {"被邀请人身份验证",
         {"需要验证", "不需要验证"},
         &ImTeamService::updateTeamBeInviteMode,
         &ImTeam::beInviteMode},
    };
    if (action == "enterMemberCard") {
        enterMemberCard();
    } else if (action == "updateTeamName") {
        updateTeamName();
    } else if (action == "updateTeamNick") {
        updateTeamNick();
    } else if (action == "updateTeamIntro") {
        updateTeamIntro();
    } else if (action == "updateTeamAnnouncement") {
        updateTeamAnnouncement();
    } else if (action == "quitTeam") {
        quitTeam();
    } else if (action == "dismissTeam") {
        dismissTeam();
    } else if (action == "changeAuthMode") {
        // The sheets are picked by position, so these four indexes have to follow the order of the
        // list above.
        changeMode(modeSheets[0]);
    } else if (action == "changeInviteMode") {
        changeMode(modeSheets[1]);
    } else if (action == "changeUpdateInfoMode") {
        changeMode(modeSheets[2]);
    } else if (action == "changeBeInviteMode") {
        changeMode(modeSheets[3]);
    }
}

void ZYNAdvancedTeamCardViewController::enterMemberCard() {
    if (const auto navigation = navigationController()) {
        // The list opens with the members fetched so far, which may be none if the first request
        // has not answered.
        navigation->pushViewController_animated(
            ChatKitTeamMemberList::initWithTeam_members(team_, memberData_), true);
    }
}

void ZYNAdvancedTeamCardViewController::updateTeamAnnouncement() {
    if (const auto navigation = navigationController()) {
        // The row is open to every member; what differs is the right to create announcements,
        // which mayEdit settles here and the list receives as a flag.
        navigation->pushViewController_animated(
            ChatKitAnnouncementList::initWithTeam_canCreateAnnouncement(team_, mayEdit()), true);
    }
}

// The completions of the edits, the mode sheets, the invitation, quitting and dismissing keep
// the card until they have run.
void ZYNAdvancedTeamCardViewController::updateTeamName() {
    askText("修改群名称", [this](const std::string& name) {
        requests().keepingScreen().call(&ImTeamService::updateTeamName, ImClient::instance()->teamService(),
                                        name, team_.teamId,
                                        whenDone([this, name] {
                                            // Written once the service has accepted the name, so a
                                            // failed edit leaves the old one on the card. The
                                            // reload then carries it to the row, the header and
                                            // the title.
                                            team_.teamName = name;
                                            reloadData();
                                        })
                                            .toastOnSuccess("修改成功")
                                            .toastOnError("修改失败 code:%zd"));
    });
}

void ZYNAdvancedTeamCardViewController::updateTeamNick() {
    askText("修改群昵称", [this](const std::string& nick) {
        // The nickname belongs to the user's membership and not to the group, so the account is
        // sent along with the team, and the row is not disabled for those who may not edit the
        // group.
        requests().keepingScreen().call(
            &ImTeamService::updateUserNick, ImClient::instance()->teamService(), currentAccount(), nick,
            team_.teamId,
            whenDone([this, nick] {
                // There may be no member record yet, if the member list has not been fetched; the
                // nickname then has nowhere to go on this card.
                if (myTeamInfo_) {
                    myTeamInfo_->nickname = nick;
                }
                reloadData();
            })
                .toastOnSuccess("修改成功", ToastPlace::Bottom, kAdvancedCardToastSeconds)
                .toastOnError("修改失败 code:%zd", ToastPlace::Bottom, kAdvancedCardToastSeconds));
    });
}

void ZYNAdvancedTeamCardViewController::updateTeamIntro() {
    askText("修改群介绍", [this](const std::string& intro) {
        requests().keepingScreen().call(
            &ImTeamService::updateTeamIntro, ImClient::instance()->teamService(), intro, team_.teamId,
            whenDone([this, intro] {
                // The stored introduction may be empty; buildBodyData then draws the prompt or a
                // blank in its place.
                team_.intro = intro;
                reloadData();
            })
                .toastOnSuccess("修改成功", ToastPlace::Bottom, kAdvancedCardToastSeconds)
                .toastOnError("修改失败 code:%zd", ToastPlace::Bottom, kAdvancedCardToastSeconds));
    });
}

// The switch is drawn again from the client's record of the team, which holds the stored
// state: a change that failed springs back.
void ZYNAdvancedTeamCardViewController::onStateChanged(bool on) {
    // Used for both outcomes. If turning the notice off fails, the record still says on, and the
    // reload draws the switch on again. Without a record of the team the card keeps the value it
    // had.
    const auto redraw = [this] {
        if (const auto stored = teamService().teamById(team_.teamId)) {
            team_.notifyForNewMsg = stored->notifyForNewMsg;
        }
        reloadData();
    };
    // This call does not keep the card alive as the text edits do: all that is left to do after it
    // is a redraw.
    requests().call(
        &ImTeamService::updateNotifyState, ImClient::instance()->teamService(), on, team_.teamId,
        whenDone(redraw).toastOnError("修改失败  error:%zd").onError([redraw](const ImError&) { redraw(); }));
}

void ZYNAdvancedTeamCardViewController::didSelectAddOperator() {
    auto config = std::make_shared<ChatKitFriendPickConfig>();
    // People already in the group are left out of the picker, so it offers those who can still be
    // invited.
    for (const auto& member : memberData_) {
        config->filterIds.push_back(member.userId);
    }
    // The user's own account is added separately, because memberData_ is empty until the first
    // fetch succeeds.
    config->filterIds.push_back(currentAccount());
    config->multiSelect = true;
    auto picker = ChatKitContactPicker::make(std::move(config));
    picker->setDelegate(std::static_pointer_cast<ChatKitContactPickerDelegate>(
        sharedAs<ZYNAdvancedTeamCardViewController>()));
    picker->show();
}

// The member list follows through the member-change notice.
void ZYNAdvancedTeamCardViewController::didFinishSelect(const std::vector<std::string>& ids) {
    // An empty selection sends no invitation.
    if (ids.empty()) {
        return;
    }
    requests().keepingScreen().call(&ImTeamService::addUsers, ImClient::instance()->teamService(), ids,
                                    team_.teamId, "邀请你加入群组",
                                    whenDone().toastOnSuccess("邀请成功").toastOnError("邀请失败 code:%zd"));
}

// Runs any of the four mode sheets: the index of the tapped button is itself the new mode. On the
// first sheet the button 需要验证 has index 1, so 1 is sent to updateTeamJoinMode and, once accepted,
// stored in joinMode.
void ZYNAdvancedTeamCardViewController::changeMode(const ModeSheet& sheet) {
    const auto actionSheet = ui::ActionSheet::create(sheet.title, {}, "取消", std::nullopt, sheet.buttons);
    const auto count = static_cast<int>(sheet.buttons.size());
    UIActionSheetKOVABlock::showInView_completionHandler(
        actionSheet, view(), weakCallback(weak_from_this(), [this, sheet, count](int index) {
            // Indexes outside the sheet's own buttons change nothing: with three buttons, 0 to 2
            // go on, while -1 or 3 stops here.
            if (index < 0 || index >= count) {
                return;
            }
            requests().keepingScreen().call(
                sheet.update, ImClient::instance()->teamService(), index, team_.teamId,
                whenDone([this, field = sheet.field, index] {
                    // The pointer to member picks which of the four mode fields to set, so the row
                    // built from that field shows the new text after the reload.
                    team_.*field = index;
                    reloadData();
                })
                    .toastOnSuccess("修改成功", ToastPlace::Bottom, kAdvancedCardToastSeconds)
                    .toastOnError("修改失败 code:%zd", ToastPlace::Bottom, kAdvancedCardToastSeconds));
        }));
}

void ZYNAdvancedTeamCardViewController::quitTeam() {
    // Nothing is sent before the user confirms. The card is left when the service has agreed; a
    // failure shows its toast and the card stays open.
    askConfirmation("确认退出群聊?", [this] {
        requests().keepingScreen().call(
            &ImTeamService::quitTeam, ImClient::instance()->teamService(), team_.teamId,
            whenDone([this] {
                popToMessageHome();
            }).toastOnError("退出失败 code:%zd", ToastPlace::Bottom, kAdvancedCardToastSeconds));
    });
}

void ZYNAdvancedTeamCardViewController::dismissTeam() {
    askConfirmation("确认解散群聊?", [this] {
        requests().keepingScreen().call(
            &ImTeamService::dismissTeam, ImClient::instance()->teamService(), team_.teamId,
            whenDone([this] {
                // The completion keeps the card alive, so it can run after the card has left its
                // navigation stack; there is nothing to pop then.
                if (const auto navigation = navigationController()) {
                    navigation->popToRootViewControllerAnimated(true);
                }
            }).toastOnError("解散失败 code:%zd", ToastPlace::Bottom, kAdvancedCardToastSeconds));
    });
}

void ZYNAdvancedTeamCardViewController::onMore() {
    const auto sheet =
        ui::ActionSheet::create("请操作", {}, "取消", std::nullopt, {"转让群", "转让群并退出"});
    UIActionSheetKOVABlock::showInView_completionHandler(
        sheet, view(), weakCallback(weak_from_this(), [this](int index) {
            if (index != 0 && index != 1) {
                return;
            }
            // Both choices go through the same picker and the same call. The flag, true for the
            // second button, tells the service and later the completion whether the owner also
            // leaves.
            const bool isLeave = index == 1;
            auto config = std::make_shared<ChatKitTeamMemberPickConfig>(team_.teamId);
            // The owner is left out of the choice, since handing the group to oneself would change
            // nothing.
            config->filterIds = {currentAccount()};
            auto picker = ChatKitContactPicker::make(std::move(config));
            // A finish handler is used here and not the picker's delegate, because the card's
            // delegate method didFinishSelect would take the chosen member for someone to invite.
            picker->setFinishHandler(requests().callback(
                [this, isLeave](const std::vector<std::string>& ids) { transferOwner(ids, isLeave); }));
            picker->show();
        }));
}

// An empty choice names nobody to hand the group to: nothing is sent. The completion holds the
// card weakly.
void ZYNAdvancedTeamCardViewController::transferOwner(const std::vector<std::string>& ids, bool isLeave) {
    if (ids.empty()) {
        return;
    }
    requests().call(&ImTeamService::transferOwner, ImClient::instance()->teamService(), team_.teamId,
                    ids.front(), isLeave,
                    whenDone([this, isLeave] {
                        // An owner who stays keeps the card, and the reload reads the member
                        // record again so that the rows and the menu follow the role it holds. One
                        // who leaves is taken to the root screen.
                        if (!isLeave) {
                            reloadData();
                        } else if (const auto navigation = navigationController()) {
                            navigation->popToRootViewControllerAnimated(true);
                        }
                    })
                        .toastOnSuccess("转移成功！")
                        .toastOnError("转移失败！code:%zd"));
}

void ZYNAdvancedTeamCardViewController::onTouchAvatar() {
    // The header reports a tap whoever the user is, and no disabled row stands in front of it, so
    // the right to edit is checked here.
    if (!mayEdit()) {
        return;
    }
    const auto sheet = ui::ActionSheet::create("设置群头像", {}, "取消", std::nullopt, {"拍照", "从相册"});
    UIActionSheetKOVABlock::showInView_completionHandler(
        sheet, view(), weakCallback(weak_from_this(), [this](int index) {
            // The indexes follow the order of the two buttons above, camera and then album; any
            // other index opens nothing.
            if (index == 0) {
                showImagePicker(ui::ImagePickerController::SourceType::Camera);
            } else if (index == 1) {
                showImagePicker(ui::ImagePickerController::SourceType::PhotoLibrary);
            }
        }));
}

// A device without the source offers nothing, rather than failing on it.
void ZYNAdvancedTeamCardViewController::showImagePicker(ui::ImagePickerController::SourceType source) {
    if (!ui::ImagePickerController::isSourceTypeAvailable(source)) {
        return;
    }
    auto picker = std::make_shared<ui::ImagePickerController>();
    picker->setSourceType(source);
    // Lets the user crop the picture; the result arrives as the edited image, which the completion
    // below prefers.
    picker->setAllowsEditing(true);
    picker->setDelegate(std::static_pointer_cast<ui::ImagePickerControllerDelegate>(
        sharedAs<ZYNAdvancedTeamCardViewController>()));
    presentViewController_animated_completion(picker, true);
}

void ZYNAdvancedTeamCardViewController::imagePickerController_didFinishPickingMediaWithInfo(
    ui::ImagePickerController& picker, const ui::PickedMediaInfo& info) {
    // The original serves when the picker returns no edited version.
    const auto image = info.editedImage ? info.editedImage : info.originalImage;
    // The upload starts from the completion of the dismissal, so that its progress display and
    // toasts come after the picker has closed.
    picker.dismissViewControllerAnimated_completion(
        true, weakCallback(weak_from_this(), [this, image] { uploadImage(image); }));
}

void ZYNAdvancedTeamCardViewController::imagePickerControllerDidCancel(ui::ImagePickerController& picker) {
    // Cancelling closes the picker and leaves the avatar as it was.
    picker.dismissViewControllerAnimated_completion(true);
}

// Carries the picture through a temporary file: it is reduced, encoded as JPEG, written under a
// fresh UUID name so that two uploads do not share a file, and sent. The address that comes back
// goes to setTeamAvatar, which does the actual change to the group.
void ZYNAdvancedTeamCardViewController::uploadImage(const ui::ImagePtr& image) {
    const auto reduced = UIImageKOVA::imageForAvatarUpload(image);
    // Quality 1.0 compresses least; making the picture smaller is left to the step before.
    const auto jpeg = ui::UIImageJPEGRepresentation(reduced, 1.0);
    // The picture is only the upload's: it goes once the upload has ended.
    const auto picture = std::make_shared<TemporaryFile>(Sandbox::current().tmpPath() +
                                                         text::lowercased(Device::makeUuid()) + ".jpg");
    // An empty encoding counts as a failed write, so both cases end in the same toast and nothing
    // is uploaded.
    bool written = !jpeg.empty();
    if (written) {
        try {
            fileio::writeFileAtomically(picture->path(), std::string(jpeg.begin(), jpeg.end()), 0600);
        } catch (const std::exception& error) {
            spdlog::error("team avatar not written: {}", error.what());
            written = false;
        }
    }
    if (!written) {
        requests().toast("图片保存失败，请重试");
        return;
    }
    // The upload holds the card weakly: a card gone by then sets no avatar.
    requests().call(&ImResourceService::upload, ImClient::instance()->resourceService(), picture->path(),
                    whenDone([this, reduced, picture](const std::string& url) {
                        // The file is no longer needed once the picture has an address. The error
                        // handler below removes it too, so it does not stay behind after a failed
                        // upload.
                        picture->remove();
                        setTeamAvatar(url, reduced);
                    })
                        .withHud()
                        .onError([picture](const ImError&) { picture->remove(); })
                        .toastOnError("图片上传失败，请重试"));
}

// The second of two requests: the upload has stored the picture, and this one makes it the group's
// avatar. If it fails, team_ and the header keep the old avatar.
void ZYNAdvancedTeamCardViewController::setTeamAvatar(const std::string& url, const ui::ImagePtr& image) {
    requests().call(&ImTeamService::updateTeamAvatar, ImClient::instance()->teamService(), url, team_.teamId,
                    whenDone([this, url, image] {
                        team_.avatarUrl = url;
                        // Stored under the new address before the header is refreshed, so that the
                        // picture just uploaded is in the cache when the header looks for it.
                        ChatKitImageCache::shared().storeInCache(image, url);
                        // Refreshing the header is enough, because none of the rows shows the
                        // avatar.
                        header_->refresh(team_);
                    }).toastOnError("设置头像失败，请重试"));
}

}  // namespace parlivo
