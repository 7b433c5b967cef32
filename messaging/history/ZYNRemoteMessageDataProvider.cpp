#include "messaging/history/ZYNRemoteMessageDataProvider.h"

#include <algorithm>

#include "platform/im/ImClient.h"
#include "platform/im/ImConversationService.h"

namespace parlivo {

void ZYNRemoteMessageDataProvider::pullDown_handler(const std::shared_ptr<ImMessage>& firstMessage,
                                                    Handler handler) {
    remoteFetchMessage_handler(firstMessage, std::move(handler));
}

void ZYNRemoteMessageDataProvider::remoteFetchMessage_handler(const std::shared_ptr<ImMessage>& message,
                                                              Handler handler) {
    ImHistoryQuery query;
    query.startTime = 0;
    query.endTime = message ? message->timestamp : 0;
    query.currentMessage = message;
    query.limit = limit_;
    query.sync = false;
    // The page is the kit's whatever became of the screen: the provider and the handler live
    // until it comes.
    ImClient::instance()->conversationService()->fetchMessageHistory(
        session_, query,
        [self = shared_from_this(), handler = std::move(handler)](
            const std::optional<ImError>& error, const std::vector<std::shared_ptr<ImMessage>>& messages) {
            if (!handler) {
                return;
            }
            handler(error, std::vector<std::shared_ptr<ImMessage>>(messages.rbegin(), messages.rend()));
            if (const auto delegate = self->delegate_.lock()) {
                delegate->fetchRemoteDataError(error);
            }
        });
}

}  // namespace parlivo
