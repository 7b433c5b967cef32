#pragma once

#include <memory>
#include <vector>

#include "messaging/spelling/KOVAGroupedDataCollection.h"

namespace parlivo {

// Given members grouped by their titles, titles and members in the device language's order.
class KOVAGroupedUsrInfo : public KOVAGroupedDataCollection {
  public:
    explicit KOVAGroupedUsrInfo(const std::vector<KOVAGroupMember>& contacts);
    static std::shared_ptr<KOVAGroupedUsrInfo> initWithContacts(
        const std::vector<KOVAGroupMember>& contacts) {
        return std::make_shared<KOVAGroupedUsrInfo>(contacts);
    }
};

}  // namespace parlivo
