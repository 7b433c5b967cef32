#pragma once

#include "messaging/spelling/KOVAGroupedDataCollection.h"

namespace parlivo {

// The signed-in account's friends by the initial of their names, "#" last; inside a group by
// the plain order of their initials. Filled when made; shows the friends as they were then.
class KOVAGroupedContacts : public KOVAGroupedDataCollection {
  public:
    KOVAGroupedContacts();
    // Reads the friend list again.
    void update();
};

}  // namespace parlivo
