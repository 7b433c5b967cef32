/*
 * Builds and drives the box that shows one download: title, megabyte counts, bar and two buttons,
 * sized as fractions of a 768 by 1024 layout scaled to the screen. layoutViewWithTitle makes the
 * parts; setProgressWithCurrentByte_withTotalByte then feeds them until the bytes are complete,
 * when showIndicatorView swaps bar, counts and buttons for a spinner. Button taps go to the
 * delegate as requests, and nothing here touches a transfer itself. The update methods check their
 * parts for null, so they may run before the layout.
 */
#include "download/PopDownloadProgressView.h"

#include <cmath>

#include "foundation/UIColorHex.h"
#include "foundation/UILabelCreation.h"
#include "platform/core/Localization.h"
#include "platform/ui/Screen.h"

namespace parlivo {
namespace {

constexpr double kBytesPerMegabyte = 1024.0 * 1024.0;

ui::Size screenSize() {
    return ui::Screen::mainScreen().bounds().size;
}

// 15 points from a screen height of 1024 up, 12 below it.
ui::Font popFont() {
    return ui::Font::systemFontOfSize(screenSize().height >= 1024 ? 15 : 12);
}

// Megabytes raised to the next whole number: 1 byte shows 1M, 0 shows 0M.
int megabytes(std::int32_t bytes) {
    // Divided as double, because integer division would drop the fraction before ceil sees it:
    // 1,572,864 bytes are 1.5 and show as 2M.
    return static_cast<int>(std::ceil(static_cast<double>(bytes) / kBytesPerMegabyte));
}

}  // namespace

// Adds the button to bgView_, which must therefore exist already. The title is localized here, so
// callers pass the raw text.
std::shared_ptr<ui::Button> PopDownloadProgressView::boxButton(const ui::Rect& frame,
                                                               const std::string& title,
                                                               const ui::Color& background) {
    auto button = ui::Button::create(frame);
    button->setTitle_forState(localizedString(title), ui::ControlStateNormal);
    button->setTitleColor_forState(ui::Color::whiteColor(), ui::ControlStateNormal);
    button->titleLabel()->setFont(popFont());
    button->setBackgroundColor(background);
    button->layer().setCornerRadius(5);
    bgView_->addSubview(button);
    return button;
}

// Needs the view's bounds to be set, since the box is centred in them, and a shared_ptr owner,
// since the button targets come from weak_from_this(). Each row is placed from the frame of the
// one above it, so the steps cannot be reordered.
void PopDownloadProgressView::layoutViewWithTitle(const std::string& title) {
    const auto [W, H] = screenSize();
    setUserInteractionEnabled(true);
    // 768 - 250 = 518 on a screen 768 wide.
    const double boxWidth = W - 250 / 768.0 * W;
    // 230 on a screen 1024 high. At 568 the scaled height is about 127.6, and 20 is added because
    // the font does not shrink with the rows.
    const double boxHeight = 230 / 1024.0 * H + (H <= 568 ? 20 : 0);
    bgView_ = ui::View::create({0, 0, boxWidth, boxHeight});
    bgView_->setCenter(bounds().center());
    bgView_->setBackgroundColor(ui::Color::whiteColor());
    bgView_->layer().setCornerRadius(5);
    addSubview(bgView_);

    lbTitle_ =
        UILabelCreation::createLabelWithFrame_backgroundColor_textColor_font_textalignment_text_numberOfLine(
            {30 / 768.0 * W, 30 / 1024.0 * H, boxWidth - 60 / 768.0 * W, 50 / 1024.0 * H},
            ui::Color::clearColor(), ui::Color::blackColor(), popFont(), ui::TextAlignment::Left, title, 0);
    // Must come before the percent label, whose top is measured from the fitted bottom edge of the
    // title.
    lbTitle_->sizeToFit();
    bgView_->addSubview(lbTitle_);

    lbPercent_ = UILabelCreation::createLabelWithFrame_backgroundColor_textColor_font_textalignment_text(
        {boxWidth - 180 / 768.0 * W, lbTitle_->frame().maxY() + 18 / 1024.0 * H, 150 / 768.0 * W,
         24 / 1024.0 * H},
        ui::Color::clearColor(), UIColorHex::colorFontDark(), popFont(), ui::TextAlignment::Right, "0M / 0M");
    bgView_->addSubview(lbPercent_);

    progressView_ = ui::ProgressBar::create({30 / 768.0 * W, lbPercent_->frame().origin.y + 29 / 1024.0 * H,
                                             boxWidth - 60 / 768.0 * W, 20 / 1024.0 * H});
    progressView_->setProgressViewStyle(ui::ProgressBar::Style::Bar);
    progressView_->setProgressTintColor(ui::Color::greenColor());
    progressView_->setTrackTintColor(ui::Color::lightGrayColor());
    progressView_->setUserInteractionEnabled(false);
    bgView_->addSubview(progressView_);

    const double buttonY = progressView_->frame().origin.y + 40 / 1024.0 * H;
    const ui::Size buttonSize{90 / 768.0 * W, 45 / 1024.0 * H};
    // On a screen 768 wide the middle of the box is 259, so this button spans 139 to 229 and the
    // cancel button starts at 299.
    btnPlay_ = boxButton({{boxWidth / 2 - 120 / 768.0 * W, buttonY}, buttonSize}, "暂停",
                         UIColorHex::colorWithHex_alpha(0x2185D5, 1));
    // Selected stands for paused, so the selected title offers to continue.
    btnPlay_->setTitle_forState(localizedString("继续"), ui::ControlStateSelected);
    btnPlay_->setTitleColor_forState(ui::Color::whiteColor(), ui::ControlStateSelected);
    btnPlay_->addTarget(weak_from_this(), ui::TouchUpInside,
                        [this](ui::Control& button) { btnPlayAction(button); });
    btnStop_ = boxButton({{boxWidth / 2 + 40 / 768.0 * W, buttonY}, buttonSize}, "取消",
                         ui::Color::lightGrayColor());
    btnStop_->addTarget(weak_from_this(), ui::TouchUpInside,
                        [this](ui::Control& button) { btnStopAction(button); });
}

// A total below 1 is ignored, which also keeps zero out of the division. With 1,572,864 of
// 3,145,728 bytes the bar stands at 0.5 and the label reads 2M / 3M.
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
    // A complete count may be reported more than once; the check on indicatorView_ keeps a second
    // spinner from being added.
    if (ratio >= 1 && !indicatorView_) {
        showIndicatorView();
    }
}

