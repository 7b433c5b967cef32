#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/ui/PickerView.h"
#include "platform/ui/View.h"

namespace parlivo {

namespace ui {
class Button;
}

class ZYNTimePickerViewDelegate {
  public:
    virtual ~ZYNTimePickerViewDelegate() = default;
    virtual void didSelectHour_minute(int hour, int minute) {
        (void)hour;
        (void)minute;
    }
};

// An hour-and-minute picker over a dimmed cover of the whole view it is shown in. There is no
// cancel: a touch anywhere outside the wheels commits the time shown and takes the picker away.
class ZYNTimePickerView : public ui::View, public ui::PickerViewDataSource, public ui::PickerViewDelegate {
  public:
    using Handler = std::function<void(int hour, int minute)>;

    using View::View;
    std::string kindName() const override { return "ZYNTimePickerView"; }

    void refreshWithHour_minute(int hour, int minute);
    void showInView_onCompletion(const std::shared_ptr<ui::View>& view, Handler handler);

    void setDelegate(std::weak_ptr<ZYNTimePickerViewDelegate> delegate) { delegate_ = std::move(delegate); }
    const std::shared_ptr<ui::Button>& bkgBtn() const { return bkgBtn_; }
    const std::shared_ptr<ui::PickerView>& pickerView() const { return pickerView_; }

    int numberOfComponentsInPickerView(ui::PickerView& pickerView) override;
    int pickerView_numberOfRowsInComponent(ui::PickerView& pickerView, int component) override;
    std::optional<std::string> pickerView_titleForRow_forComponent(ui::PickerView& pickerView, int row,
                                                                   int component) override;
    double pickerView_widthForComponent(ui::PickerView& pickerView, int component) override;

    void layoutSubviews() override;

  protected:
    void setUp() override;

  private:
    void onActionTouchBkgBtn();

    std::shared_ptr<ui::Button> bkgBtn_;
    std::shared_ptr<ui::PickerView> pickerView_;
    Handler handler_;
    std::weak_ptr<ZYNTimePickerViewDelegate> delegate_;
};

}  // namespace parlivo
