/*
 * Sets up the picture view with a progress bar that starts hidden, appears with the first progress
 * of 0.99 or less and disappears again above that.
 */
#include "messaging/viewers/SingleSnapView.h"

#include <utility>

#include "platform/im/ImCustomObject.h"
#include "platform/ui/Color.h"
#include "platform/ui/ContentMode.h"
#include "platform/ui/ProgressBar.h"
#include "platform/ui/Screen.h"

namespace parlivo {

SingleSnapView::SingleSnapView(const ui::Rect& frame, std::shared_ptr<ImCustomObject> messageObject)
    : ImageView(frame), messageObject_(std::move(messageObject)) {}

std::shared_ptr<SingleSnapView> SingleSnapView::initWithFrame_messageObject(
    const ui::Rect& frame, std::shared_ptr<ImCustomObject> messageObject) {
    return ui::make<SingleSnapView>(frame, std::move(messageObject));
}

void SingleSnapView::setUp() {
    ImageView::setUp();
    setAutoresizingMask(ui::FlexibleWidth | ui::FlexibleHeight);
    setBackgroundColor(ui::Color::blackColor());
    setContentMode(ui::ContentMode::ScaleAspectFit);
    setUserInteractionEnabled(false);
    // The bar takes 200/320 of the screen's width: 200 points on a screen 320 wide, 234.375 on one
    // 375 wide.
    const double width = ui::Screen::mainScreen().bounds().size.width * 200 / 320;
    // The origin doesn't matter here, since layoutSubviews centres the bar.
    progressView_ = ui::ProgressBar::create({0, 0, width, ui::ProgressBar::kHeight});
    progressView_->setHidden(true);
    addSubview(progressView_);
}

void SingleSnapView::setProgress(double progress) {
    progressView_->setProgress(static_cast<float>(progress));
    progressView_->setHidden(progress > 0.99);
}

void SingleSnapView::layoutSubviews() {
    ImageView::layoutSubviews();
    // Done on each layout because the view resizes with its superview and the bar has no
    // autoresizing of its own.
    progressView_->setCenter(bounds().center());
}

}  // namespace parlivo
