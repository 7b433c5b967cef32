#pragma once

#include <cstdint>
#include <memory>

namespace parlivo {

namespace ui {
class DisplayLink;
}

class KOVACADisplayLinkHolder;

class KOVACADisplayLinkHolderDelegate {
  public:
    virtual ~KOVACADisplayLinkHolderDelegate() = default;
    virtual void onDisplayLinkFire_duration_displayLink(KOVACADisplayLinkHolder& holder, double duration,
                                                        ui::DisplayLink& displayLink) = 0;
};

// The display's refresh, every `frameInterval`-th frame, reported to a delegate held weakly, so
// the delegate can go away while the link runs. Main thread only.
class KOVACADisplayLinkHolder : public std::enable_shared_from_this<KOVACADisplayLinkHolder> {
  public:
    ~KOVACADisplayLinkHolder();

    // Replaces a running link.
    void startCADisplayLinkWithDelegate(std::weak_ptr<KOVACADisplayLinkHolderDelegate> delegate);
    void stop();
    bool isRunning() const { return displayLink_ != nullptr; }

    std::int64_t frameInterval() const { return frameInterval_; }
    void setFrameInterval(std::int64_t interval) { frameInterval_ = interval; }
    const std::weak_ptr<KOVACADisplayLinkHolderDelegate>& delegate() const { return delegate_; }
    void setDelegate(std::weak_ptr<KOVACADisplayLinkHolderDelegate> delegate) {
        delegate_ = std::move(delegate);
    }

  private:
    void onFrame(ui::DisplayLink& link);

    std::int64_t frameInterval_ = 1;
    std::int64_t framesSinceFire_ = 0;
    std::weak_ptr<KOVACADisplayLinkHolderDelegate> delegate_;
    std::shared_ptr<ui::DisplayLink> displayLink_;
};

}  // namespace parlivo
