#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "messaging/views/KOVAPickerOverlayView.h"

namespace parlivo {

class KOVABirthPickerViewDelegate {
  public:
    virtual ~KOVABirthPickerViewDelegate() = default;
    virtual void didSelectBirth(const std::string& birth) { (void)birth; }
};

// A year-month-day picker (years 1900 to 2015) over a dimmed cover; a tap on the dimmed part
// reports the date shown as "yyyy-MM-dd".
class KOVABirthPickerView : public KOVAPickerOverlayView {
  public:
    using Handler = std::function<void(const std::string& birth)>;

    using KOVAPickerOverlayView::KOVAPickerOverlayView;
    std::string kindName() const override { return "KOVABirthPickerView"; }

    void setDelegate(std::weak_ptr<KOVABirthPickerViewDelegate> delegate) { delegate_ = std::move(delegate); }

    // Selects the date of the text; one that is no valid birthday selects 1990-01-01.
    void refreshWithBrith(const std::string& birth);
    void showInView(const std::shared_ptr<ui::View>& view, Handler onCompletion);

    int year() const;
    int month() const;
    int day() const;
    // Days by the Gregorian rule, whatever the device's zone does at the month's midnight.
    static int daysInMonth_year(int month, int year);
    static std::string formateDate_month_day(int year, int month, int day);
    static bool isVaildBirth(const std::string& value);

    int numberOfComponentsInPickerView(ui::PickerView& pickerView) override;
    int pickerView_numberOfRowsInComponent(ui::PickerView& pickerView, int component) override;
    std::optional<std::string> pickerView_titleForRow_forComponent(ui::PickerView& pickerView, int row,
                                                                   int component) override;
    double pickerView_widthForComponent(ui::PickerView& pickerView, int component) override;
    void pickerView_didSelectRow_inComponent(ui::PickerView& pickerView, int row, int component) override;

  protected:
    void commitSelection() override;

  private:
    std::weak_ptr<KOVABirthPickerViewDelegate> delegate_;
    Handler handler_;
};

}  // namespace parlivo
