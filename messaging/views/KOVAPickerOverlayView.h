#pragma once

#include <memory>

#include "platform/ui/PickerView.h"
#include "platform/ui/View.h"

namespace parlivo {

namespace ui {
class Button;
}

// A dimmed cover over the whole view it is shown in, with a white picker 250 points high at
// its bottom. There is no cancel: a touch anywhere outside the wheels commits what the picker
// shows and takes the cover away. Subclasses give the wheels and what a commit reports.
class KOVAPickerOverlayView : public ui::View,
                              public ui::PickerViewDataSource,
                              public ui::PickerViewDelegate {
  public:
    using View::View;

    const std::shared_ptr<ui::Button>& bkgBtn() const { return bkgBtn_; }
    const std::shared_ptr<ui::PickerView>& pickerView() const { return pickerView_; }

    void onActionTouchBkgBtn();
    void layoutSubviews() override;

  protected:
    void setUp() override;
    // Covers `view` with this overlay.
    void coverView(const std::shared_ptr<ui::View>& view);
    // Reports what the picker shows; the overlay is still in place.
    virtual void commitSelection() = 0;

  private:
    std::shared_ptr<ui::Button> bkgBtn_;
    std::shared_ptr<ui::PickerView> pickerView_;
};

}  // namespace parlivo
