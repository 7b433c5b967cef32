#include "platform/im/ImChatroomService.h"

#include "platform/im/ImChatroomRooms.h"
#include "platform/im/ImLocalService.h"
#include "platform/im/ImLoginService.h"
#include "platform/im/ImServiceWork.h"

namespace parlivo {

ImChatroomService::ImChatroomService(std::shared_ptr<ImLocalService> service,
                                     std::weak_ptr<ImLoginService> login)
    : service_(std::move(service)), login_(std::move(login)) {}

std::string ImChatroomService::currentAccount() const {
    const auto login = login_.lock();
    return login ? login->currentAccount() : std::string();
}

void ImChatroomService::call(const std::string& operation, Reply reply,
                             std::function<void(const std::optional<ImError>&)> complete) {
    callLog_.record(operation);
    postAccountCall(shared_from_this(), service_, operation, currentAccount(), std::move(reply),
                    std::move(complete));
}

void ImChatroomService::callInRoom(const std::string& operation, const std::string& roomId, Reply reply,
                                   std::function<void(const std::optional<ImError>&)> complete) {
    call(
        operation,
        [self = shared_from_this(), roomId, reply = std::move(reply)](const std::string& account) {
            if (!self->service_->chatrooms().room(roomId)) {
                return std::optional(ImError{kImErrorChatroomNotFound, "no such chat room"});
            }
            if (!self->hasEntered(roomId, account)) {
                return std::optional(ImError{kImErrorNotInChatroom, "the room was not entered"});
            }
            return reply(account);
        },
        std::move(complete));
}

void ImChatroomService::enterChatroom(const ImChatroomEnterRequest& request,
                                      ImChatroomEnterCompletion completion) {
    auto room = std::make_shared<ImChatroom>();
    auto me = std::make_shared<ImChatroomMember>();
    call(
        "enterChatroom",
        [self = shared_from_this(), request, room, me](const std::string& account) -> std::optional<ImError> {
            auto& rooms = self->service_->chatrooms();
            const auto known = self->hasEntered(request.roomId, account)
                                   ? rooms.member(request.roomId, account)
                                   : std::nullopt;  // in already: the record as it stands
            if (known) {
                *me = *known;
            } else if (auto error = rooms.enter(request, account, *me)) {
                return error;
            }
            *room = *rooms.room(request.roomId);
            std::lock_guard lock(self->mutex_);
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
    call(
        "exitChatroom",
        [self = shared_from_this(), roomId](const std::string& account) -> std::optional<ImError> {
            if (self->hasEntered(roomId, account)) {
                self->service_->chatrooms().leave(roomId, account);
            }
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
        "fetchMessageHistory", roomId,
        [self = shared_from_this(), roomId, query, messages](const std::string&) {
            *messages = self->service_->chatrooms().history(roomId, query.startTime, query.limit);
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
    callInRoom(
        "fetchChatroomMembers", query.roomId,
        [self = shared_from_this(), query, members](const std::string&) {
            *members = self->service_->chatrooms().members(query);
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
        "fetchChatroomMembersByIds", query.roomId,
        [self = shared_from_this(), query, members](const std::string&) {
            for (const auto& userId : query.userIds) {
                if (auto member = self->service_->chatrooms().member(query.roomId, userId)) {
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
        "fetchChatroomInfo", roomId,
        [self = shared_from_this(), roomId, room](const std::string&) {
            *room = *self->service_->chatrooms().room(roomId);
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
    forget(roomId);
    observers_.notify(
        [roomId, reason](ImChatroomObserver& observer) { observer.onBeKicked(roomId, reason); });
}

void ImChatroomService::connectionChanged(bool online) {
    for (const auto& [roomId, account] : enteredRooms()) {
        if (!online) {
            observers_.notify([roomId = roomId](ImChatroomObserver& observer) {
                observer.onConnectionStateChanged(roomId, ImChatroomConnectionStateLoseConnection);
            });
            continue;
        }
        // Entering again is the service's own call: a room that has gone, or a failure a test
        // set for "enterChatroom", ends the client's stay in the room.
        postServiceWork("enterChatroom", [self = shared_from_this(), roomId = roomId, account = account] {
            auto error = self->service_->checkCall("enterChatroom");
            if (!error && !self->service_->chatrooms().room(roomId)) {
                error = ImError{kImErrorChatroomNotFound, "no such chat room"};
            }
            if (!error) {
                self->observers_.notify([roomId](ImChatroomObserver& observer) {
                    observer.onConnectionStateChanged(roomId, ImChatroomConnectionStateEnterOK);
                });
                return;
            }
            self->service_->chatrooms().leave(roomId, account);
            self->forget(roomId);
            self->observers_.notify([roomId, error = *error](ImChatroomObserver& observer) {
                observer.onConnectionStateChanged(roomId, ImChatroomConnectionStateEnterFailed);
                observer.onAutoLoginFailed(roomId, error);
            });
        });
    }
}

}  // namespace parlivo
