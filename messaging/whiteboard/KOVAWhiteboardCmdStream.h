#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>

#include "messaging/chat/KOVATimerHolder.h"
#include "platform/core/Data.h"
#include "platform/ui/Geometry.h"

namespace parlivo {

class KOVAWhiteboardDrawView;

// The whiteboard's command stream of one screen: strokes of the own board are batched into
// packets, flushed every 0.06 s from the main loop or at once when 30,000 characters wait;
// received packets of the screen's session are drawn on the peer board. Commands may be queued
// from any thread; the buffer and the packet counter are taken under one lock.
class KOVAWhiteboardCmdStream : public KOVATimerHolderDelegate,
                                public std::enable_shared_from_this<KOVAWhiteboardCmdStream> {
  public:
    // Hands a packet to the messaging client; false when it refused the data.
    using PacketSender = std::function<bool(const std::string& packet)>;

    static constexpr double kSendCmdsInterval = 0.06;
    static constexpr std::size_t kMaxCmdsLength = 30000;

    KOVAWhiteboardCmdStream(std::string sessionID, PacketSender sendRTSData);
    ~KOVAWhiteboardCmdStream() override;

    // The boards it draws on, and the own board's width in whole points: the unit on the wire.
    void setDrawViews(std::weak_ptr<KOVAWhiteboardDrawView> myDrawView,
                      std::weak_ptr<KOVAWhiteboardDrawView> peerDrawView, unsigned drawViewWidth);

    // A touch of the own board (points): queued and drawn there at once.
    void onPointCollected_type(ui::Point point, int type);
    void sendWhiteboardCmd(int type);
    void addCmd(const std::string& cmd);
    void sendCmds();
    void clearWhiteboard();
    // A packet the messaging client received. Only the data service of this stream's session
    // is read: another session's packets, or another service's, change nothing.
    void onRtsReceive(const std::string& sessionId, const Data& data, const std::string& sender, int service);

    // Starts the flush timer on the main loop, from whichever thread reports the data service
    // connected.
    void startSendCmdsTimer();
    void stopSendCmdsTimer();

    std::uint64_t refPacketID() const;
    unsigned drawViewWidth() const { return drawViewWidth_; }

    void onKOVATimerFired(KOVATimerHolder& holder) override;

  private:
    std::shared_ptr<KOVAWhiteboardDrawView> myDrawView() const;
    std::shared_ptr<KOVAWhiteboardDrawView> peerDrawView() const;

    const std::string sessionID_;
    const PacketSender sendRTSData_;
    mutable std::mutex cmdsLock_;
    std::string cmds_;
    std::uint64_t refPacketID_ = 0;
    std::shared_ptr<KOVATimerHolder> sendCmdsTimer_ = std::make_shared<KOVATimerHolder>();
    std::atomic<unsigned> drawViewWidth_ = 0;
    // Set on the main thread, read by the receive thread too: under the lock.
    std::weak_ptr<KOVAWhiteboardDrawView> myDrawView_;
    std::weak_ptr<KOVAWhiteboardDrawView> peerDrawView_;
};

}  // namespace parlivo
