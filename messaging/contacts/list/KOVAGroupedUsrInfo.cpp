/*
 * Files ready-made members into groups, setting one locale-aware order for titles and for members
 * before handing them over.
 */
#include "messaging/contacts/list/KOVAGroupedUsrInfo.h"

#include "messaging/contacts/list/KOVALocalizedComparator.h"

namespace parlivo {

KOVAGroupedUsrInfo::KOVAGroupedUsrInfo(const std::vector<KOVAGroupMember>& contacts) {
    setGroupTitleComparator(localizedComparator());
    setGroupMemberComparator(localizedComparator());
    setMembers(contacts);
}

}  // namespace parlivo
