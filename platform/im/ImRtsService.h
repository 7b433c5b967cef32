#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/core/CallLog.h"
#include "platform/im/ImError.h"
#include "platform/im/ImObserverList.h"

namespace parlivo {

class ImLocalService;
class ImLoginService;

// The services a real-time session asks for, as bits.
enum ImRtsServiceType : int {
    ImRtsServiceTypeData = 1,
    ImRtsServiceTypeAudio = 4,
};

// Observer of real-time sessions (the shared whiteboard); called on the main thread.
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
};

using ImRtsRequestCompletion =
    std::function<void(const std::optional<ImError>& error, const std::string& sessionId)>;

// Real-time sessions between two accounts, as far as signalling goes: a request reaches the
// peer's signed-in devices, an answer and an end reach the other side's.
class ImRtsService {
  public:
    void request(const std::string& callee, int services, const std::string& info,
                 ImRtsRequestCompletion completion);
    // `completion` may be none.
    void response(const std::string& sessionId, bool accept, ImCompletion completion);
    void terminate(const std::string& sessionId);

    void addObserver(std::weak_ptr<ImRtsObserver> observer);
    void removeObserver(const ImRtsObserver* observer);

    const CallLog& callLog() const { return callLog_; }

  private:
    friend class ImClient;

    ImRtsService(std::shared_ptr<ImLocalService> service, std::weak_ptr<ImLoginService> login);
    std::string currentAccount() const;

    const std::shared_ptr<ImLocalService> service_;
    const std::weak_ptr<ImLoginService> login_;
    CallLog callLog_{"ImRtsService"};
    ImObserverList<ImRtsObserver> observers_;
};

}  // namespace parlivo
