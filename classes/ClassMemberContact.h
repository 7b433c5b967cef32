#pragma once

#include <string>

#include "records/ModelClassMember.h"

namespace parlivo {

class BaseViewController;

// What a teacher does with a member from a member list: chat with the member, or ask the
// member for friendship, both through the member's messaging account. A member without one
// gets an error tip and nothing else.
namespace ClassMemberContact {

// Pushes the one-to-one chat with the member on the screen's navigation stack.
void chatWithMember(BaseViewController& screen, const ModelClassMember& member);

// Sends a friend request for the member, unless the member is a friend already (an error tip).
// When friends must be verified, an alert asks for the message first. The outcome shows as a
// toast over the screen, `successText` or `failureText`, while the screen lives.
void addFriendOfTheMember(BaseViewController& screen, const ModelClassMember& member,
                          const std::string& successText, const std::string& failureText);

}  // namespace ClassMemberContact

}  // namespace parlivo
