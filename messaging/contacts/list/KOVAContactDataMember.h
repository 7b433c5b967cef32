#pragma once

#include <string>

#include "messaging/contacts/list/KOVAContactItem.h"
#include "messaging/spelling/KOVAGroupedDataCollection.h"
#include "platform/chatkit/ChatKit.h"
#include "platform/chatkit/ChatKitGroupMember.h"

namespace parlivo {

// A friend row (also a black-list row): everything is read from the kit's display info it was
// made with, which it keeps as it was.
class KOVAContactDataMember : public KOVAContactItem,
                              public KOVAGroupMemberProtocol,
                              public ChatKitGroupMember {
  public:
    explicit KOVAContactDataMember(ChatKitInfo info);

    const ChatKitInfo info;

    std::string userId() const override { return info.infoId; }
    std::string memberId() const override { return info.infoId; }
    std::string showName() const override { return info.showName; }
    ui::ImagePtr icon() const override { return info.avatarImage; }
    ui::ImagePtr avatarImage() const override { return info.avatarImage; }
    std::string avatarUrl() const override { return info.avatarUrlString; }
    std::string nick() const override { return info.showName; }
    // The upper-case initial of the name's spelling; "#" for any name that does not start with
    // a letter A to Z.
    std::string groupTitle() const override { return groupTitle_; }
    // The name's initials, lower case; the empty text for a name without spelling.
    Value sortKey() const override { return sortKey_; }
    double uiHeight() const override { return 50; }
    std::string reuseId() const override { return "KOVAContactDataItem"; }
    std::string cellName() const override { return "ChatKitContactDataCell"; }
    std::string badge() const override { return {}; }
    std::string vcName() const override { return {}; }
    bool showAccessoryView() const override { return false; }

    // The same user, whatever info object each was made from.
    bool operator==(const KOVAContactDataMember& other) const { return info.infoId == other.info.infoId; }
    bool isEqual(const KOVAGroupMemberProtocol& other) const override {
        const auto* contact = dynamic_cast<const KOVAContactDataMember*>(&other);
        return contact && *this == *contact;
    }

  private:
    // Spelled once: the grouping asks for them at every comparison.
    std::string groupTitle_;
    std::string sortKey_;
};

}  // namespace parlivo
