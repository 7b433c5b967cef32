#include "messaging/contacts/list/KOVAGroupTitle.h"

#include "messaging/spelling/KOVASpellingCenter.h"

namespace parlivo {

std::string groupTitleOfName(const std::string& name) {
    const auto letter = KOVASpellingCenter::sharedCenter()->firstLetter(name);
    // The spelling is lower case; anything but one Latin letter goes under "#".
    if (!letter || letter->size() != 1 || letter->front() < 'a' || letter->front() > 'z') {
        return "#";
    }
    return std::string(1, static_cast<char>(letter->front() - 'a' + 'A'));
}

std::string shortSpellingOfName(const std::string& name) {
    const auto spelling = KOVASpellingCenter::sharedCenter()->spellingForString(name);
    return spelling ? spelling->shortSpelling : std::string();
}

}  // namespace parlivo