// The removed parts stay in their members, so later progress calls still write to them, out of
// sight.
void PopDownloadProgressView::showIndicatorView() {
    for (const auto& part :
         {std::static_pointer_cast<ui::View>(progressView_), std::static_pointer_cast<ui::View>(btnPlay_),
          std::static_pointer_cast<ui::View>(btnStop_), std::static_pointer_cast<ui::View>(lbPercent_)}) {
        if (part) {
            part->removeFromSuperview();
        }
    }
    // Without a box indicatorView_ stays null, so a later complete report tries again.
    if (!bgView_) {
        return;
    }
    const ui::Point centre = bgView_->bounds().center();
    indicatorView_ = ui::ActivityIndicator::create(ui::ActivityIndicator::Style::Gray);
    indicatorView_->setFrame({centre.x - 40, centre.y - 40, 80, 80});
    indicatorView_->startAnimating();
    bgView_->addSubview(indicatorView_);

    auto unpacking = UILabelCreation::createLabelWithFrame_backgroundColor_textColor_font_textalignment_text(
        {0, 0, 100, 20}, ui::Color::clearColor(), ui::Color::grayColor(), popFont(),
        ui::TextAlignment::Center, localizedString("解压中"));
    unpacking->setCenter({centre.x, indicatorView_->frame().maxY()});
    bgView_->addSubview(unpacking);
}

// Sets the button without passing through btnPlayAction, so the delegate is not asked to pause or
// restart.
void PopDownloadProgressView::setBtnStartSelected(bool selected) {
    if (btnPlay_) {
        btnPlay_->setSelected(selected);
    }
}

// The flip comes first and the new state picks the call: a tap on the unselected button selects it
// and pauses, the next one restarts. Without a delegate the button still flips.
void PopDownloadProgressView::btnPlayAction(ui::Control& button) {
    button.setSelected(!button.isSelected());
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
    // Only asks the delegate to confirm; the box stays up.
    if (const auto target = delegate()) {
        target->confirmDownLoadTaskCancel();
    }
}

}  // namespace parlivo
