/*
 * Declares the time picker and its optional delegate. An owner calls refreshWithHour_minute to set
 * the wheels, then showInView_onCompletion to present them; commitSelection later passes the time
 * to the delegate and the handler.
 */
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "messaging/views/KOVAPickerOverlayView.h"

namespace parlivo {

class ZYNTimePickerViewDelegate {
  public:
    virtual ~ZYNTimePickerViewDelegate() = default;
    // The empty default lets a delegate leave this out.
    virtual void didSelectHour_minute(int hour, int minute) {
        (void)hour;
        (void)minute;
    }
};

// An hour-and-minute picker over a dimmed cover of the whole view it is shown in; a touch
// outside the wheels commits the time shown.
class ZYNTimePickerView : public KOVAPickerOverlayView {
  public:
    using Handler = std::function<void(int hour, int minute)>;

    using KOVAPickerOverlayView::KOVAPickerOverlayView;
    std::string kindName() const override { return "ZYNTimePickerView"; }

    void refreshWithHour_minute(int hour, int minute);
    void showInView_onCompletion(const std::shared_ptr<ui::View>& view, Handler handler);

    void setDelegate(std::weak_ptr<ZYNTimePickerViewDelegate> delegate) { delegate_ = std::move(delegate); }

    int numberOfComponentsInPickerView(ui::PickerView& pickerView) override;
    int pickerView_numberOfRowsInComponent(ui::PickerView& pickerView, int component) override;
    std::optional<std::string> pickerView_titleForRow_forComponent(ui::PickerView& pickerView, int row,
                                                                   int component) override;
    double pickerView_widthForComponent(ui::PickerView& pickerView, int component) override;

  protected:
    // Reads the wheels at the moment of the commit, so turning them earlier reports nothing.
    void commitSelection() override;

  private:
    Handler handler_;
    // Held weakly: the picker does not keep its delegate alive, and a delegate that is gone is
    // skipped.
    std::weak_ptr<ZYNTimePickerViewDelegate> delegate_;
};

}  // namespace parlivo
