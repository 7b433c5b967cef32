/*
 * Builds the announcement screen of a team, which consists of a title and one centred line saying
 * there are none. The team and the permission are only stored for the accessors to return.
 */
#include "platform/chatkit/teamcard/ChatKitAnnouncementList.h"

#include "platform/ui/Label.h"

namespace parlivo {

std::shared_ptr<ChatKitAnnouncementList> ChatKitAnnouncementList::initWithTeam_canCreateAnnouncement(
    const ImTeam& team, bool canCreate) {
    return std::make_shared<ChatKitAnnouncementList>(team, canCreate);
}

void ChatKitAnnouncementList::viewDidLoad() {
    ViewController::viewDidLoad();
    setTitle("群公告");
    auto empty = ui::Label::create({0, 100, view()->bounds().width(), 20});
    empty->setTextAlignment(ui::TextAlignment::Center);
    empty->setText("暂无公告");
    view()->addSubview(empty);
}

}  // namespace parlivo
