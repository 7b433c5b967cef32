/*
 * Spreads a team change on the service's side along two routes: observer calls on the devices of
 * the accounts concerned, and messages or system notifications handed to the delivery. The
 * functions work from the ImTeamEntry they are given, so it must already hold the change. Only
 * storeUpdate writes the team to the store; callers of the others see to that themselves.
 */
#include "platform/im/ImTeamNotices.h"

#include "platform/core/Clock.h"
#include "platform/core/Device.h"
#include "platform/im/ImMessageDelivery.h"
#include "platform/im/ImNotificationObject.h"
#include "platform/im/ImServiceClients.h"
#include "platform/im/ImTeamRules.h"

namespace parlivo {

// Only references are kept, so the rules, clients and delivery must outlive this object.
ImTeamNotices::ImTeamNotices(const ImTeamRules& rules, const ImServiceClients& clients,
                             const ImMessageDelivery& delivery)
    : rules_(rules), clients_(clients), delivery_(delivery) {}

void ImTeamNotices::tell(const std::vector<std::string>& accounts, ImTeamChange change,
                         const ImTeamEntry& team) const {
    for (const auto& account : accounts) {
        // Built once per account, since the alert setting differs between members, and reused for
        // all devices of that account.
        const auto shown = rules_.teamOf(team, account);
        for (const auto& client : clients_.of(account)) {
            client.notices->teamChanged(change, shown);
        }
    }
}

void ImTeamNotices::tellMembersChanged(const ImTeamEntry& team) const {
    // Goes by the entry's present member list: an account already taken out of it hears nothing
    // from this call.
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
    // The id and the timestamp are set once, before delivery, so one and the same notice is handed
    // over for all receivers.
    notice.messageId = Device::makeUuid();
    notice.messageObject = std::make_shared<ImNotificationObject>(content);
    notice.from = source;
    // The session is the team's, although the sender is an account, which puts the notice into the
    // group conversation.
    notice.session = ImSession::make(team.teamId, ImSessionType::Team);
    notice.timestamp = Clock::currentTime();
    // A line of the conversation, not a message to answer: no push, no unread.
    notice.setting.apnsEnabled = false;
    notice.setting.shouldBeCounted = false;
    delivery_.deliver(receivers, source, notice, {});
}

void ImTeamNotices::postTeamNotification(const std::string& to, ImSystemNotificationType type,
                                         const std::string& from, const std::string& teamId,
                                         const std::string& postscript) const {
    ImSystemNotification notification;
    notification.type = type;
    notification.sourceID = from;
    notification.targetID = teamId;
    notification.postscript = postscript;
    delivery_.postSystemNotification(to, notification);
}

void ImTeamNotices::storeUpdate(const ImTeamEntry& team, const std::string& account, int operationType,
                                const std::vector<std::string>& targets) const {
    // Stored before anyone is told, so an observer that reads the team back finds the new state.
    rules_.store().putTeam(team);
    tell(team.members, &ImTeamObserver::onTeamUpdated, team);
    postTeamNotice(team, team.members, account, operationType, targets);
}

}  // namespace parlivo
