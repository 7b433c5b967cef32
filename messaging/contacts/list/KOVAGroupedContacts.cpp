#include "messaging/contacts/list/KOVAGroupedContacts.h"

#include <algorithm>
#include <memory>

#include "messaging/contacts/list/KOVAContactDataMember.h"
#include "platform/chatkit/ChatKit.h"
#include "platform/im/ImClient.h"
#include "platform/im/ImUserService.h"

namespace parlivo {

namespace {

constexpr const char* kGroupedContactsOtherTitle = "#";

const std::string& groupedContactsKeyText(const Value& value) {
    static const std::string none;
    const auto* text = value.get_ptr<const std::string*>();
    return text ? *text : none;
}

// Negative, zero or positive as the plain order of the texts' UTF-16 units. UTF-8 bytes order
// as code points do, which differs only where a character from U+E000 to U+FFFF (lead byte
// 0xEE or 0xEF) meets one past U+FFFF (lead byte 0xF0 or more): in UTF-16 the latter's
// surrogates come first.
int groupedContactsCompare(const std::string& one, const std::string& other) {
    const auto length = std::min(one.size(), other.size());
    for (std::size_t at = 0; at < length; ++at) {
        const auto a = static_cast<unsigned char>(one[at]);
        const auto b = static_cast<unsigned char>(other[at]);
        if (a == b) {
            continue;
        }
        const bool aLate = a == 0xEE || a == 0xEF;
        const bool bLate = b == 0xEE || b == 0xEF;
        if ((aLate && b >= 0xF0) || (bLate && a >= 0xF0)) {
            return a < b ? 1 : -1;
        }
        return a < b ? -1 : 1;
    }
    return one.size() == other.size() ? 0 : (one.size() < other.size() ? -1 : 1);
}

}  // namespace

KOVAGroupedContacts::KOVAGroupedContacts() {
    setGroupTitleComparator([](const Value& one, const Value& other) {
        const auto& a = groupedContactsKeyText(one);
        const auto& b = groupedContactsKeyText(other);
        const bool aOther = a == kGroupedContactsOtherTitle;
        const bool bOther = b == kGroupedContactsOtherTitle;
        if (aOther || bOther) {
            return aOther == bOther ? 0 : (aOther ? 1 : -1);
        }
        return groupedContactsCompare(a, b);
    });
    setGroupMemberComparator([](const Value& one, const Value& other) {
        return groupedContactsCompare(groupedContactsKeyText(one), groupedContactsKeyText(other));
    });
    update();
}

void KOVAGroupedContacts::update() {
    std::vector<KOVAGroupMember> members;
    for (const auto& user : ImClient::instance()->userService()->myFriends()) {
        auto info = ChatKit::shared().infoByUser(user.userId, std::nullopt);
        // Without the provider's answer the kit shows the bare id.
        members.push_back(std::make_shared<KOVAContactDataMember>(
            info ? std::move(*info) : ChatKitInfo{user.userId, user.userId, {}, {}, {}}));
    }
    setMembers(members);
}

}  // namespace parlivo
