#include "messaging/settings/nodisturb/ZYNTimePickerView.h"

#include <cstdio>

#include "platform/ui/Button.h"
#include "platform/ui/Color.h"

namespace parlivo {

namespace {

constexpr double kZYNTimePickerHeight = 250;
constexpr int kZYNHourColumn = 0;
constexpr int kZYNMinuteColumn = 2;

std::string zynTwoDigits(int number) {
    char text[16];
    std::snprintf(text, sizeof text, "%02d", number);
    return text;
}

}  // namespace

void ZYNTimePickerView::setUp() {
    View::setUp();
    setBackgroundColor(ui::Color::colorWithWhite_alpha(0, 0.5));
    setAutoresizingMask(ui::FlexibleWidth | ui::FlexibleHeight);

    bkgBtn_ = ui::Button::buttonWithType(ui::Button::Type::System);
    bkgBtn_->setFrame(bounds());
    bkgBtn_->setAutoresizingMask(ui::FlexibleWidth | ui::FlexibleHeight);
    bkgBtn_->addTarget(weak_from_this(), ui::TouchUpInside, [this](ui::Control&) { onActionTouchBkgBtn(); });
    addSubview(bkgBtn_);

    pickerView_ = ui::make<ui::PickerView>(ui::Rect{0, 0, bounds().width(), kZYNTimePickerHeight});
    pickerView_->setAutoresizingMask(ui::FlexibleWidth);
    pickerView_->setBackgroundColor(ui::Color::whiteColor());
    const auto self = sharedAs<ZYNTimePickerView>();
    pickerView_->setDataSource(std::static_pointer_cast<ui::PickerViewDataSource>(self));
    pickerView_->setDelegate(std::static_pointer_cast<ui::PickerViewDelegate>(self));
    addSubview(pickerView_);
}

void ZYNTimePickerView::layoutSubviews() {
    View::layoutSubviews();
    auto frame = pickerView_->frame();
    frame.origin.y = bounds().height() - frame.height();
    pickerView_->setFrame(frame);
}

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
            return width * static_cast<double>(0.2f);
        case 1:
        case 3:
            return width * static_cast<double>(0.12f);
        default:
            return 0;
    }
}

void ZYNTimePickerView::refreshWithHour_minute(int hour, int minute) {
    pickerView_->selectRow_inComponent_animated(hour, kZYNHourColumn, true);
    pickerView_->selectRow_inComponent_animated(minute, kZYNMinuteColumn, true);
}

void ZYNTimePickerView::showInView_onCompletion(const std::shared_ptr<ui::View>& view, Handler handler) {
    setFrame(view->bounds());
    view->addSubview(sharedAs<ZYNTimePickerView>());
    handler_ = std::move(handler);
}

void ZYNTimePickerView::onActionTouchBkgBtn() {
    const auto keepAlive = sharedAs<ZYNTimePickerView>();
    const int hour = pickerView_->selectedRowInComponent(kZYNHourColumn);
    const int minute = pickerView_->selectedRowInComponent(kZYNMinuteColumn);
    if (const auto delegate = delegate_.lock()) {
        delegate->didSelectHour_minute(hour, minute);
    }
    if (handler_) {
        handler_(hour, minute);
    }
    removeFromSuperview();
}

}  // namespace parlivo
