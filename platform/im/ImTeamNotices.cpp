#include "platform/im/ImTeamNotices.h"

#include "platform/core/Clock.h"
#include "platform/core/Device.h"
#include "platform/im/ImClient.h"
#include "platform/im/ImLocalService.h"
#include "platform/im/ImNotificationObject.h"
#include "platform/im/ImTeamContext.h"

namespace parlivo {

ImTeamNotices::ImTeamNotices(std::shared_ptr<ImLocalService> service) : service_(std::move(service)) {}

void ImTeamNotices::tell(const std::vector<std::string>& accounts, ImTeamChange change,
                         const ImTeamEntry& team) const {
    for (const auto& account : accounts) {
        const auto shown = ImTeamContext::teamOf(team, *service_->store_, account);
        for (const auto& client : service_->clients(account)) {
            client->teamService()->notify(change, shown);
        }
    }
}

void ImTeamNotices::tellMembersChanged(const ImTeamEntry& team) const {
    tell(team.members, &ImTeamObserver::onTeamMemberChanged, team);
}

void ImTeamNotices::postTeamNotice(const ImTeamEntry& team, const std::vector<std::string>& receivers,
                                   const std::string& source, int operationType,
                                   const std::vector<std::string>& targets) const {
    auto content = std::make_shared<ImTeamNotificationContent>();
    content->operationType = operationType;
    content->sourceID = source;
    content->targetIDs = targets;
    content->teamName = team.teamName;
    ImMessage notice;
    notice.messageId = Device::makeUuid();
    notice.messageObject = std::make_shared<ImNotificationObject>(content);
    notice.from = source;
    notice.session = ImSession::make(team.teamId, ImSessionType::Team);
    notice.timestamp = Clock::currentTime();
    // A line of the conversation, not a message to answer: no push, no unread.
    notice.setting.apnsEnabled = false;
    notice.setting.shouldBeCounted = false;
    service_->deliverMessage(receivers, source, notice, nullptr);
}

void ImTeamNotices::postTeamNotification(const std::string& to, ImSystemNotificationType type,
                                         const std::string& from, const std::string& teamId,
                                         const std::string& postscript) const {
    ImSystemNotification notification;
    notification.type = type;
    notification.sourceID = from;
    notification.targetID = teamId;
    notification.postscript = postscript;
    service_->postSystemNotification(to, notification);
}

}  // namespace parlivo
