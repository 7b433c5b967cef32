#pragma once

#include "platform/im/ImTeam.h"

namespace parlivo {

// Observer of the team service: the signed-in account's teams as other accounts' calls (or
// this account's on another device) change them. Every operation is optional; called on the
// main thread.
class ImTeamObserver {
  public:
    virtual ~ImTeamObserver() = default;

    // The account became a member.
    virtual void onTeamAdded(const ImTeam& team) { (void)team; }
    // The team's name, owner or members changed.
    virtual void onTeamUpdated(const ImTeam& team) { (void)team; }
    // The account left, was removed, or the team was dismissed.
    virtual void onTeamRemoved(const ImTeam& team) { (void)team; }
    // Who is in the team, their roles or their nicknames in it changed.
    virtual void onTeamMemberChanged(const ImTeam& team) { (void)team; }
};

// One of the calls above: the change that every observer of a device hears alike.
using ImTeamChange = void (ImTeamObserver::*)(const ImTeam& team);

}  // namespace parlivo
