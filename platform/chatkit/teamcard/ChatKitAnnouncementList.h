#pragma once

#include <memory>
#include <string>

#include "platform/im/ImTeam.h"
#include "platform/ui/ViewController.h"

namespace parlivo {

// "群公告" of a team, opened knowing whether the user may create announcements. The service
// keeps no announcements yet, so the list is empty.
class ChatKitAnnouncementList : public ui::ViewController {
  public:
    ChatKitAnnouncementList(ImTeam team, bool canCreateAnnouncement)
        : team_(std::move(team)), canCreateAnnouncement_(canCreateAnnouncement) {}
    static std::shared_ptr<ChatKitAnnouncementList> initWithTeam_canCreateAnnouncement(const ImTeam& team,
                                                                                       bool canCreate);

    void viewDidLoad() override;

    const ImTeam& team() const { return team_; }
    bool canCreateAnnouncement() const { return canCreateAnnouncement_; }

  private:
    ImTeam team_;
    bool canCreateAnnouncement_;
};

}  // namespace parlivo
