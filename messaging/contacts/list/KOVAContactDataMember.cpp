#include "messaging/contacts/list/KOVAContactDataMember.h"

#include "messaging/spelling/KOVASpellingCenter.h"
#include "platform/core/TextCase.h"

namespace parlivo {

std::string KOVAContactDataMember::groupTitle() const {
    const auto letter = KOVASpellingCenter::sharedCenter()->firstLetter(info.showName);
    const std::string title = letter ? text::uppercased(*letter) : std::string();
    return title.size() == 1 && title[0] >= 'A' && title[0] <= 'Z' ? title : "#";
}

Value KOVAContactDataMember::sortKey() const {
    const auto spelling = KOVASpellingCenter::sharedCenter()->spellingForString(info.showName);
    return spelling ? Value(text::lowercased(spelling->shortSpelling)) : Value();
}

bool KOVAContactDataMember::isEqual(const KOVAGroupMemberProtocol& other) const {
    const auto* member = dynamic_cast<const KOVAContactDataMember*>(&other);
    return member != nullptr && member->info.infoId == info.infoId;
}

}  // namespace parlivo
