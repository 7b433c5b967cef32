/*
 * Turns a pull-down in the chat into one history query bounded by the oldest message shown, and
 * hands the answer on in display order.
 */
#include "messaging/rooms/chat/KOVAChatroomMessageDataProvider.h"

#include <algorithm>

#include "platform/im/ImChatroomService.h"
#include "platform/im/ImClient.h"

namespace parlivo {

void KOVAChatroomMessageDataProvider::pullDown_handler(const std::shared_ptr<ImMessage>& firstMessage,
                                                       Handler handler) {
    ImHistoryQuery query;
    // With no message shown yet there is no time to start from, and 0 is sent.
    query.startTime = firstMessage ? firstMessage->timestamp : 0;
    query.limit = kHistoryLimit;
    // The service answers newest first; the list wants them oldest first.
    ImClient::instance()->chatroomService()->fetchMessageHistory(
        roomId, query,
        [handler = std::move(handler)](const std::optional<ImError>& error,
                                       std::vector<std::shared_ptr<ImMessage>> messages) {
            std::reverse(messages.begin(), messages.end());
            // Called after a failure too, with the error; reversing an empty list is harmless.
            handler(error, messages);
        });
}

}  // namespace parlivo
