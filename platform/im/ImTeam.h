#pragma once

#include <string>
#include <vector>

namespace parlivo {

enum ImTeamType : int {
    ImTeamTypeNormal = 0,    // a discussion group: invited accounts join at once
    ImTeamTypeAdvanced = 1,  // a class group: invited accounts join when they accept
};

enum ImTeamMemberType : int {
    ImTeamMemberTypeNormal = 0,
    ImTeamMemberTypeOwner = 1,
    ImTeamMemberTypeManager = 2,
};

// Who may join a team by applying.
enum ImTeamJoinMode : int {
    ImTeamJoinModeNoAuth = 0,     // an application joins at once
    ImTeamJoinModeNeedAuth = 1,   // the owner answers each application
    ImTeamJoinModeRejectAll = 2,  // applications are refused
};

// Who may invite others into a class group.
enum ImTeamInviteMode : int {
    ImTeamInviteModeManager = 0,  // the owner and managers
    ImTeamInviteModeAll = 1,      // every member
};

// Who may change a class group's own data (name, introduction, avatar).
enum ImTeamUpdateInfoMode : int {
    ImTeamUpdateInfoModeManager = 0,  // the owner and managers
    ImTeamUpdateInfoModeAll = 1,      // every member
};

// Whether an account invited into a class group has to accept.
enum ImTeamBeInviteMode : int {
    ImTeamBeInviteModeNeedAuth = 0,
    ImTeamBeInviteModeNoAuth = 1,
};

// What an application to join came to.
enum ImTeamApplyStatus : int {
    ImTeamApplyStatusInvalid = 0,
    ImTeamApplyStatusAlreadyInTeam = 1,  // joined
    ImTeamApplyStatusWaitForPass = 2,    // the owner has to answer
};

// A team as the client shows it to the signed-in account (whose alert setting it carries).
struct ImTeam {
    std::string teamId{};
    std::string teamName{};
    int type = ImTeamTypeNormal;
    std::string owner{};
    std::string intro{};
    std::string avatarUrl{};
    std::string thumbAvatarUrl{};
    int joinMode = ImTeamJoinModeNoAuth;
    int memberNumber = 0;
    int inviteMode = ImTeamInviteModeManager;
    int updateInfoMode = ImTeamUpdateInfoModeManager;
    int beInviteMode = ImTeamBeInviteModeNeedAuth;
    bool notifyForNewMsg = true;
};

// One account's place in a team.
struct ImTeamMember {
    std::string teamId{};
    std::string userId{};
    int type = ImTeamMemberTypeNormal;
    std::string nickname{};  // the name the member gave itself in this team
};

// What a new team starts with. `postscript` goes with the invitations of a class group.
struct ImCreateTeamOption {
    std::string name{};
    int type = ImTeamTypeNormal;
    int joinMode = ImTeamJoinModeNoAuth;
    std::string postscript{};
    std::string intro{};
};

}  // namespace parlivo
