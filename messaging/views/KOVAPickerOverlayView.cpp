/*
 * Stacks a full-size button and a picker on a dimmed view, so that a touch beside the picker lands
 * on the button, which commits and then removes the overlay. A subclass supplies the wheels
 * through the picker's data source and delegate, both played by the overlay itself.
 */
#include "messaging/views/KOVAPickerOverlayView.h"

#include "platform/ui/Button.h"
#include "platform/ui/Color.h"

namespace parlivo {

namespace {

constexpr double kPickerOverlayPickerHeight = 250;

}  // namespace

void KOVAPickerOverlayView::setUp() {
    View::setUp();
    setBackgroundColor(ui::Color::colorWithWhite_alpha(0, 0.5));
    setAutoresizingMask(ui::FlexibleWidth | ui::FlexibleHeight);

    bkgBtn_ = ui::Button::buttonWithType(ui::Button::Type::System);
    bkgBtn_->setFrame(bounds());
    bkgBtn_->setAutoresizingMask(ui::FlexibleWidth | ui::FlexibleHeight);
    bkgBtn_->addTarget(weak_from_this(), ui::TouchUpInside, [this](ui::Control&) { onActionTouchBkgBtn(); });
    addSubview(bkgBtn_);

    pickerView_ = ui::make<ui::PickerView>(ui::Rect{0, 0, bounds().width(), kPickerOverlayPickerHeight});
    pickerView_->setAutoresizingMask(ui::FlexibleWidth);
    pickerView_->setBackgroundColor(ui::Color::whiteColor());
    // Needs a shared_ptr already owning the overlay, so this can't run from the constructor.
    const auto self = sharedAs<KOVAPickerOverlayView>();
    pickerView_->setDataSource(std::static_pointer_cast<ui::PickerViewDataSource>(self));
    pickerView_->setDelegate(std::static_pointer_cast<ui::PickerViewDelegate>(self));
    // Added after the button, so the picker lies above it and touches on the wheels don't commit.
    addSubview(pickerView_);
}

void KOVAPickerOverlayView::layoutSubviews() {
    View::layoutSubviews();
    auto frame = pickerView_->frame();
    // In a cover 600 high the picker starts at 350.
    frame.origin.y = bounds().height() - frame.height();
    pickerView_->setFrame(frame);
}

void KOVAPickerOverlayView::coverView(const std::shared_ptr<ui::View>& view) {
    // The bounds, not the frame, since a subview is placed in its parent's own coordinates.
    setFrame(view->bounds());
    view->addSubview(sharedAs<KOVAPickerOverlayView>());
}

void KOVAPickerOverlayView::onActionTouchBkgBtn() {
    // Removal may drop the last other owner while this method is still running.
    const auto keepAlive = sharedAs<KOVAPickerOverlayView>();
    commitSelection();
    removeFromSuperview();
}

}  // namespace parlivo
