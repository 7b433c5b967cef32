#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/im/ImTeam.h"
#include "platform/ui/TableViewCell.h"

namespace parlivo {

class ChatKitAdvancedTeamMemberCellDelegate {
  public:
    virtual ~ChatKitAdvancedTeamMemberCellDelegate() = default;
    virtual void didSelectAddOperator() = 0;
};

// A class group's card row of members: its title and subtitle over the first members' avatars
// that fit the width, and the add operator "邀请" for a user allowed to invite (the owner and
// managers; every member while the group's invite mode is "所有人").
class ChatKitAdvancedTeamMemberCell : public ui::TableViewCell {
  public:
    using TableViewCell::TableViewCell;
    std::string kindName() const override { return "ChatKitAdvancedTeamMemberCell"; }

    void setDelegate(std::weak_ptr<ChatKitAdvancedTeamMemberCellDelegate> delegate) {
        delegate_ = std::move(delegate);
    }
    void rereshWithTeam_members_width(const ImTeam& team, const std::vector<ImTeamMember>& members,
                                      double width);

    // The members shown, in order.
    const std::vector<std::string>& shownIds() const { return shownIds_; }
    bool offersInvite() const { return addButton_ != nullptr; }

  private:
    std::weak_ptr<ChatKitAdvancedTeamMemberCellDelegate> delegate_;
    std::vector<std::shared_ptr<ui::View>> items_;
    std::shared_ptr<ui::View> addButton_;
    std::vector<std::string> shownIds_;
};

}  // namespace parlivo
