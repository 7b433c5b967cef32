#pragma once

#include <cstdint>
#include <memory>

#include "platform/ui/Label.h"

namespace parlivo {

namespace ui {
class DisplayLink;
}

// The display's frame rate, "%d FPS", written once a second from the frames counted since the
// last time; empty until a second after the first frame. 70 × 20 points, whatever it shows.
class KOVAFPSLabel : public ui::Label {
  public:
    // A zero size becomes 70 × 20.
    explicit KOVAFPSLabel(const ui::Rect& frame);
    ~KOVAFPSLabel() override;
    std::string kindName() const override { return "KOVAFPSLabel"; }

    ui::Size sizeThatFits(ui::Size size) const override;

  protected:
    void setUp() override;

  private:
    void tick(ui::DisplayLink& link);

    std::shared_ptr<ui::DisplayLink> link_;
    std::uint64_t count_ = 0;
    double lastTime_ = 0;
};

}  // namespace parlivo
