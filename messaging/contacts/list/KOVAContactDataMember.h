#pragma once

#include <optional>
#include <string>

#include "messaging/spelling/KOVAGroupedDataCollection.h"
#include "platform/chatkit/ChatKit.h"
#include "platform/ui/Image.h"

namespace parlivo {

// A friend row (also a black-list row): the kit's display info of the user, as it was given;
// everything else is read from it.
class KOVAContactDataMember : public KOVAGroupMemberProtocol {
  public:
    explicit KOVAContactDataMember(ChatKitInfo info) : info(std::move(info)) {}

    ChatKitInfo info;

    std::string userId() const { return info.infoId; }
    std::string memberId() const override { return info.infoId; }
    std::string showName() const { return info.showName; }
    ui::ImagePtr icon() const { return info.avatarImage; }
    std::string avatarUrl() const { return info.avatarUrlString; }
    // The upper-case first letter of the name's spelling; "#" when it is not one of A to Z.
    std::string groupTitle() const override;
    // The short spelling of the name, in lower case.
    Value sortKey() const override;
    double uiHeight() const { return 50; }
    std::string reuseId() const { return "KOVAContactDataItem"; }
    std::string cellName() const { return "ChatKitContactDataCell"; }
    std::string badge() const { return {}; }
    std::optional<std::string> vcName() const { return std::nullopt; }
    bool showAccessoryView() const { return false; }

    // The same user, whatever display info each was made from.
    bool isEqual(const KOVAGroupMemberProtocol& other) const;
};

}  // namespace parlivo
