#pragma once

#include <memory>
#include <string>
#include <vector>

#include "messaging/contacts/list/KOVAContactItem.h"

namespace parlivo {

// One utility row of the contacts page (verification notices, team lists, black list): a
// title with an icon and a badge, opening a screen by its class name.
class KOVAContactUtilMember : public KOVAContactItem, public KOVAGroupMemberProtocol {
  public:
    struct Fields {
        std::string nick;
        std::string badge;
        ui::ImagePtr icon;
        std::string vcName;
        std::string userId;
        std::string selName;
    };
    explicit KOVAContactUtilMember(Fields fields) : fields_(std::move(fields)) {}

    std::string nick() const override { return fields_.nick; }
    std::string badge() const override { return fields_.badge; }
    ui::ImagePtr icon() const override { return fields_.icon; }
    std::string vcName() const override { return fields_.vcName; }
    std::string userId() const override { return fields_.userId; }
    std::string selName() const override { return fields_.selName; }
    std::string avatarUrl() const override { return {}; }
    double uiHeight() const override { return 57; }
    std::string reuseId() const override { return "KOVAContactUtilItem"; }
    std::string cellName() const override { return "KOVAContactUtilCell"; }
    std::string groupTitle() const override { return {}; }
    Value sortKey() const override { return Value(); }
    std::string memberId() const override { return fields_.userId; }
    bool showAccessoryView() const override { return true; }

  private:
    Fields fields_;
};

// The utility group: its rows in display order, without a title.
class KOVAContactUtilItem : public KOVAContactItemCollection {
  public:
    explicit KOVAContactUtilItem(std::vector<KOVAGroupMember> members) : members_(std::move(members)) {}

    std::string title() const override { return {}; }
    std::vector<KOVAGroupMember> members() const override { return members_; }
    std::string reuseId() const override { return "KOVAContactUtilItem"; }
    std::string cellName() const override { return "KOVAContactUtilCell"; }

  private:
    std::vector<KOVAGroupMember> members_;
};

}  // namespace parlivo
