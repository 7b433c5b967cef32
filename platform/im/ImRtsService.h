#pragma once

#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/CallLog.h"
#include "platform/core/Data.h"
#include "platform/im/ImClientService.h"
#include "platform/im/ImDeliveryThread.h"
#include "platform/im/ImError.h"
#include "platform/im/ImObserverList.h"
#include "platform/im/ImRtsObserver.h"

namespace parlivo {

// The services a real-time session asks for, as bits.
enum ImRtsServiceType : int {
    ImRtsServiceTypeData = 1,
    ImRtsServiceTypeAudio = 4,
};

// What a session is asked with. Only the extension text reaches the peer (as the request's
// info); the push texts are kept in the call log; server recording brings onRtsRecordingInfo.
struct ImRtsOption {
    std::string extendMessage{};
    std::string apnsContent{};
    std::string apnsSound{};
    bool serverRecording = false;
};

using ImRtsRequestCompletion =
    std::function<void(const std::optional<ImError>& error, const std::string& sessionId)>;

// Real-time sessions between two accounts, in process: a request reaches the peer's signed-in
// devices; once one of them answers, the session is between the asking device and that one,
// and the peer's other devices hear that it was answered elsewhere. On acceptance both devices
// hear each asked service connect (data first). Signals go on the main loop; data goes on
// each receiving client's data thread.
class ImRtsService : public ImClientService {
  public:
    ~ImRtsService();

    // Answers the new session's id at once (empty when it fails at once); the completion tells
    // how it went: kImErrorPeerOffline when no device of the callee is signed in.
    std::string request(const std::string& callee, int services, const ImRtsOption& option,
                        ImRtsRequestCompletion completion);
    // `completion` may be none.
    void response(const std::string& sessionId, bool accept, ImCompletion completion);
    void terminate(const std::string& sessionId);

    // Sends the bytes to the session's peer (`toAccount` none: every other member) over a
    // connected service; false when the data cannot go (no such session here, the service not
    // connected, or the service refuses).
    bool sendData(const Data& data, const std::string& sessionId, const std::optional<std::string>& toAccount,
                  int service);
    // A short text the peer hears as onRtsControl; false when the session is not here.
    bool sendControl(const std::string& control, const std::string& sessionId);
    void setMute(bool mute);
    bool isMute() const;
    void setSpeaker(bool useSpeaker);
    bool isSpeaker() const;

    // For tests: this device loses the session's service; it hears the state with `code`.
    void dropService(const std::string& sessionId, int service, int code);

    void addObserver(std::weak_ptr<ImRtsObserver> observer);
    void removeObserver(const ImRtsObserver* observer);

    const CallLog& callLog() const { return callLog_; }

  private:
    friend class ImClient;

    // A session this device takes part in.
    struct Session {
        int services = 0;
        bool serverRecording = false;
        bool answered = false;
        int connected = 0;  // the services connected now, as bits
    };

    explicit ImRtsService(std::shared_ptr<ImServiceDoor> door);
    std::string currentAccount() const;
    std::optional<Session> session(const std::string& sessionId) const;
    void forget(const std::string& sessionId);
    // The session is answered: every asked service connects; then the recording place, when asked.
    void connect(const std::string& sessionId);
    // What the service tells this device of its sessions: one is asked of it, another device of
    // the account answered it, the callee answered, the peer ended it, data (on the data thread)
    // and control texts of the peer.
    void requested(const std::string& sessionId, const std::string& caller, int services,
                   const std::string& info, bool serverRecording);
    void answeredElsewhere(const std::string& sessionId, bool accepted);
    void answered(const std::string& sessionId, const std::string& callee, bool accepted);
    void terminated(const std::string& sessionId, const std::string& by);
    void receiveData(const std::string& sessionId, const Data& data, const std::string& from, int service);
    void receiveControl(const std::string& control, const std::string& from, const std::string& sessionId);

    CallLog callLog_{"ImRtsService"};
    ImObserverList<ImRtsObserver> observers_;
    mutable std::mutex mutex_;
    std::map<std::string, Session> sessions_;
    bool mute_ = false;
    bool speaker_ = false;
    // Last, so that it is joined while the members above still live.
    ImDeliveryThread data_{"ImRtsService data"};
};

}  // namespace parlivo
