#pragma once

#include <string>
#include <utility>

#include "platform/im/ImTeam.h"

namespace parlivo {

// A member as a team card's grid shows it.
class ChatKitTeamCardMember {
  public:
    explicit ChatKitTeamCardMember(ImTeamMember member) : member_(std::move(member)) {}

    const std::string& memberId() const { return member_.userId; }

  private:
    ImTeamMember member_;
};

}  // namespace parlivo
