#pragma once

#include <optional>
#include <string>

#include "platform/core/Data.h"
#include "platform/im/ImError.h"

namespace parlivo {

// States of a session's service reported by onRtsServiceStatus.
enum ImRtsServiceStatus : int {
    ImRtsServiceStatusConnected = 0,
    ImRtsServiceStatusDisconnected = 1,
};

// Observer of real-time sessions (the shared whiteboard); called on the main thread, except
// onRtsReceive.
class ImRtsObserver {
  public:
    virtual ~ImRtsObserver() = default;
    virtual void onRtsRequest(const std::string& sessionId, const std::string& caller, int services,
                              const std::string& info) {
        (void)sessionId;
        (void)caller;
        (void)services;
        (void)info;
    }
    virtual void onRtsResponse(const std::string& sessionId, const std::string& callee, bool accepted) {
        (void)sessionId;
        (void)callee;
        (void)accepted;
    }
    virtual void onRtsTerminate(const std::string& sessionId, const std::string& user) {
        (void)sessionId;
        (void)user;
    }
    // Another device of this account answered the request made to it; it is over here.
    virtual void onRtsResponsedByOther(const std::string& sessionId, bool accepted) {
        (void)sessionId;
        (void)accepted;
    }
    // One service of the session (ImRtsServiceType) connected (status 0) or was lost.
    virtual void onRtsServiceStatus(const std::string& sessionId, int service, int status,
                                    const std::optional<ImError>& error) {
        (void)sessionId;
        (void)service;
        (void)status;
        (void)error;
    }
    // Data the peer sent over the session: called on the client's data thread, never on the
    // main thread.
    virtual void onRtsReceive(const std::string& sessionId, const Data& data, const std::string& sender,
                              int service) {
        (void)sessionId;
        (void)data;
        (void)sender;
        (void)service;
    }
    virtual void onRtsControl(const std::string& control, const std::string& user,
                              const std::string& sessionId) {
        (void)control;
        (void)user;
        (void)sessionId;
    }
    // Where the server records the session, when it was asked to.
    virtual void onRtsRecordingInfo(const std::string& sessionId, const std::string& info) {
        (void)sessionId;
        (void)info;
    }
};

}  // namespace parlivo
