#pragma once

#include <memory>

#include "platform/ui/View.h"

namespace parlivo {

namespace ui {
class ImageView;
}

// The picture above the list of the account's other devices.
class KOVAClientsTableHeader : public ui::View {
  public:
    using View::View;

    // The room under the bars: the available size less the navigation bar (44), the status
    // bar and 75 points of its own margin.
    ui::Size sizeThatFits(ui::Size size) const override;
    void layoutSubviews() override;

    const std::shared_ptr<ui::ImageView>& icon() const { return icon_; }

  protected:
    void setUp() override;

  private:
    std::shared_ptr<ui::ImageView> icon_;
};

}  // namespace parlivo
