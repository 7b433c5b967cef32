#pragma once

#include "platform/im/ImUserService.h"

namespace parlivo {

// Observer of the user service: what other calls (of this account on any device, or of other
// accounts) change of the users the signed-in account knows. Every operation is optional;
// called on the main thread.
class ImUserObserver {
  public:
    virtual ~ImUserObserver() = default;

    // A user's profile changed: the account's own, or a friend's.
    virtual void onUserInfoChanged(const ImUser& user) { (void)user; }
    // A friend was added, removed or given another alias (the record as it was for a removal).
    virtual void onFriendChanged(const ImUser& user) { (void)user; }
    // An account was put on the black list or taken off it.
    virtual void onBlackListChanged() {}
};

}  // namespace parlivo
