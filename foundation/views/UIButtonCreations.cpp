/*
 * Builds buttons from a common base of frame and background colour, then adds an image, a title or
 * a rounded border. The bordered button with a title extends the plain titled one, and both
 * bordered kinds finish in the shared border helper, so their clipping and border settings stay
 * alike. The caller still has to place the button in a view and attach its actions.
 */
#include "foundation/views/UIButtonCreations.h"

#include "foundation/views/RoundedBorder.h"

namespace parlivo::UIButtonCreations {

namespace {

std::shared_ptr<ui::Button> makeButton(const ui::Rect& frame, std::optional<ui::Color> backgroundColor) {
    auto button = ui::Button::create(frame);
    // A colour of none is passed on too, so it replaces the background the button was created
    // with.
    button->setBackgroundColor(std::move(backgroundColor));
    return button;
}

}  // namespace

std::shared_ptr<ui::Button> createButtonwithFrame_backgroundColor_image(
    const ui::Rect& frame, std::optional<ui::Color> backgroundColor, ui::ImagePtr image) {
    auto button = makeButton(frame, std::move(backgroundColor));
    // Aspect fill keeps the image's proportions and lets the excess run past the image view's
    // edges instead of distorting it.
    button->imageView()->setContentMode(ui::ContentMode::ScaleAspectFill);
    button->setImage_forState(std::move(image), ui::ControlStateNormal);
    return button;
}

std::shared_ptr<ui::Button> createButtonwithFrame_backgroundColor_titleColor_title(
    const ui::Rect& frame, std::optional<ui::Color> backgroundColor, const ui::Color& titleColor,
    const std::string& title) {
    auto button = makeButton(frame, std::move(backgroundColor));
    button->setTitle_forState(title, ui::ControlStateNormal);
    button->setTitleColor_forState(titleColor, ui::ControlStateNormal);
    return button;
}

std::shared_ptr<ui::Button> createButtonwithFrame_backgroundColor_titleColor_font_title(
    const ui::Rect& frame, std::optional<ui::Color> backgroundColor, const ui::Color& titleColor,
    const ui::Font& font, const std::string& title) {
    auto button = makeButton(frame, std::move(backgroundColor));
    // The font belongs to the title label, not to a control state, so it is set once while title
    // and colour name a state.
    button->titleLabel()->setFont(font);
    button->setTitle_forState(title, ui::ControlStateNormal);
    button->setTitleColor_forState(titleColor, ui::ControlStateNormal);
    return button;
}

std::shared_ptr<ui::Button>
createButtonwithFrame_backgroundColor_titleColor_font_title_conrnerRadius_borderWidth_borderColor(
    const ui::Rect& frame, std::optional<ui::Color> backgroundColor, const ui::Color& titleColor,
    const ui::Font& font, const std::string& title, double cornerRadius, double borderWidth,
    const ui::Color& borderColor) {
    auto button = createButtonwithFrame_backgroundColor_titleColor_font_title(
        frame, std::move(backgroundColor), titleColor, font, title);
    // The border lies inside the bounds, so a wide one takes room from the title and leaves the
    // frame as given.
    applyRoundedBorder(*button, cornerRadius, borderWidth, borderColor);
    return button;
}

std::shared_ptr<ui::Button> createButtonwithFrame_backgroundColor_conrnerRadius_borderWidth_borderColor(
    const ui::Rect& frame, std::optional<ui::Color> backgroundColor, double cornerRadius, double borderWidth,
    const ui::Color& borderColor) {
    auto button = makeButton(frame, std::move(backgroundColor));
    // A title or image the caller adds later is clipped to the rounded corners as well.
    applyRoundedBorder(*button, cornerRadius, borderWidth, borderColor);
    return button;
}

}  // namespace parlivo::UIButtonCreations
