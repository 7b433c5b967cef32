/*
 * Derives a contact's group title and sort key from this->info, because the parameter of that name
 * is already moved from.
 */
#include "messaging/contacts/list/KOVAContactDataMember.h"

#include "messaging/contacts/list/KOVAGroupTitle.h"

namespace parlivo {

KOVAContactDataMember::KOVAContactDataMember(ChatKitInfo info)
    : info(std::move(info)),
      groupTitle_(groupTitleOfName(this->info.showName)),
      sortKey_(shortSpellingOfName(this->info.showName)) {}

}  // namespace parlivo
