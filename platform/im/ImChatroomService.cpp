/*
 * Splits each room request into an ask, which runs against the service, and a completion, which
 * hands the outcome to the caller. An ask can return only an error, so its data travels to the
 * completion in a shared object that both capture. `entered_` remembers which account entered
 * which room: entering writes it, leaving, a kick or a failed re-entry clears it, and callInRoom
 * refuses requests without it. mutex_ guards that map alone and is not held while the service or
 * an observer is called. Kicks, connection changes and messages come the other way, to the
 * observers or the chat service.
 */
#include "platform/im/ImChatroomService.h"

#include "platform/im/ImChatService.h"
#include "platform/im/ImServiceWork.h"

namespace parlivo {

ImChatroomService::ImChatroomService(std::shared_ptr<ImServiceDoor> door)
    : ImClientService(std::move(door)) {}

void ImChatroomService::call(const std::string& operation, const std::vector<std::string>& arguments,
                             ImServiceDoor::Ask ask, ImServiceDoor::Complete complete) {
    // Recorded before the door is asked, so calls that then fail, such as offline ones, are in the
    // log too.
    callLog_.record(operation, arguments);
    // shared_from_this throws unless a shared_ptr owns this object, so no request may be made from
    // the constructor.
    door_->call(shared_from_this(), operation, std::move(ask), std::move(complete));
}

void ImChatroomService::callInRoom(const std::string& operation, const std::vector<std::string>& arguments,
                                   const std::string& roomId, ImServiceDoor::Ask ask,
                                   ImServiceDoor::Complete complete) {
    // The wrapper runs both checks at the time of the ask, not of the call, so a room lost in
    // between is noticed. It holds `self` because the caller may let go of the service before
    // then.
    call(
        operation, arguments,
        [self = shared_from_this(), roomId, ask = std::move(ask)](ImServiceRequests& service,
                                                                  const std::string& account) {
            // Existence is tested first: a room that was entered and has since been removed
            // answers "not found" rather than "not entered". The returns are wrapped in optional
            // because a lambda without a declared return type must deduce the same one from each.
            if (!service.chatroom(roomId)) {
                return std::optional(ImError{kImErrorChatroomNotFound, "no such chat room"});
            }
            if (!self->hasEntered(roomId, account)) {
                return std::optional(ImError{kImErrorNotInChatroom, "the room was not entered"});
            }
            return ask(service, account);
        },
        std::move(complete));
}

void ImChatroomService::enterChatroom(const ImChatroomEnterRequest& request,
                                      ImChatroomEnterCompletion completion) {
    // Both objects start out default-constructed. If the call fails before the ask runs, the
    // completion still receives them in that state, so callers must look at the error first.
    auto room = std::make_shared<ImChatroom>();
    auto me = std::make_shared<ImChatroomMember>();
    call(
        "enterChatroom", {request.roomId, request.roomNickname, request.roomAvatar},
        [self = shared_from_this(), request, room, me](ImServiceRequests& service,
                                                       const std::string& account) -> std::optional<ImError> {
            // hasEntered is read before the entry is written, so the service learns whether this
            // client was already in the room under this account.
            if (auto error = service.enterChatroom(account, request,
                                                   self->hasEntered(request.roomId, account), *room, *me)) {
                return error;
            }
            // Taken only after the service has answered: hasEntered above locks the same mutex,
            // which is not recursive, so holding it earlier would deadlock.
            std::lock_guard lock(self->mutex_);
            // There is one entry per room, so entering under another account replaces the earlier
            // one.
            self->entered_[request.roomId] = account;
            return std::nullopt;
        },
        [room, me, completion = std::move(completion)](const std::optional<ImError>& error) {
            if (completion) {
                completion(error, *room, *me);
            }
        });
}

void ImChatroomService::exitChatroom(const std::string& roomId, ImCompletion completion) {
    // Uses call and not callInRoom, so leaving a room that is gone or was not entered is no error.
    call(
        "exitChatroom", {roomId},
        [self = shared_from_this(), roomId](ImServiceRequests& service,
                                            const std::string& account) -> std::optional<ImError> {
            // The service must be told before forget runs; the other way round hasEntered would be
            // false each time.
            service.exitChatroom(account, roomId, self->hasEntered(roomId, account));
            self->forget(roomId);
            return std::nullopt;
        },
        [completion = std::move(completion)](const std::optional<ImError>& error) {
            if (completion) {
                completion(error);
            }
        });
}

void ImChatroomService::fetchMessageHistory(const std::string& roomId, const ImHistoryQuery& query,
                                            ImHistoryCompletion completion) {
    auto messages = std::make_shared<std::vector<std::shared_ptr<ImMessage>>>();
    callInRoom(
        "fetchMessageHistory", {roomId, CallLog::number(query.startTime), std::to_string(query.limit)},
        roomId,
        [roomId, query, messages](ImServiceRequests& service, const std::string&) {
            *messages = service.chatroomHistory(roomId, query.startTime, query.limit);
            return std::optional<ImError>();
        },
        [messages, completion = std::move(completion)](const std::optional<ImError>& error) {
            if (completion) {
                completion(error, *messages);
            }
        });
}

void ImChatroomService::fetchChatroomMembers(const ImChatroomMemberQuery& query,
                                             ImChatroomMembersCompletion completion) {
    auto members = std::make_shared<std::vector<ImChatroomMember>>();
    // Without a last member the log shows "none" in its place, so the number of logged arguments
    // stays the same.
    callInRoom(
        "fetchChatroomMembers",
        {query.roomId, std::to_string(query.type), query.lastMember ? query.lastMember->userId : "none",
         std::to_string(query.limit)},
        query.roomId,
        [query, members](ImServiceRequests& service, const std::string&) {
            *members = service.chatroomMembers(query);
            return std::optional<ImError>();
        },
        [members, completion = std::move(completion)](const std::optional<ImError>& error) {
            if (completion) {
                completion(error, *members);
            }
        });
}

void ImChatroomService::fetchChatroomMembersByIds(const ImChatroomMembersByIdsQuery& query,
                                                  ImChatroomMembersCompletion completion) {
    auto members = std::make_shared<std::vector<ImChatroomMember>>();
    callInRoom(
        "fetchChatroomMembersByIds", {query.roomId, CallLog::list(query.userIds)}, query.roomId,
        [query, members](ImServiceRequests& service, const std::string&) {
            // Accounts without a record are skipped without an error: asking for a, b and c when b
            // is no member gives a and c. An id asked twice appears twice.
            for (const auto& userId : query.userIds) {
                if (auto member = service.chatroomMember(query.roomId, userId)) {
                    members->push_back(*member);
                }
            }
            return std::optional<ImError>();
        },
        [members, completion = std::move(completion)](const std::optional<ImError>& error) {
            if (completion) {
                completion(error, *members);
            }
        });
}

void ImChatroomService::fetchChatroomInfo(const std::string& roomId, ImChatroomInfoCompletion completion) {
    auto room = std::make_shared<ImChatroom>();
    callInRoom(
        "fetchChatroomInfo", {roomId}, roomId,
        [roomId, room](ImServiceRequests& service, const std::string&) {
            *room = *service.chatroom(roomId);
            return std::optional<ImError>();
        },
        [room, completion = std::move(completion)](const std::optional<ImError>& error) {
            if (completion) {
                completion(error, *room);
            }
        });
}

void ImChatroomService::addObserver(std::weak_ptr<ImChatroomObserver> observer) {
    observers_.add(observer);
}

void ImChatroomService::removeObserver(const ImChatroomObserver* observer) {
    observers_.remove(observer);
}

bool ImChatroomService::hasEntered(const std::string& roomId, const std::string& account) const {
    std::lock_guard lock(mutex_);
    const auto found = entered_.find(roomId);
    // The account must match as well. If u1 entered and u2 then signs in on this client, the entry
    // is still there but does not count for u2.
    return found != entered_.end() && found->second == account;
}

std::map<std::string, std::string> ImChatroomService::enteredRooms() const {
    std::lock_guard lock(mutex_);
    return entered_;
}

void ImChatroomService::forget(const std::string& roomId) {
    std::lock_guard lock(mutex_);
    entered_.erase(roomId);
}

void ImChatroomService::beKicked(const std::string& roomId, int reason) {
    // Forgotten before the observers hear of it, so one that asks about the room from its callback
    // finds it already left.
    forget(roomId);
    observers_.notify(
        [roomId, reason](ImChatroomObserver& observer) { observer.onBeKicked(roomId, reason); });
}

void ImChatroomService::connectionChanged(bool online) {
    // Walks a copy of the map, so forget can erase entries meanwhile and the mutex is free while
    // observers run.
    for (const auto& [roomId, account] : enteredRooms()) {
        // Going offline only reports the loss. The entries stay, since they are what the online
        // branch uses to enter the rooms again.
        if (!online) {
            observers_.notify([roomId = roomId](ImChatroomObserver& observer) {
                observer.onConnectionStateChanged(roomId, ImChatroomConnectionStateLoseConnection);
            });
            continue;
        }
        // Entering again is the service's own call: a room that has gone, or a failure a test
        // set for "enterChatroom", ends the client's stay in the room.
        postServiceWork("enterChatroom", [self = shared_from_this(), roomId = roomId, account = account] {
            // Asks the service directly, past call, so entering again leaves no line in callLog_.
            // The account is the one that entered, taken from the entry.
            const auto error = self->door_->service().reenterChatroom(account, roomId);
            if (!error) {
                self->observers_.notify([roomId](ImChatroomObserver& observer) {
                    observer.onConnectionStateChanged(roomId, ImChatroomConnectionStateEnterOK);
                });
                return;
            }
            // After this the room has to be entered anew by the app. Each observer hears the
            // failed state first and then the error that caused it.
            self->forget(roomId);
            self->observers_.notify([roomId, error = *error](ImChatroomObserver& observer) {
                observer.onConnectionStateChanged(roomId, ImChatroomConnectionStateEnterFailed);
                observer.onAutoLoginFailed(roomId, error);
            });
        });
    }
}

void ImChatroomService::receive(const std::shared_ptr<ImMessage>& message) {
    // The chat service is held weakly; once it has gone, messages of the room are dropped.
    if (const auto chat = chat_.lock()) {
        chat->receive({message});
    }
}

}  // namespace parlivo
