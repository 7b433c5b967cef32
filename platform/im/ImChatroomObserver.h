#pragma once

#include <string>

#include "platform/im/ImError.h"

namespace parlivo {

// Observer of a client's chat rooms; every operation is optional. Called on the main thread.
class ImChatroomObserver {
  public:
    virtual ~ImChatroomObserver() = default;

    // A manager put this client's account out of the room, or listed it black
    // (ImChatroomKickReason); the client has left the room.
    virtual void onBeKicked(const std::string& roomId, int reason) {
        (void)roomId;
        (void)reason;
    }
    // The link to an entered room changed (ImChatroomConnectionState).
    virtual void onConnectionStateChanged(const std::string& roomId, int state) {
        (void)roomId;
        (void)state;
    }
    // Back online, the client could not enter the room again; it has left it.
    virtual void onAutoLoginFailed(const std::string& roomId, const ImError& error) {
        (void)roomId;
        (void)error;
    }
};

}  // namespace parlivo
