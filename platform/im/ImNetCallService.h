#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/CallLog.h"
#include "platform/im/ImError.h"
#include "platform/im/ImObserverList.h"

namespace parlivo {

class ImLocalService;
class ImLoginService;

enum ImNetCallType : int {
    ImNetCallTypeAudio = 1,
    ImNetCallTypeVideo = 2,
};

// Control signals of a call; 9 answers the caller that the callee is busy.
enum ImNetCallControlType : int {
    ImNetCallControlTypeBusyLine = 9,
};

// Observer of audio and video calls; called on the main thread.
class ImNetCallObserver {
  public:
    virtual ~ImNetCallObserver() = default;
    // Another account calls this one.
    virtual void onReceive(std::uint64_t callId, const std::string& caller, int type,
                           const std::string& extendMessage) {
        (void)callId;
        (void)caller;
        (void)type;
        (void)extendMessage;
    }
    // The other side of the call sent a control signal.
    virtual void onControl(std::uint64_t callId, const std::string& user, int control) {
        (void)callId;
        (void)user;
        (void)control;
    }
    virtual void onHangup(std::uint64_t callId, const std::string& user) {
        (void)callId;
        (void)user;
    }
};

using ImNetCallStartCompletion =
    std::function<void(const std::optional<ImError>& error, std::uint64_t callId)>;

// Audio and video calls between accounts, as far as signalling goes (no media flows): a call
// reaches the signed-in devices of each callee, a control signal or a hang-up reaches the
// devices of the call's other accounts.
class ImNetCallService {
  public:
    void start(const std::vector<std::string>& callees, int type, const std::string& extendMessage,
               ImNetCallStartCompletion completion);
    void control(std::uint64_t callId, int control);
    void hangup(std::uint64_t callId);
    // The call this device started or was called in; 0 for none.
    std::uint64_t currentCallId() const;

    void addObserver(std::weak_ptr<ImNetCallObserver> observer);
    void removeObserver(const ImNetCallObserver* observer);

    const CallLog& callLog() const { return callLog_; }

  private:
    friend class ImClient;

    ImNetCallService(std::shared_ptr<ImLocalService> service, std::weak_ptr<ImLoginService> login);
    std::string currentAccount() const;

    const std::shared_ptr<ImLocalService> service_;
    const std::weak_ptr<ImLoginService> login_;
    CallLog callLog_{"ImNetCallService"};
    ImObserverList<ImNetCallObserver> observers_;
    mutable std::mutex mutex_;
    std::uint64_t currentCallId_ = 0;
};

}  // namespace parlivo
