#include "platform/im/ImConversationService.h"

#include <algorithm>

#include "platform/core/Clock.h"
#include "platform/core/Device.h"
#include "platform/im/ImClientStore.h"
#include "platform/im/ImServiceWork.h"

namespace parlivo {

namespace {

// How the call log names the order asked.
std::string orderOf(int order) {
    return order == ImMessageSearchOrderAsc ? "asc" : "desc";
}

}  // namespace

ImConversationService::ImConversationService(std::shared_ptr<ImServiceDoor> door,
                                             std::shared_ptr<ImClientStore> store)
    : ImClientService(std::move(door)), store_(std::move(store)) {}

std::string ImConversationService::account() const {
    return door_->account();
}

std::int64_t ImConversationService::allUnreadCount() const {
    const auto current = account();
    return current.empty() ? 0 : store_->allUnreadCount(current);
}

std::vector<ImRecentSession> ImConversationService::allRecentSessions() const {
    const auto current = account();
    return current.empty() ? std::vector<ImRecentSession>{} : store_->recentSessions(current);
}

ImRecentSessionPage ImConversationService::recentSessionsWithoutMessages(std::optional<std::int64_t> after,
                                                                         int limit) const {
    const auto current = account();
    return current.empty() ? ImRecentSessionPage{}
                           : store_->recentSessionsWithoutMessages(current, after, limit);
}

void ImConversationService::readLastMessage(ImRecentSession& recentSession) const {
    if (!recentSession.lastMessagePending) {
        return;
    }
    const auto current = account();
    recentSession.lastMessage =
        current.empty() ? nullptr : store_->lastMessage(current, recentSession.session);
    recentSession.lastMessagePending = false;
}

std::vector<std::shared_ptr<ImMessage>> ImConversationService::messagesInSession(
    const ImSession& session, const std::shared_ptr<ImMessage>& message, int limit) const {
    const auto current = account();
    if (current.empty() || limit <= 0) {
        return {};
    }
    return store_->messages(current, session, message ? message->timestamp : 0, limit);
}

std::vector<std::shared_ptr<ImMessage>> ImConversationService::messagesByIds(
    const ImSession& session, const std::vector<std::string>& messageIds) const {
    const auto current = account();
    std::vector<std::shared_ptr<ImMessage>> found;
    for (const auto& id : messageIds) {
        auto message = current.empty() ? nullptr : store_->message(current, id);
        if (message && message->session == session) {
            found.push_back(std::move(message));
        }
    }
    return found;
}

void ImConversationService::markAllMessagesReadInSession(const ImSession& session) {
    callLog_.record("markAllMessagesReadInSession", {session.sessionId});
    const auto current = account();
    if (current.empty()) {
        return;
    }
    // Only this session's count is read: opening a chat must not load every recent session.
    if (store_->unreadCount(current, session) != 0) {
        const auto [updated, added] = store_->setUnreadCount(current, session, 0);
        tellRecentSession(updated, added);
    }
}

void ImConversationService::updateMessage(const std::shared_ptr<ImMessage>& message,
                                          const ImSession& session) {
    const auto current = account();
    if (current.empty() || !message || message->session != session ||
        !store_->message(current, message->messageId)) {
        return;
    }
    store_->saveMessage(current, *message, true);
}

void ImConversationService::saveMessage(const std::shared_ptr<ImMessage>& message, const ImSession& session) {
    callLog_.record("saveMessage", {session.sessionId});
    const auto current = account();
    if (current.empty() || !message) {
        return;
    }
    if (message->messageId.empty()) {
        message->messageId = Device::makeUuid();
    }
    message->from = current;
    message->session = session;
    message->timestamp = Clock::currentTime();
    message->isReceivedMsg = false;
    store_->saveMessage(current, *message, false);
}

void ImConversationService::deleteMessage(const std::shared_ptr<ImMessage>& message) {
    callLog_.record("deleteMessage");
    const auto current = account();
    if (!current.empty() && message) {
        store_->deleteMessage(current, message->messageId);
    }
}

void ImConversationService::deleteAllMessagesInSession(const ImSession& session) {
    callLog_.record("deleteAllMessagesInSession", {session.sessionId});
    const auto current = account();
    if (current.empty()) {
        return;
    }
    store_->deleteMessages(current, session);
    observers_.notify(
        [session](ImConversationObserver& observer) { observer.messagesDeletedInSession(session); });
}

void ImConversationService::deleteAllMessages(const ImDeleteMessagesOption& option) {
    callLog_.record("deleteAllMessages");
    const auto current = account();
    if (current.empty()) {
        return;
    }
    store_->deleteAllMessages(current, option.removeSession);
    observers_.notify([](ImConversationObserver& observer) { observer.allMessagesDeleted(); });
}

void ImConversationService::deleteRecentSession(const ImSession& session) {
    const auto current = account();
    ImRecentSession removed;
    if (current.empty() || !store_->removeRecentSession(current, session, &removed)) {
        return;
    }
    const auto total = store_->allUnreadCount(current);
    observers_.notify([removed, total](ImConversationObserver& observer) {
        observer.didRemoveRecentSession(removed, total);
    });
}

void ImConversationService::deleteRemoteSessions(const std::vector<ImSession>& sessions,
                                                 ImCompletion completion) {
    callLog_.record("deleteRemoteSessions");
    door_->call(
        nullptr, "deleteRemoteSessions",
        [sessions](ImServiceRequests& service, const std::string& account) {
            for (const auto& session : sessions) {
                service.removeCloudSession(account, session);
            }
            return std::optional<ImError>();
        },
        std::move(completion));
}

void ImConversationService::searchMessages(const ImSession& session, const ImMessageSearchOption& option,
                                           ImSearchMessageCompletion completion) {
    callLog_.record("searchMessages", {session.sessionId, option.searchContent, CallLog::list(option.fromIds),
                                       CallLog::number(option.startTime), CallLog::number(option.endTime),
                                       std::to_string(option.limit), orderOf(option.order)});
    const auto current = account();
    postServiceWork("searchMessages", [door = door_, store = store_, current, session, option,
                                       completion = std::move(completion)] {
        std::optional<ImError> error;
        std::vector<std::shared_ptr<ImMessage>> found;
        if (current.empty()) {
            error = ImError{kImErrorNotSignedIn, "no account is signed in"};
        } else if (option.limit > 0) {
            // Read one at a time: a search holds what it finds, not the conversation.
            store->eachMessage(
                current, session, option.order == ImMessageSearchOrderAsc,
                [&](const std::shared_ptr<ImMessage>& message) { return option.take(found, message); });
        }
        if (completion) {
            door->answerHere("searchMessages", [completion, error, found] { completion(error, found); });
        }
    });
}

void ImConversationService::fetchMessageHistory(const ImSession& session, const ImHistoryQuery& query,
                                                ImHistoryCompletion completion) {
    callLog_.record("fetchMessageHistory",
                    {session.sessionId, CallLog::number(query.startTime), CallLog::number(query.endTime),
                     query.currentMessage ? query.currentMessage->messageId : "none",
                     std::to_string(query.limit), orderOf(query.order), query.sync ? "sync" : "no sync"});
    auto messages = std::make_shared<std::vector<std::shared_ptr<ImMessage>>>();
    door_->call(
        nullptr, "fetchMessageHistory",
        [store = store_, session, query, messages](ImServiceRequests& service, const std::string& account) {
            ImCloudHistoryRange range;
            range.startTime = query.startTime;
            range.endTime = query.endTime;
            range.beforeMessageId = query.currentMessage ? query.currentMessage->messageId : std::string();
            range.limit = std::min(query.limit, kImHistoryPageLimit);
            range.newestFirst = query.order != ImMessageSearchOrderAsc;
            *messages = service.cloudHistory(account, session, range);
            if (query.sync) {
                // Kept on this device as the service answers, whatever becomes of the completion.
                for (const auto& message : *messages) {
                    store->saveMessage(account, *message, false);
                }
            }
            return std::optional<ImError>();
        },
        [messages, completion = std::move(completion)](const std::optional<ImError>& error) {
            if (completion) {
                completion(error, *messages);
            }
        });
}

void ImConversationService::tellRecentSession(const ImRecentSession& recent, bool added) {
    const auto current = account();
    const auto total = current.empty() ? 0 : store_->allUnreadCount(current);
    observers_.notify([recent, total, added](ImConversationObserver& observer) {
        if (added) {
            observer.didAddRecentSession(recent, total);
        } else {
            observer.didUpdateRecentSession(recent, total);
        }
    });
}

void ImConversationService::addObserver(std::weak_ptr<ImConversationObserver> observer) {
    observers_.add(observer);
}

void ImConversationService::removeObserver(const ImConversationObserver* observer) {
    observers_.remove(observer);
}

}  // namespace parlivo
