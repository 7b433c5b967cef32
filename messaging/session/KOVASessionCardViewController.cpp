/*
 * Runs the details screen of a chat with one peer, which can change the peer's alert setting or
 * start a group. viewDidLoad wires the table once, and refresh then rebuilds the rows and the
 * header grid from the client's current state. The grid's add cell opens a contact picker, whose
 * result goes through createDiscussionGroup to the new team's chat. Callbacks rely on
 * weak_from_this and shared_from_this, so the object must be owned by a shared_ptr.
 */
#include "messaging/session/KOVASessionCardViewController.h"

#include <limits>

#include "messaging/routes/MessagingRoutes.h"
#include "messaging/views/settingcells/KOVASettingSwitcherCell.h"
#include "messaging/views/settingcells/SettingCellClasses.h"
#include "platform/chatkit/ChatKitContactPickConfig.h"
#include "platform/core/Localization.h"
#include "platform/core/Value.h"
#include "platform/core/WeakCallback.h"
#include "platform/im/ImClient.h"
#include "platform/im/ImLoginService.h"
#include "platform/im/ImTeamService.h"
#include "platform/im/ImUserService.h"
#include "platform/ui/Color.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Switch.h"

namespace parlivo {

namespace {

// The row carries this string as its action and the handler in viewDidLoad compares against it, so
// both have to use the same constant.
constexpr const char* kNotifyAction = "onActionNeedNotifyValueChange:";
constexpr double kSwitchRowHeight = 50;

std::string signedInAccount() {
    return ImClient::instance()->loginService()->currentAccount();
}

}  // namespace

std::shared_ptr<KOVASessionCardViewController> KOVASessionCardViewController::initWithSession(
    const ImSession& session) {
    return std::make_shared<KOVASessionCardViewController>(session);
}

void KOVASessionCardViewController::viewDidLoad() {
    ui::ViewController::viewDidLoad();
    setTitle(localizedString("聊天信息"));
    registerSettingCellClasses();
    // The table asks for data_ through this callback instead of holding its own section list, so a
    // rebuilt data_ is seen at the next reload. The weak reference keeps the table's helper, which
    // the screen owns, from owning the screen in return.
    delegator_ = ChatKitTable::initWithTableData(weakCallback(weak_from_this(), [this] { return data_; }));
    delegator_->setActionHandler(
        weakCallback(weak_from_this(), [this](const std::string& action, ui::TableViewCell& cell) {
            // Both tests are needed: the cast gives access to the switch, and the action string
            // tells which setting the row stands for.
            const auto* row = dynamic_cast<KOVASettingSwitcherCell*>(&cell);
            if (row && action == kNotifyAction) {
                onActionNeedNotifyValueChange(row->switcher()->isOn());
            }
        }));
    tableView_ = ui::TableView::create(view()->bounds());
    tableView_->setAutoresizingMask(ui::FlexibleWidth | ui::FlexibleHeight);
    tableView_->setBackgroundColor(
        ui::Color::colorWithRed_green_blue_alpha(236 / 255.0, 241 / 255.0, 245 / 255.0, 1));
    tableView_->setSeparatorStyle(ui::TableViewCellSeparatorStyle::None);
    tableView_->setDelegate(delegator_);
    tableView_->setDataSource(delegator_);
    view()->addSubview(tableView_);
    refresh();
}

void KOVASessionCardViewController::refresh() {
    // The rows must be rebuilt before reloadData, since the table reads data_ through the callback
    // given to delegator_.
    buildData();
    bulidTableHeader(view()->bounds().width());
    tableView_->reloadData();
}

void KOVASessionCardViewController::buildData() {
    // The state is read from the client at each build and not remembered here, which is what lets
    // a refresh undo a switch whose update failed.
    const bool notify = ImClient::instance()->userService()->notifyForNewMsg(session_.sessionId);
    const Value sections = Value::array({{{"headerTitle", ""},
                                          {"row", Value::array({{{"title", localizedString("消息提醒")},
                                                                 {"cellClass", "KOVASettingSwitcherCell"},
                                                                 {"rowHeight", kSwitchRowHeight},
                                                                 {"action", kNotifyAction},
                                                                 {"extraInfo", notify},
                                                                 {"forbidSelect", true}}})}}});
    data_ = ChatKitTableSection::sectionsWithData(sections);
}

void KOVASessionCardViewController::bulidTableHeader(double width) {
    headerView_ = ui::make<ChatKitMemberGroupView>(ui::Rect{});
    headerView_->setDelegate(std::dynamic_pointer_cast<ChatKitMemberGroupViewDelegate>(shared_from_this()));
    headerView_->refreshUids({session_.sessionId}, ChatKitMemberGroupOperatorAdd);
    headerView_->setTitleForOperator(localizedString("创建讨论组"), ChatKitMemberGroupOperatorAdd);
    // The height is left unbounded so that the grid reports what it needs at this width. Titles
    // and members are set beforehand, and the frame is fixed before the view becomes the table's
    // header.
    const ui::Size size = headerView_->sizeThatFits({width, std::numeric_limits<double>::max()});
    headerView_->setFrame({0, 0, size.width, size.height});
    tableView_->setTableHeaderView(headerView_);
}

// A failure rebuilds the table from the client, which turns the switch back.
void KOVASessionCardViewController::onActionNeedNotifyValueChange(bool notify) {
    // The user has already moved the switch when this request starts, so success needs no further
    // update of the table.
    requests().call(
        &ImUserService::updateNotifyStateForUser, ImClient::instance()->userService(), notify,
        session_.sessionId,
        whenDone().withHud().toastOnError(localizedString("操作失败")).onError([this](const ImError&) {
            refresh();
        }));
}

void KOVASessionCardViewController::didSelectOperator(ChatKitMemberGroupOperator op) {
    if (op != ChatKitMemberGroupOperatorAdd) {
        return;
    }
    auto config = std::make_shared<ChatKitFriendPickConfig>();
    // One's own account is given as a filter because createDiscussionGroup adds it itself; the
    // peer is handed over as already selected.
    config->filterIds = {signedInAccount()};
    config->multiSelect = true;
    config->alreadySelectedMemberId = {session_.sessionId};
    auto picker = ChatKitContactPicker::make(std::move(config));
    picker->setDelegate(std::dynamic_pointer_cast<ChatKitContactPickerDelegate>(shared_from_this()));
    picker->show();
}

void KOVASessionCardViewController::didFinishSelect(const std::vector<std::string>& ids) {
    // Finishing with an empty selection creates no group and leaves the card as it is.
    if (!ids.empty()) {
        createDiscussionGroup(ids);
    }
}

void KOVASessionCardViewController::createDiscussionGroup(const std::vector<std::string>& friendIds) {
    // The signed-in account comes first and the picked ids follow in the picker's order: account a
    // with picks b and c gives a, b, c.
    std::vector<std::string> members{signedInAccount()};
    members.insert(members.end(), friendIds.begin(), friendIds.end());
    ImCreateTeamOption option;
    option.name = "讨论组";
    option.type = ImTeamTypeNormal;
    // Success hands the new team's id to openTeamSession; a failure shows the toast and stays on
    // the card.
    requests().call(&ImTeamService::createTeam, ImClient::instance()->teamService(), option, members,
                    whenDone([this](const std::string& teamId) { openTeamSession(teamId); })
                        .withHud()
                        .toastOnError(localizedString("创建讨论组失败")));
}

// The card leaves the stack: the new group's chat sits right over the root.
void KOVASessionCardViewController::openTeamSession(const std::string& teamId) {
    messagingRoutes().openChat(*this, ImSession::make(teamId, ImSessionType::Team), ChatPlacement::OverRoot);
}

}  // namespace parlivo
