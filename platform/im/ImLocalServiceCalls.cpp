// Calls and real-time sessions: the service's side of ImNetCallService and ImRtsService. It keeps
// who is in each session; each device keeps its own state in it and hears the others through
// its notices. Ids are guessable (1, 2, 3 …), so a signal counts only from an account of the
// session: the caller rings, a callee answers, and either steers, hangs up or ends it.
#include <functional>

#include "platform/im/ImLocalService.h"

namespace parlivo {

namespace {

// Whether the call or session is under way with `account` as its caller or a callee.
bool takesPartInSession(const std::optional<ImLiveSession>& live, const std::string& account) {
    // An empty optional, for an id not opened yet or already closed, counts as no part in it, so a
    // late signal is dropped just like a stranger's.
    return live && (live->caller == account || live->isCallee(account));
}

}  // namespace

// Ids come from one counter shared by calls and real-time sessions, and it is raised before use: a
// first call gets 1, a session opened next gets 2. Closing does not lower it, so a late signal for
// a closed id cannot land in a newer session.
std::uint64_t ImLocalService::openLiveSession(ImLiveSession session) {
    std::lock_guard lock(mutex_);
    liveSessions_[++lastLiveSession_] = std::move(session);
    return lastLiveSession_;
}

// Answers a copy made under the lock, so callers can go on to notify devices with the mutex
// released. The copy is a snapshot: the session may close while a caller still reads it. The mutex
// is not recursive, so call this without holding it.
std::optional<ImLiveSession> ImLocalService::liveSession(std::uint64_t id) const {
    std::lock_guard lock(mutex_);
    const auto found = liveSessions_.find(id);
    return found == liveSessions_.end() ? std::nullopt : std::optional<ImLiveSession>(found->second);
}

// Erasing an id that is already gone does nothing, so two members ending the same session at once
// do no harm here.
void ImLocalService::closeLiveSession(std::uint64_t id) {
    std::lock_guard lock(mutex_);
    liveSessions_.erase(id);
}

// Finds the devices in two steps: the record gives the other member accounts, then each of their
// devices is asked whether it takes part. The result is empty once the session is closed or when
// the account is no member, which is why callers that close a session collect their peers first.
std::vector<ImConnectedClient> ImLocalService::peersIn(
    std::uint64_t liveId, const std::string& account, const std::string& clientId,
    const std::function<bool(const ImClientNotices& device)>& takesPart) const {
    std::vector<ImConnectedClient> peers;
    const auto live = liveSession(liveId);
    if (!takesPartInSession(live, account)) {
        return peers;
    }
    for (const auto& other : live->membersBut(account)) {
        for (auto& client : clients_.of(other)) {
            // The record knows accounts, not devices. An account signed in on two devices with
            // only one in the call yields just that one.
            if (client.clientId != clientId && takesPart(*client.notices)) {
                peers.push_back(std::move(client));
            }
        }
    }
    return peers;
}

std::vector<ImConnectedClient> ImLocalService::peersInCall(std::uint64_t callId, const std::string& account,
                                                           const std::string& clientId) const {
    return peersIn(callId, account, clientId,
                   [callId](const ImClientNotices& device) { return device.isInCall(callId); });
}

std::vector<ImConnectedClient> ImLocalService::peersInRts(const std::string& sessionId,
                                                          const std::string& account,
                                                          const std::string& clientId) const {
    // The number finds the record, while the devices are asked by the text id they were given.
    return peersIn(ImLiveSession::numberOf(sessionId), account, clientId,
                   [&sessionId](const ImClientNotices& device) { return device.hasRtsSession(sessionId); });
}

// Only records who belongs to the call. No device hears of it until ringCall is made with the id
// answered here.
std::uint64_t ImLocalService::openCall(const std::string& account, const std::vector<std::string>& callees) {
    return openLiveSession({account, callees});
}

void ImLocalService::ringCall(const std::string& account, std::uint64_t callId,
                              const std::vector<std::string>& callees, int type,
                              const std::string& extendMessage) {
    const auto call = liveSession(callId);
    if (!call || call->caller != account) {
        return;
    }
    for (const auto& callee : callees) {
        for (const auto& client : clients_.of(callee)) {
            client.notices->callRinging(callId, account, type, extendMessage);
        }
    }
}

// The answering account's other devices hear first, then the peers learn the answer, and only then
// is the call connected or left.
void ImLocalService::answerCall(const std::string& account, const std::string& clientId, std::uint64_t callId,
                                bool accept) {
    const auto call = liveSession(callId);
    if (!call || !call->isCallee(account)) {
        return;
    }
    // peersIn leaves out the answering account altogether, so its other devices that are in the
    // call have to be told here.
    for (const auto& client : clients_.of(account)) {
        if (client.clientId != clientId && client.notices->isInCall(callId)) {
            client.notices->callAnsweredElsewhere(callId, accept);
        }
    }
    // Collected once, while the record still exists, and reused for the later notices. After a
    // decline closes the call, a second lookup would find nobody. With caller A and callees B and
    // C, B's answer reaches the devices of A and C that are in the call.
    const auto peers = peersInCall(callId, account, clientId);
    for (const auto& peer : peers) {
        peer.notices->callAnswered(callId, account, accept);
    }
    const auto answering = clients_.named(clientId);
    if (!accept) {
        // One callee's decline ends the call for all its members: a later answer from another
        // callee finds no record and is ignored.
        closeLiveSession(callId);
        if (answering) {
            answering->callLeft(callId);
        }
        for (const auto& peer : peers) {
            peer.notices->callLeft(callId);
        }
        return;
    }
    if (answering) {
        answering->callConnected(callId);
    }
    for (const auto& peer : peers) {
        peer.notices->callConnected(callId);
    }
}

void ImLocalService::controlCall(const std::string& account, const std::string& clientId,
                                 std::uint64_t callId, int control) {
    // Membership is tested first, so an outsider's signal does not use up a failure set for
    // "control". An error from checkCall just drops the signal, as there is no result to carry it.
    if (!takesPartInSession(liveSession(callId), account) || checkCall("control")) {
        return;
    }
    for (const auto& peer : peersInCall(callId, account, clientId)) {
        peer.notices->callControl(callId, account, control);
    }
}

void ImLocalService::hangUpCall(const std::string& account, const std::string& clientId,
                                std::uint64_t callId) {
    // closeLiveSession checks nobody's membership, so this test is what keeps an account outside
    // the call from ending it with a guessed id.
    if (!takesPartInSession(liveSession(callId), account)) {
        return;
    }
    const auto peers = peersInCall(callId, account, clientId);
    closeLiveSession(callId);
    for (const auto& peer : peers) {
        peer.notices->callHungUp(callId, account);
    }
}

void ImLocalService::dropCall(const std::string& account, const std::string& clientId, std::uint64_t callId) {
    if (!takesPartInSession(liveSession(callId), account)) {
        return;
    }
    auto devices = peersInCall(callId, account, clientId);
    // Unlike a hang-up, a drop is also reported to the device it came from, provided that device
    // can still be found. The client type 0 is only a filler, since the loop below reads nothing
    // but the notices.
    if (auto dropping = clients_.named(clientId)) {
        devices.push_back({std::move(dropping), clientId, 0});
    }
    closeLiveSession(callId);
    for (const auto& device : devices) {
        device.notices->callDropped(callId);
    }
}

void ImLocalService::sendCallFrame(const std::string& account, const std::string& clientId,
                                   std::uint64_t callId, const ImVideoFrame& frame) {
    // Needs no membership test of its own: for a closed call or an outsider the peer list is empty
    // and the frame goes nowhere.
    for (const auto& peer : peersInCall(callId, account, clientId)) {
        peer.notices->callFrame(frame, account);
    }
}

std::optional<ImError> ImLocalService::openRtsSession(const std::string& account, const std::string& callee,
                                                      std::string& sessionId) {
    // Tested before anything is opened, so a failed request uses up no id and leaves sessionId as
    // the caller passed it.
    if (clients_.of(callee).empty()) {
        return ImError{kImErrorPeerOffline, "the peer is not online"};
    }
    sessionId = std::to_string(openLiveSession({account, {callee}}));
    return std::nullopt;
}

void ImLocalService::ringRts(const std::string& account, const std::string& callee,
                             const std::string& sessionId, int services, const std::string& info,
                             bool serverRecording) {
    const auto session = liveSession(ImLiveSession::numberOf(sessionId));
    // Only the account recorded as caller can make the callee's devices ring.
    if (!session || session->caller != account) {
        return;
    }
    for (const auto& client : clients_.of(callee)) {
        client.notices->rtsRequested(sessionId, account, services, info, serverRecording);
    }
}

void ImLocalService::answerRts(const std::string& account, const std::string& clientId,
                               const std::string& sessionId, bool accept) {
    const auto session = liveSession(ImLiveSession::numberOf(sessionId));
    if (!session || !session->isCallee(account)) {
        return;
    }
    for (const auto& client : clients_.of(account)) {
        if (client.clientId != clientId && client.notices->hasRtsSession(sessionId)) {
            client.notices->rtsAnsweredElsewhere(sessionId, accept);
        }
    }
    // As with calls, the peers must be gathered before a decline closes the session.
    const auto peers = peersInRts(sessionId, account, clientId);
    for (const auto& peer : peers) {
        peer.notices->rtsAnswered(sessionId, account, accept);
    }
    const auto answering = clients_.named(clientId);
    if (!accept) {
        closeLiveSession(ImLiveSession::numberOf(sessionId));
        if (answering) {
            answering->rtsLeft(sessionId);
        }
        for (const auto& peer : peers) {
            peer.notices->rtsLeft(sessionId);
        }
        return;
    }
    // Here the peers hear of the connection before the answering device, the reverse of the order
    // in answerCall.
    for (const auto& peer : peers) {
        peer.notices->rtsConnected(sessionId);
    }
    if (answering) {
        answering->rtsConnected(sessionId);
    }
}

void ImLocalService::endRts(const std::string& account, const std::string& clientId,
                            const std::string& sessionId) {
    const auto number = ImLiveSession::numberOf(sessionId);
    if (!takesPartInSession(liveSession(number), account)) {
        return;
    }
    // Gathered before closing, or nobody would be left to tell. The ending device itself gets no
    // notice from here.
    const auto peers = peersInRts(sessionId, account, clientId);
    closeLiveSession(number);
    for (const auto& peer : peers) {
        peer.notices->rtsTerminated(sessionId, account);
    }
}

void ImLocalService::sendRtsData(const std::string& account, const std::string& clientId,
                                 const std::string& sessionId, const Data& data,
                                 const std::optional<std::string>& toAccount, int service) {
    for (const auto& peer : peersInRts(sessionId, account, clientId)) {
        // Without toAccount the data goes to each peer. With it, only devices now signed in to
        // that account get it: between A and B, data from A addressed to "C" reaches no one.
        if (!toAccount || *toAccount == peer.notices->currentAccount()) {
            peer.notices->rtsData(sessionId, data, account, service);
        }
    }
}

void ImLocalService::sendRtsControl(const std::string& account, const std::string& clientId,
                                    const std::string& sessionId, const std::string& control) {
    // The control text is passed on as it came; once the session is closed the list is empty and
    // it is dropped silently.
    for (const auto& peer : peersInRts(sessionId, account, clientId)) {
        peer.notices->rtsControl(control, account, sessionId);
    }
}

}  // namespace parlivo
