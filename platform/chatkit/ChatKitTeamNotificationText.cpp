/*
 * Builds the Chinese sentence for a team notification. The acting account and the target accounts
 * are first resolved to display names, then the operation type picks the sentence they are placed
 * in.
 */
#include "platform/chatkit/ChatKitTeamNotificationText.h"

#include <vector>

#include "platform/chatkit/ChatKit.h"
#include "platform/im/ImClient.h"

namespace parlivo {

namespace {

// An empty id must not match an empty current account, hence the first check. A missing record or
// an empty show name falls back to the raw account id.
std::string teamNoticeName(const std::string& account, const ImSession& session) {
    if (!account.empty() && account == ImClient::instance()->loginService()->currentAccount()) {
        return "你";
    }
    const auto info = ChatKit::shared().infoByUser(account, session);
    return info && !info->showName.empty() ? info->showName : account;
}

// The separator is added only once there is text before it: accounts a1 and b2 without show names
// give "a1、b2", and an empty list gives "".
std::string teamNoticeNames(const std::vector<std::string>& accounts, const ImSession& session) {
    std::string names;
    for (const auto& account : accounts) {
        names += (names.empty() ? "" : "、") + teamNoticeName(account, session);
    }
    return names;
}

}  // namespace

std::string ChatKitTeamNotificationText::textOf(const ImTeamNotificationContent& content,
                                                const ImSession& session) {
    const auto source = teamNoticeName(content.sourceID, session);
    const auto targets = teamNoticeNames(content.targetIDs, session);
    switch (content.operationType) {
        case ImTeamOperationTypeInvite:
            return source + "邀请" + targets + "加入了群聊";
        case ImTeamOperationTypeKick:
            return source + "将" + targets + "移出了群聊";
        case ImTeamOperationTypeLeave:
            return source + "退出了群聊";
        case ImTeamOperationTypeUpdate:
            return source + "将群名称修改为" + content.teamName;
        case ImTeamOperationTypeDismiss:
            return source + "解散了群聊";
        // The targets are the ones who joined, so the source's name is left out of this sentence.
        case ImTeamOperationTypeApplyPass:
            return targets + "加入了群聊";
        case ImTeamOperationTypeTransferOwner:
            return source + "将群主转让给" + targets;
        case ImTeamOperationTypeAddManager:
            return targets + "被任命为管理员";
        case ImTeamOperationTypeRemoveManager:
            return targets + "被取消了管理员身份";
        // The roles turn round here: the source is the one who joined, and the targets stand for
        // whoever invited them.
        case ImTeamOperationTypeAcceptInvitation:
            return source + "接受" + targets + "的邀请，加入了群聊";
        // Operation types without a sentence of their own still get a general line, so the result
        // is not empty.
        default:
            return "群信息已更新";
    }
}

}  // namespace parlivo
