/*
 * Supplies the wheels of the time picker and reports the chosen time. Columns 0 and 2 hold hours
 * and minutes, with fixed unit labels in columns 1 and 3. Row numbers equal the values they show,
 * so selecting and reading back need no conversion.
 */
#include "messaging/settings/nodisturb/ZYNTimePickerView.h"

#include <cstdio>

namespace parlivo {

namespace {

constexpr int kZYNHourColumn = 0;
constexpr int kZYNMinuteColumn = 2;

std::string zynTwoDigits(int number) {
    char text[16];
    std::snprintf(text, sizeof text, "%02d", number);
    return text;
}

}  // namespace

int ZYNTimePickerView::numberOfComponentsInPickerView(ui::PickerView&) {
    return 4;
}

int ZYNTimePickerView::pickerView_numberOfRowsInComponent(ui::PickerView&, int component) {
    switch (component) {
        case 0:
            return 24;
        case 2:
            return 60;
        case 1:
        case 3:
            return 1;
        default:
            return 0;
    }
}

std::optional<std::string> ZYNTimePickerView::pickerView_titleForRow_forComponent(ui::PickerView&, int row,
                                                                                  int component) {
    switch (component) {
        case 0:
        case 2:
            return zynTwoDigits(row);
        case 1:
            return "时";
        case 3:
            return "分";
        default:
            return std::nullopt;
    }
}

// The fractions are single-precision, as the wheels were always measured.
double ZYNTimePickerView::pickerView_widthForComponent(ui::PickerView& pickerView, int component) {
    const double width = pickerView.frame().width();
    switch (component) {
        case 0:
        case 2:
            // On a 320-wide picker a number column takes about 64 and a label column about 38.4;
            // the four together fill 64% of the width.
            return width * static_cast<double>(0.2f);
        case 1:
        case 3:
            return width * static_cast<double>(0.12f);
        default:
            return 0;
    }
}

// Hour and minute are used directly as row numbers without clamping, so callers must pass 0 to 23
// and 0 to 59.
void ZYNTimePickerView::refreshWithHour_minute(int hour, int minute) {
    pickerView()->selectRow_inComponent_animated(hour, kZYNHourColumn, true);
    pickerView()->selectRow_inComponent_animated(minute, kZYNMinuteColumn, true);
}

void ZYNTimePickerView::showInView_onCompletion(const std::shared_ptr<ui::View>& view, Handler handler) {
    coverView(view);
    // Replaces the handler of an earlier showing, so one picker serves one completion at a time.
    handler_ = std::move(handler);
}

void ZYNTimePickerView::commitSelection() {
    const int hour = pickerView()->selectedRowInComponent(kZYNHourColumn);
    const int minute = pickerView()->selectedRowInComponent(kZYNMinuteColumn);
    // The delegate is told before the handler, both with the values read above; either may be
    // absent.
    if (const auto delegate = delegate_.lock()) {
        delegate->didSelectHour_minute(hour, minute);
    }
    if (handler_) {
        handler_(hour, minute);
    }
}

}  // namespace parlivo
