/*
 * Keeps a waiting list of account ids and drains it through the messaging client batch by batch.
 * An id stays on the list while its fetch is under way, and the completion removes it, sends the
 * next batch and then informs the chat kit.
 */
#include "messaging/managers/KOVADataRequest.h"

#include <algorithm>

#include <spdlog/spdlog.h>

#include "platform/chatkit/ChatKit.h"
#include "platform/core/WeakCallback.h"
#include "platform/im/ImClient.h"

namespace parlivo {

namespace {

constexpr std::size_t kKOVADataRequestBatch = 10;

std::string joinedUserIds(const std::vector<std::string>& userIds) {
    std::string joined;
    for (const auto& userId : userIds) {
        joined += (joined.empty() ? "" : ", ") + userId;
    }
    return "(" + joined + ")";
}

}  // namespace

void KOVADataRequest::requestUserIds(const std::vector<std::string>& userIds) {
    for (const auto& userId : userIds) {
        // Ids of the batch under way are still listed, so asking for one again does not fetch it
        // twice.
        if (std::find(requstUserIdArray_.begin(), requstUserIdArray_.end(), userId) ==
            requstUserIdArray_.end()) {
            spdlog::info("should request info for userid {}", userId);
            requstUserIdArray_.push_back(userId);
        }
    }
    request();
}

void KOVADataRequest::request() {
    if (isRequesting_ || requstUserIdArray_.empty()) {
        return;
    }
    isRequesting_ = true;
    // With 23 ids waiting, the batches hold 10, 10 and 3.
    const auto count = std::min(requstUserIdArray_.size(), kKOVADataRequestBatch);
    const std::vector<std::string> batch(requstUserIdArray_.begin(),
                                         requstUserIdArray_.begin() + static_cast<std::ptrdiff_t>(count));
    spdlog::info("request user ids {}", joinedUserIds(batch));
    ImClient::instance()->userService()->fetchUserInfos(
        batch, weakCallback(weak_from_this(),
                            [this, batch](const std::vector<ImUser>&, const std::optional<ImError>& error) {
                                // The order matters: request() returns at once while the flag is
                                // set, and would send the same ids again if they were still
                                // listed.
                                isRequesting_ = false;
                                afterReuquest(batch);
                                request();
                                // A failed batch is not announced, and its ids are fetched again
                                // only when somebody asks for them anew.
                                if (!error) {
                                    ChatKit::shared().notifyUserInfoChanged(batch);
                                }
                            }));
}

void KOVADataRequest::afterReuquest(const std::vector<std::string>& userIds) {
    // Matches by value, so ids appended during the fetch stay queued.
    std::erase_if(requstUserIdArray_, [&](const std::string& userId) {
        return std::find(userIds.begin(), userIds.end(), userId) != userIds.end();
    });
}

}  // namespace parlivo
