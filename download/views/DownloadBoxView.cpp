/*
 * Lays out the pop-up's box from top to bottom, each part placed from the frame of the one above,
 * so the order of the steps in layoutBox matters. Distances are written for a 768 by 1024 screen
 * and scaled to the real one. The two buttons end in the virtual actions that the concrete pop-up
 * implements.
 */
#include "download/views/DownloadBoxView.h"

#include "foundation/views/FormMetrics.h"
#include "foundation/views/UIColorHex.h"
#include "foundation/views/UILabelCreation.h"
#include "platform/core/Localization.h"
#include "platform/ui/Screen.h"

namespace parlivo {

namespace {

std::shared_ptr<ui::Button> boxButton(ui::View& box, const ui::Rect& frame, const std::string& title,
                                      const ui::Color& background) {
    auto button = ui::Button::create(frame);
    // The title passed in is the localization key, so callers give it untranslated.
    button->setTitle_forState(localizedString(title), ui::ControlStateNormal);
    button->setTitleColor_forState(ui::Color::whiteColor(), ui::ControlStateNormal);
    button->titleLabel()->setFont(downloadBoxFont());
    button->setBackgroundColor(background);
    button->layer().setCornerRadius(5);
    box.addSubview(button);
    return button;
}

}  // namespace

ui::Font downloadBoxFont() {
    return ui::Font::systemFontOfSize(FormMetrics::isLargeScreen() ? 15 : 12);
}

void DownloadBoxView::layoutBox(const std::string& title, const DownloadBoxMetrics& metrics) {
    const auto [W, H] = ui::Screen::mainScreen().bounds().size;
    setUserInteractionEnabled(true);
    // Leaves 250 of 768 parts of the width free: a 768-point screen gives a 518-point box, a
    // 384-point one 259.
    const double boxWidth = W - 250 / 768.0 * W;
    bgView_ = ui::View::create({0, 0, boxWidth, metrics.boxHeight});
    // Reads the pop-up's own bounds, so the pop-up needs its final size before layoutBox is
    // called.
    bgView_->setCenter(bounds().center());
    bgView_->setBackgroundColor(ui::Color::whiteColor());
    bgView_->layer().setCornerRadius(5);
    addSubview(bgView_);

    lbTitle_ =
        UILabelCreation::createLabelWithFrame_backgroundColor_textColor_font_textalignment_text_numberOfLine(
            {30 / 768.0 * W, 30 / 1024.0 * H, boxWidth - 60 / 768.0 * W, 50 / 1024.0 * H},
            ui::Color::clearColor(), ui::Color::blackColor(), downloadBoxFont(), ui::TextAlignment::Left,
            title, 0);
    // Must come before the next label is built, because that label starts below this one's fitted
    // bottom edge. A longer title moves everything beneath it down, while the box keeps
    // metrics.boxHeight.
    lbTitle_->sizeToFit();
    bgView_->addSubview(lbTitle_);

    lbPercent_ = UILabelCreation::createLabelWithFrame_backgroundColor_textColor_font_textalignment_text(
        {boxWidth - 180 / 768.0 * W, lbTitle_->frame().maxY() + 18 / 1024.0 * H, 150 / 768.0 * W,
         metrics.percentHeight},
        ui::Color::clearColor(), UIColorHex::colorFontDark(), downloadBoxFont(), ui::TextAlignment::Right,
        metrics.percentText);
    bgView_->addSubview(lbPercent_);

    // barGap counts from the top of the megabytes label, so it has to exceed percentHeight for the
    // bar to clear the text.
    progressView_ = ui::ProgressBar::create({30 / 768.0 * W, lbPercent_->frame().origin.y + metrics.barGap,
                                             boxWidth - 60 / 768.0 * W, 20 / 1024.0 * H});
    progressView_->setProgressViewStyle(ui::ProgressBar::Style::Bar);
    progressView_->setProgressTintColor(ui::Color::greenColor());
    progressView_->setTrackTintColor(ui::Color::lightGrayColor());
    progressView_->setUserInteractionEnabled(false);
    bgView_->addSubview(progressView_);

    // Also counted from the top: at 1024 points high the bar takes 20 of these 40 points, leaving
    // 20 above the buttons.
    const double buttonY = progressView_->frame().origin.y + 40 / 1024.0 * H;
    const ui::Size buttonSize{90 / 768.0 * W, 45 / 1024.0 * H};
    btnPlay_ = boxButton(*bgView_, {{boxWidth / 2 - 120 / 768.0 * W, buttonY}, buttonSize}, "暂停",
                         UIColorHex::colorWithHex_alpha(0x2185D5, 1));
    // boxButton sets only the normal state; this second title lets the pop-up switch between
    // pausing and continuing by changing the selected flag alone.
    btnPlay_->setTitle_forState(localizedString("继续"), ui::ControlStateSelected);
    btnPlay_->setTitleColor_forState(ui::Color::whiteColor(), ui::ControlStateSelected);
    btnStop_ = boxButton(*bgView_, {{boxWidth / 2 + 40 / 768.0 * W, buttonY}, buttonSize}, "取消",
                         ui::Color::lightGrayColor());
    // weak_from_this needs a shared owner already in place, so layoutBox cannot be called from a
    // constructor.
    btnPlay_->addTarget(weak_from_this(), ui::TouchUpInside,
                        [this](ui::Control& button) { btnPlayAction(button); });
    btnStop_->addTarget(weak_from_this(), ui::TouchUpInside,
                        [this](ui::Control& button) { btnStopAction(button); });
}

}  // namespace parlivo
