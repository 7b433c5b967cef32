#pragma once

#include <memory>
#include <string>

#include "platform/ui/Control.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationBar.h"

namespace parlivo {

// The tappable title of the voice screens in their navigation bar: a 200 × 44 control centred in
// the bar, holding the title and a down arrow that turns while the mode pop-up is open.
class VoiceTitleControl {
  public:
    // Made in the bar, centred at half the screen's width.
    explicit VoiceTitleControl(ui::NavigationBar& bar);

    // The title in the bar's title attributes, centred with the arrow after it; the arrow upright.
    void showTitle(const std::string& title, const ui::NavigationBar& bar);
    // The arrow turned by π while the pop-up shows; back upright after.
    void turnArrow(bool open);

    const std::shared_ptr<ui::Control>& control() const { return control_; }
    const std::shared_ptr<ui::Label>& titleLabel() const { return titleLabel_; }
    const std::shared_ptr<ui::ImageView>& arrow() const { return arrow_; }

  private:
    std::shared_ptr<ui::Control> control_;
    std::shared_ptr<ui::Label> titleLabel_;
    std::shared_ptr<ui::ImageView> arrow_;
};

}  // namespace parlivo
