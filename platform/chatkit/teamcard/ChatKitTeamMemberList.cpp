/*
 * Shows a team's members in a table that fills the screen, one row each with a name and a role.
 * The controller is the table's data source and answers from the member list it was constructed
 * with. Row counts and cells come from that same list, so they agree.
 */
#include "platform/chatkit/teamcard/ChatKitTeamMemberList.h"

#include "platform/chatkit/ChatKit.h"
#include "platform/ui/Label.h"
#include "platform/ui/TableViewCell.h"

namespace parlivo {

namespace {

constexpr const char* kTeamMemberListCell = "ChatKitTeamMemberListCell";

std::string teamMemberRole(int type) {
    switch (type) {
        case ImTeamMemberTypeOwner:
            return "群主";
        case ImTeamMemberTypeManager:
            return "管理员";
        // Ordinary members get an empty text, which also wipes the role left in a reused cell.
        default:
            return "";
    }
}

}  // namespace

std::shared_ptr<ChatKitTeamMemberList> ChatKitTeamMemberList::initWithTeam_members(
    const ImTeam& team, const std::vector<ImTeamMember>& members) {
    return std::make_shared<ChatKitTeamMemberList>(team, members);
}

void ChatKitTeamMemberList::viewDidLoad() {
    ViewController::viewDidLoad();
    setTitle("群成员");
    tableView_ = ui::TableView::create(view()->bounds());
    tableView_->setAutoresizingMask(ui::FlexibleWidth | ui::FlexibleHeight);
    // sharedAs needs a shared_ptr that already owns the controller, so this belongs here and not
    // in the constructor.
    tableView_->setDataSource(
        std::static_pointer_cast<ui::TableViewDataSource>(sharedAs<ChatKitTeamMemberList>()));
    view()->addSubview(tableView_);
}

int ChatKitTeamMemberList::tableView_numberOfRowsInSection(ui::TableView&, int) {
    return static_cast<int>(members_.size());
}

std::shared_ptr<ui::TableViewCell> ChatKitTeamMemberList::tableView_cellForRowAtIndexPath(
    ui::TableView& tableView, const ui::IndexPath& indexPath) {
    auto cell = tableView.dequeueReusableCellWithIdentifier(kTeamMemberListCell);
    if (!cell) {
        cell = ui::TableViewCell::create(ui::TableViewCellStyle::Value1, kTeamMemberListCell);
    }
    // at() throws for a row outside the list instead of reading past its end.
    const auto& member = members_.at(static_cast<std::size_t>(indexPath.row));
    const auto info = ChatKit::shared().infoByUser(member.userId, std::nullopt);
    // The user id stands in when the kit has no info or an empty name, so the row can still be
    // told apart.
    cell->textLabel()->setText(info && !info->showName.empty() ? info->showName : member.userId);
    cell->detailTextLabel()->setText(teamMemberRole(member.type));
    return cell;
}

}  // namespace parlivo
