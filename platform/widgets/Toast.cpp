/*
 * Shows a short text in a rounded panel over a view and takes it away after a set time. Showing
 * builds the toast, sizes and places it, adds it to the view, records it and starts a one-shot
 * timer. The frame is computed once from the view's bounds at that moment. The record is separate
 * from the toast and outlives it.
 */
#include "platform/widgets/Toast.h"

#include <algorithm>

#include "platform/core/SingleInstance.h"
#include "platform/core/Timer.h"

namespace parlivo {

namespace {

constexpr double kPadding = 10;
constexpr double kEdgeDistance = 10;  // from the view's top or bottom
constexpr double kMaxWidthShare = 0.8;

// The toasts shown, for everShown().
struct ToastRecord {
    std::vector<ShownToast> shown;
};

// "top" and "center" as given; any other position is the bottom.
std::string placeNamed(const std::string& position) {
    return position == "top" || position == "center" ? position : "bottom";
}

}  // namespace

Toast::Toast(std::string text) : initialText_(std::move(text)) {}

// A toast that goes before its time, for instance with its view, stops its timer here.
Toast::~Toast() {
    if (removal_) {
        removal_->invalidate();
    }
}

void Toast::setUp() {
    View::setUp();
    setUserInteractionEnabled(false);
    setBackgroundColor(ui::Color::colorWithWhite_alpha(0, 0.8));
    layer().setCornerRadius(10);
    // Placing the toast and reading its text both go through this label, so neither may happen
    // before this setup.
    label_ = ui::Label::create();
    label_->setFont(ui::Font::systemFontOfSize(16));
    label_->setTextColor(ui::Color::whiteColor());
    label_->setNumberOfLines(0);
    label_->setText(std::move(initialText_));
    addSubview(label_);
}

void Toast::describe(ui::ViewDescription& description) const {
    View::describe(description);
    description.texts.push_back(text());
    description.states.push_back("toast");
}

std::shared_ptr<Toast> Toast::showAt(const std::shared_ptr<ui::View>& view, const std::string& text,
                                     double duration, const std::string& position) {
    if (!view) {
        return nullptr;
    }
    auto toast = ui::make<Toast>(text);
    toast->placeIn(*view, position);
    view->addSubview(toast);
    SingleInstance<ToastRecord>::get()->shown.push_back({text, placeNamed(position), duration, view});
    // The toast owns the timer, so a strong capture here would keep the toast alive until the
    // timer lets go of its block.
    toast->removal_ = Timer::scheduled(duration, false, [weakToast = std::weak_ptr<Toast>(toast)](Timer&) {
        if (const auto shown = weakToast.lock()) {
            shown->removeFromSuperview();
        }
    });
    return toast;
}

std::vector<ShownToast> Toast::everShown() {
    return SingleInstance<ToastRecord>::get()->shown;
}

void Toast::placeIn(const ui::View& view, const std::string& position) {
    const ui::Rect area = view.bounds();
    // A view 300 wide leaves 300 * 0.8 - 20 = 220 for the text, so the panel is at most 240 wide.
    // Below a width of 25 the result would be negative and is held at 0.
    const double maxTextWidth = std::max(0.0, area.width() * kMaxWidthShare - 2 * kPadding);
    ui::Size textSize = label_->sizeThatFits({maxTextWidth, 0});
    textSize.width = std::min(textSize.width, maxTextWidth);
    label_->setFrame({kPadding, kPadding, textSize.width, textSize.height});
    const ui::Size size{textSize.width + 2 * kPadding, textSize.height + 2 * kPadding};
    // The default is the bottom: in a view 600 high, a panel 40 high is centred at 600 - 10 - 20 =
    // 570 and spans 550 to 590.
    double centerY = area.maxY() - kEdgeDistance - size.height / 2;
    if (position == "top") {
        centerY = area.minY() + kEdgeDistance + size.height / 2;
    } else if (position == "center") {
        centerY = area.midY();
    }
    setFrame({area.midX() - size.width / 2, centerY - size.height / 2, size.width, size.height});
}

}  // namespace parlivo
