#pragma once

#include <optional>
#include <string>

#include "platform/im/ImMessage.h"
#include "platform/im/ImTeam.h"

namespace parlivo {

// Texts the chat kit derives from messages, and what its team screens allow.
class ChatKitUtil {
  public:
    // The line a tip or notification row shows: the data provider's tip text when it has one,
    // else a team notification's own line or a tip message's own text; empty for anything else.
    static std::string messageTipContent(const ImMessage& message);

    // The one-line summary of a message in the recent-session list: the text of a text or
    // tip message, a bracketed kind for the other kinds.
    static std::string messageSummary(const ImMessage& message);

    // When a message was sent, as the recent-session list shows it, by the device's calendar:
    // "HH:mm" today, "昨天" the day before, the weekday within a week, "M月d日" earlier this
    // year and "yyyy年M月d日" before that; empty for no time (0).
    static std::string showTime(double msglastTime);

    // Whether the member may change its team's own data (name, introduction, avatar): the owner
    // and managers always, a regular member while the team's update-info mode lets every member
    // (the team as the device's client knows it); NO for no member record.
    static bool canEditTeamInfo(const std::optional<ImTeamMember>& member);
};

}  // namespace parlivo
