#pragma once

#include <memory>

#include "platform/ui/View.h"

namespace parlivo {

namespace ui {
class ImageView;
class Label;
}  // namespace ui

// The quality of a call's connection: a text on the left ("网络通畅:" … "网络较差:") and the
// level's image ("netstat_<level>") on the right, both hidden until the first refresh.
class KOVAVideoChatNetStatusView : public ui::View {
  public:
    explicit KOVAVideoChatNetStatusView(const ui::Rect& frame = {}) : View(frame) {}
    static std::shared_ptr<KOVAVideoChatNetStatusView> create(const ui::Rect& frame = {}) {
        return make<KOVAVideoChatNetStatusView>(frame);
    }
    std::string kindName() const override { return "KOVAVideoChatNetStatusView"; }

    // Levels 0 (best) to 3 have a text; any other shows its image with an empty text.
    void refreshWithNetState(int level);
    void layoutSubviews() override;

    const std::shared_ptr<ui::ImageView>& statusImageView() const { return statusImageView_; }
    const std::shared_ptr<ui::Label>& statusLabel() const { return statusLabel_; }

  protected:
    void setUp() override;

  private:
    std::shared_ptr<ui::ImageView> statusImageView_;
    std::shared_ptr<ui::Label> statusLabel_;
};

}  // namespace parlivo
