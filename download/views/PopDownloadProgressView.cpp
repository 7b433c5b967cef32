/*
 * Shows a module download whose work is done elsewhere: byte counts come in through
 * setProgressWithCurrentByte_withTotalByte, and button taps go out to a weakly held delegate. When
 * the received bytes reach the total, the controls give way to a spinner and an unpacking label.
 * That change is one-way, as nothing here puts the controls back.
 */
#include "download/views/PopDownloadProgressView.h"

#include <cmath>

#include "foundation/views/UILabelCreation.h"
#include "platform/core/Localization.h"
#include "platform/ui/Screen.h"

namespace parlivo {
namespace {

constexpr double kProgressBytesPerMegabyte = 1024.0 * 1024.0;

// Megabytes raised to the next whole number: 1 byte shows 1M, 0 shows 0M.
int megabytes(std::int32_t bytes) {
    // Rounding up means 1,048,577 bytes already show as 2M, and 1.5 of 10 megabytes read "2M /
    // 10M".
    return static_cast<int>(std::ceil(static_cast<double>(bytes) / kProgressBytesPerMegabyte));
}

}  // namespace

void PopDownloadProgressView::layoutViewWithTitle(const std::string& title) {
    const double H = ui::Screen::mainScreen().bounds().size.height;
    // Screens up to 568 points high get 20 points more, as the scaled value alone is only about
    // 128 there, giving about 148.
    layoutBox(title, {230 / 1024.0 * H + (H <= 568 ? 20 : 0), 24 / 1024.0 * H, 29 / 1024.0 * H, "0M / 0M"});
}

void PopDownloadProgressView::setProgressWithCurrentByte_withTotalByte(std::int32_t currentByte,
                                                                       std::int32_t totalByte) {
    if (totalByte < 1) {
        return;
    }
    const float ratio = static_cast<float>(currentByte) / static_cast<float>(totalByte);
    if (progressView_) {
        progressView_->setProgress_animated(ratio, false);
    }
    if (lbPercent_) {
        lbPercent_->setText(std::to_string(megabytes(currentByte)) + "M / " +
                            std::to_string(megabytes(totalByte)) + "M");
    }
    // The indicator doubles as the flag that unpacking is shown, so repeated complete counts do
    // not stack a second spinner and label.
    if (ratio >= 1 && !indicatorView_) {
        showIndicatorView();
    }
}

void PopDownloadProgressView::showIndicatorView() {
    // The parts leave the screen but the members still own them, so later progress or selection
    // calls still have valid objects to write to.
    for (const auto& part :
         {std::static_pointer_cast<ui::View>(progressView_), std::static_pointer_cast<ui::View>(btnPlay_),
          std::static_pointer_cast<ui::View>(btnStop_), std::static_pointer_cast<ui::View>(lbPercent_)}) {
        if (part) {
            part->removeFromSuperview();
        }
    }
    // Without a box indicatorView_ stays null, and a later complete count tries again.
    if (!bgView_) {
        return;
    }
    const ui::Point centre = bgView_->bounds().center();
    indicatorView_ = ui::ActivityIndicator::create(ui::ActivityIndicator::Style::Gray);
    indicatorView_->setFrame({centre.x - 40, centre.y - 40, 80, 80});
    indicatorView_->startAnimating();
    bgView_->addSubview(indicatorView_);

    auto unpacking = UILabelCreation::createLabelWithFrame_backgroundColor_textColor_font_textalignment_text(
        {0, 0, 100, 20}, ui::Color::clearColor(), ui::Color::grayColor(), downloadBoxFont(),
        ui::TextAlignment::Center, localizedString("解压中"));
    // The frame gives only the label's size; its middle is put on the spinner's lower edge, 40
    // points below the box's centre.
    unpacking->setCenter({centre.x, indicatorView_->frame().maxY()});
    bgView_->addSubview(unpacking);
}

void PopDownloadProgressView::setBtnStartSelected(bool selected) {
    if (btnPlay_) {
        btnPlay_->setSelected(selected);
    }
}

void PopDownloadProgressView::btnPlayAction(ui::Control& button) {
    // The button flips even when no delegate is left. Selected after the flip means the user asked
    // for a pause, otherwise for a restart.
    button.setSelected(!button.isSelected());
    // Holding the locked pointer keeps the delegate alive during the call.
    const auto target = delegate();
    if (!target) {
        return;
    }
    if (button.isSelected()) {
        target->downLoadTaskPause();
    } else {
        target->restartDownLoadTask();
    }
}

void PopDownloadProgressView::btnStopAction(ui::Control& button) {
    (void)button;
    // The pop-up stays up and the download is untouched here; the delegate decides about the
    // cancel.
    if (const auto target = delegate()) {
        target->confirmDownLoadTaskCancel();
    }
}

}  // namespace parlivo
