/*
 * Builds a panel for an empty list from top to bottom, each part placed from the frame of the one
 * above it. Moving the picture therefore moves the hint and the button too. The caller receives
 * the finished panel and adds it to its own view.
 */
#include "classes/views/ClassEmptyPanel.h"

#include <utility>

#include "foundation/views/FormMetrics.h"
#include "foundation/views/UIColorHex.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"

namespace parlivo::ClassEmptyPanel {

std::shared_ptr<ui::View> make(double height, const std::string& hint,
                               const std::optional<std::string>& buttonTitle, std::weak_ptr<const void> owner,
                               std::function<void(ui::Button&)> action) {
    const FormMetrics metrics;
    const double width = metrics.screenWidth();
    auto panel = ui::View::create({0, 0, width, height});
    panel->setBackgroundColor(ui::Color::clearColor());

    const double imageWidth = metrics.x(114, 114);
    auto image = ui::ImageView::createWithImage(ui::Image::imageNamed("img_join_class.png"));
    // Centres the picture across: a width of 114 on a 320 screen starts at 103. Its top lies 90
    // above the panel's middle, so most of it is in the upper half and the texts fall below.
    image->setFrame(
        {(width - imageWidth) / 2, height / 2 - metrics.x(90, 90), imageWidth, metrics.x(96, 95)});
    panel->addSubview(image);

    auto label = ui::Label::create(
        {metrics.x(20, 16), image->frame().maxY(), width - metrics.x(40, 32), metrics.y(38, 50)});
    label->setTextAlignment(ui::TextAlignment::Center);
    label->setBackgroundColor(ui::Color::clearColor());
    label->setTextColor(UIColorHex::colorFontMiddle());
    label->setFont(metrics.font(15, 18));
    label->setText(hint);
    panel->addSubview(label);

    // Without a title the panel ends here, and `owner` and `action` go unused.
    if (!buttonTitle) {
        return panel;
    }
    auto button = ui::Button::buttonWithType(ui::Button::Type::Custom);
    // The button reaches past the picture equally on both sides: it starts 20 further left and is
    // 40 wider, so it stays centred.
    button->setFrame({image->frame().minX() - metrics.y(20, 40), label->frame().maxY(),
                      imageWidth + metrics.y(40, 80), metrics.y(35, 50)});
    button->setBackgroundColor(UIColorHex::colorNaviTintBg());
    button->setTitle_forState(*buttonTitle, ui::ControlStateNormal);
    button->setTitleColor_forState(ui::Color::whiteColor(), ui::ControlStateNormal);
    button->titleLabel()->setFont(metrics.font(15, 18));
    button->layer().setCornerRadius(2.5);
    button->layer().setBorderWidth(1);
    button->layer().setBorderColor(ui::Color::clearColor());
    // The handler keeps its own copy of the action and calls it unchecked, so a caller that gives
    // a title must also give a callable action.
    button->addTarget(
        std::move(owner), ui::TouchUpInside,
        [action = std::move(action)](ui::Control& control) { action(static_cast<ui::Button&>(control)); });
    panel->addSubview(button);
    return panel;
}

}  // namespace parlivo::ClassEmptyPanel
