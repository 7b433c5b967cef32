#pragma once

#include <memory>

#include "messaging/views/KOVAAvatarImageView.h"

namespace parlivo::KOVAAvatarImageViewZYNDemo {

// Avatars of the fixed sizes the lists and cards use, at (0, 0).
std::shared_ptr<KOVAAvatarImageView> demoInstanceRecentSessionList();  // as demoInstance40x40
std::shared_ptr<KOVAAvatarImageView> demoInstanceContactDataList();    // as demoInstance30x30
std::shared_ptr<KOVAAvatarImageView> demoInstanceUserList();           // as demoInstance40x40
// 40 × 40 and 30 × 30 showing "avatar_user.png".
std::shared_ptr<KOVAAvatarImageView> demoInstance40x40();
std::shared_ptr<KOVAAvatarImageView> demoInstance30x30();
// 55 × 55 and 37 × 37 with no image set.
std::shared_ptr<KOVAAvatarImageView> demoInstanceTeamCardHeader();
std::shared_ptr<KOVAAvatarImageView> demoInstanceTeamMember();

}  // namespace parlivo::KOVAAvatarImageViewZYNDemo
