/*
 * Builds the download box inside a popup from top to bottom: title, percentage, progress bar, then
 * two buttons side by side. Positions are fractions of a 768 by 1024 screen scaled to the actual
 * one, and each row is placed from the frame of the row above, so the order of the steps matters.
 * The views are returned for the caller to update; no tap actions are attached here.
 */
#include "download/DownloadBoxLayout.h"

#include "foundation/UIColorHex.h"
#include "foundation/UILabelCreation.h"
#include "platform/core/Localization.h"
#include "platform/ui/Screen.h"

namespace parlivo {

namespace {

// Takes the title as a localization key, so callers pass it untranslated. The frame is in the
// box's coordinates, and the button is already in the box when it is returned.
std::shared_ptr<ui::Button> boxButton(ui::View& box, const ui::Rect& frame, const std::string& title,
                                      const ui::Color& background) {
    auto button = ui::Button::create(frame);
    button->setTitle_forState(localizedString(title), ui::ControlStateNormal);
    button->setTitleColor_forState(ui::Color::whiteColor(), ui::ControlStateNormal);
    button->titleLabel()->setFont(downloadBoxFont());
    button->setBackgroundColor(background);
    button->layer().setCornerRadius(5);
    box.addSubview(button);
    return button;
}

}  // namespace

// Screens at least 1024 high get size 15, lower ones 12: a height of 1023 already gives 12.
ui::Font downloadBoxFont() {
    return ui::Font::systemFontOfSize(ui::Screen::mainScreen().bounds().size.height >= 1024 ? 15 : 12);
}

DownloadBoxParts layoutDownloadBox(ui::View& popup, const std::string& title,
                                   const DownloadBoxMetrics& metrics) {
    const auto [W, H] = ui::Screen::mainScreen().bounds().size;
    DownloadBoxParts parts;
    popup.setUserInteractionEnabled(true);
    // On a screen 768 wide this gives 768 - 250 = 518. The divisors are written with a decimal
    // point because 250 / 768 in integers would be 0.
    const double boxWidth = W - 250 / 768.0 * W;
    parts.bgView = ui::View::create({0, 0, boxWidth, metrics.boxHeight});
    // Centred in the popup's own bounds, so the popup needs its final size before this call.
    parts.bgView->setCenter(popup.bounds().center());
    parts.bgView->setBackgroundColor(ui::Color::whiteColor());
    parts.bgView->layer().setCornerRadius(5);
    popup.addSubview(parts.bgView);

    parts.lbTitle =
        UILabelCreation::createLabelWithFrame_backgroundColor_textColor_font_textalignment_text_numberOfLine(
            {30 / 768.0 * W, 30 / 1024.0 * H, boxWidth - 60 / 768.0 * W, 50 / 1024.0 * H},
            ui::Color::clearColor(), ui::Color::blackColor(), downloadBoxFont(), ui::TextAlignment::Left,
            title, 0);
    // Zero lines means no limit, so a long title wraps. The label must be fitted before the
    // percentage is placed, since its bottom edge sets where that row starts: a title ending at 50
    // puts the row at 68 on a screen 1024 high.
    parts.lbTitle->sizeToFit();
    parts.bgView->addSubview(parts.lbTitle);

    // With a box 518 wide the label runs from 338 to 488, which leaves the same margin of 30 on
    // the right as the bar below.
    parts.lbPercent = UILabelCreation::createLabelWithFrame_backgroundColor_textColor_font_textalignment_text(
        {boxWidth - 180 / 768.0 * W, parts.lbTitle->frame().maxY() + 18 / 1024.0 * H, 150 / 768.0 * W,
         metrics.percentHeight},
        ui::Color::clearColor(), UIColorHex::colorFontDark(), downloadBoxFont(), ui::TextAlignment::Right,
        metrics.percentText);
    parts.bgView->addSubview(parts.lbPercent);

    // The gap is measured from the top of the percentage label, not its bottom, so a barGap
    // smaller than percentHeight makes the two frames overlap.
    parts.progressView =
        ui::ProgressBar::create({30 / 768.0 * W, parts.lbPercent->frame().origin.y + metrics.barGap,
                                 boxWidth - 60 / 768.0 * W, 20 / 1024.0 * H});
    parts.progressView->setProgressViewStyle(ui::ProgressBar::Style::Bar);
    parts.progressView->setProgressTintColor(ui::Color::greenColor());
    parts.progressView->setTrackTintColor(ui::Color::lightGrayColor());
    parts.progressView->setUserInteractionEnabled(false);
    parts.bgView->addSubview(parts.progressView);

    // Also measured from the top: at a height of 1024 the bar takes 20 of these 40, leaving 20
    // between it and the buttons. The box keeps metrics.boxHeight whatever the title's height, so
    // that value has to leave room for a wrapped title.
    const double buttonY = parts.progressView->frame().origin.y + 40 / 1024.0 * H;
    const ui::Size buttonSize{90 / 768.0 * W, 45 / 1024.0 * H};
    // In a box 518 wide the centre is 259, so this button spans 139 to 229 and the other one 299
    // to 389.
    parts.btnPlay = boxButton(*parts.bgView, {{boxWidth / 2 - 120 / 768.0 * W, buttonY}, buttonSize}, "暂停",
                              UIColorHex::colorWithHex_alpha(0x2185D5, 1));
    // The selected state carries the caption for resuming, the normal state the one for pausing,
    // so changing the state is enough to swap them.
    parts.btnPlay->setTitle_forState(localizedString("继续"), ui::ControlStateSelected);
    parts.btnPlay->setTitleColor_forState(ui::Color::whiteColor(), ui::ControlStateSelected);
    parts.btnStop = boxButton(*parts.bgView, {{boxWidth / 2 + 40 / 768.0 * W, buttonY}, buttonSize}, "取消",
                              ui::Color::lightGrayColor());
    return parts;
}

}  // namespace parlivo
