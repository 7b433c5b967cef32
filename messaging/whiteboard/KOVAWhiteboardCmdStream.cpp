/*
 * Batches whiteboard commands into numbered packets and applies received ones to the boards.
 * Queued text grows in cmds_ through addCmd until the timer or a full buffer calls sendCmds, which
 * closes the packet, sends it and empties the buffer. onRtsReceive parses a packet and carries out
 * its actions, and a clear request feeds an answer back into the same queue. setDrawViews has to
 * come before the first point, because points are divided by the board's width, which starts at 0.
 * The stream must be owned by a shared_ptr for weak_from_this to reach it.
 */
#include "messaging/whiteboard/KOVAWhiteboardCmdStream.h"

#include <string_view>
#include <utility>

#include "foundation/MessagingCallHandling.h"
#include "messaging/whiteboard/KOVAWhiteboardCmds.h"
#include "messaging/whiteboard/KOVAWhiteboardDrawView.h"
#include "platform/core/WeakCallback.h"

namespace parlivo {

namespace {
constexpr int kDataService = 1;
constexpr double kRefusedToastSeconds = 1;
}  // namespace

KOVAWhiteboardCmdStream::KOVAWhiteboardCmdStream(std::string sessionID, PacketSender sendRTSData)
    : sessionID_(std::move(sessionID)), sendRTSData_(std::move(sendRTSData)) {}

KOVAWhiteboardCmdStream::~KOVAWhiteboardCmdStream() {
    // The running timer keeps its holder; it must not outlive the stream.
    sendCmdsTimer_->stopTimer();
}

void KOVAWhiteboardCmdStream::setDrawViews(std::weak_ptr<KOVAWhiteboardDrawView> myDrawView,
                                           std::weak_ptr<KOVAWhiteboardDrawView> peerDrawView,
                                           unsigned drawViewWidth) {
    std::lock_guard lock(cmdsLock_);
    myDrawView_ = std::move(myDrawView);
    peerDrawView_ = std::move(peerDrawView);
    drawViewWidth_ = drawViewWidth;
}

// Returns a strong reference taken under the lock, so the caller draws with the lock free and the
// board cannot be destroyed meanwhile.
std::shared_ptr<KOVAWhiteboardDrawView> KOVAWhiteboardCmdStream::myDrawView() const {
    std::lock_guard lock(cmdsLock_);
    return myDrawView_.lock();
}

std::shared_ptr<KOVAWhiteboardDrawView> KOVAWhiteboardCmdStream::peerDrawView() const {
    std::lock_guard lock(cmdsLock_);
    return peerDrawView_.lock();
}

void KOVAWhiteboardCmdStream::onPointCollected_type(ui::Point point, int type) {
    addCmd(KOVAWhiteboardPointCmd(type, point, drawViewWidth_));
    if (const auto board = myDrawView()) {
        board->addPoints_isNewLine({point}, type == KOVAWhiteboardCmdTypePointStart);
    }
}

void KOVAWhiteboardCmdStream::sendWhiteboardCmd(int type) {
    addCmd(KOVAWhiteboardCmd(type));
}

void KOVAWhiteboardCmdStream::addCmd(const std::string& cmd) {
    bool full = false;
    {
        std::lock_guard lock(cmdsLock_);
        cmds_ += cmd;
        // Commands are ASCII: their bytes are their characters.
        full = cmds_.size() >= kMaxCmdsLength;
    }
    // Sent after the lock is released, since sendCmds takes the same non-recursive mutex. Should
    // another thread flush in between, sendCmds finds the buffer empty or sends what has gathered
    // since.
    if (full) {
        sendCmds();
    }
}

void KOVAWhiteboardCmdStream::sendCmds() {
    std::lock_guard lock(cmdsLock_);
    if (cmds_.empty()) {
        return;
    }
    // With one point queued, the first packet may read 1:0.500,0.250;5:0,0; and the second then
    // closes with 5:1,0;. A refused packet uses up its id too. The closing command comes on top of
    // kMaxCmdsLength, which sets when to flush and not the largest packet.
    cmds_ += KOVAWhiteboardPacketEndCmd(refPacketID_++);
    // Called with the lock held, so packets are handed over in the order of their ids. The sender
    // must not call back into addCmd or refPacketID, which would lock the mutex a second time on
    // this thread.
    const bool sent = sendRTSData_(cmds_);
    cmds_.clear();
    if (!sent) {
        // The packet is not sent again; the boards may differ from here on.
        asyncOnMain(weak_from_this(), [] {
            showKeyWindowToast("数据发送失败", ToastPlace::BottomOfKeyWindow, kRefusedToastSeconds);
        });
    }
}

void KOVAWhiteboardCmdStream::clearWhiteboard() {
    for (const auto& board : {myDrawView(), peerDrawView()}) {
        if (board) {
            board->clear();
        }
    }
}

void KOVAWhiteboardCmdStream::onRtsReceive(const std::string& sessionId, const Data& data, const std::string&,
                                           int service) {
    if (sessionId != sessionID_ || service != kDataService) {
        return;
    }
    const std::string_view text(reinterpret_cast<const char*>(data.data()), data.size());
    const auto peerBoard = peerDrawView();
    for (KOVAWhiteboardAction& action : KOVAWhiteboardParseCmds(text, drawViewWidth_)) {
        switch (action.kind) {
            case KOVAWhiteboardAction::Kind::AddPoints:
                if (peerBoard) {
                    peerBoard->addPoints_isNewLine(std::move(action.points), action.isNewLine);
                }
                break;
            case KOVAWhiteboardAction::Kind::DeleteLastLine:
                if (peerBoard) {
                    peerBoard->deleteLastLine();
                }
                break;
            case KOVAWhiteboardAction::Kind::Clear:
                clearWhiteboard();
                break;
            case KOVAWhiteboardAction::Kind::ClearAndAnswer:
                clearWhiteboard();
                // Parsed by this same code, the answer yields Clear, which sends nothing, so two
                // boards do not keep answering each other.
                sendWhiteboardCmd(KOVAWhiteboardCmdTypeClearLinesAck);
                break;
        }
    }
}

void KOVAWhiteboardCmdStream::startSendCmdsTimer() {
    // The timer fires where it was started: always the main loop, whoever reports the service.
    asyncOnMain(weak_from_this(), [this] {
        sendCmdsTimer_->startTimer_delegate_repeats(kSendCmdsInterval, weak_from_this(), true);
    });
}

void KOVAWhiteboardCmdStream::stopSendCmdsTimer() {
    sendCmdsTimer_->stopTimer();
}

std::uint64_t KOVAWhiteboardCmdStream::refPacketID() const {
    std::lock_guard lock(cmdsLock_);
    return refPacketID_;
}

void KOVAWhiteboardCmdStream::onKOVATimerFired(KOVATimerHolder&) {
    sendCmds();
}

}  // namespace parlivo
