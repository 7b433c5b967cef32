/*
 * Builds image views in two looks that share makeImageView for the frame, background and image,
 * then differ in how they clip and scale.
 */
#include "foundation/views/UIImageViewCreation.h"

#include "foundation/views/RoundedBorder.h"

namespace parlivo::UIImageViewCreation {

namespace {

std::shared_ptr<ui::ImageView> makeImageView(const ui::Rect& frame, std::optional<ui::Color> backgroundColor,
                                             ui::ImagePtr image) {
    auto view = ui::ImageView::create(frame);
    view->setBackgroundColor(std::move(backgroundColor));
    view->setImage(std::move(image));
    return view;
}

}  // namespace

std::shared_ptr<ui::ImageView> createImageViewWithFrame_backgroundColor_image(
    const ui::Rect& frame, std::optional<ui::Color> backgroundColor, ui::ImagePtr image) {
    auto view = makeImageView(frame, std::move(backgroundColor), std::move(image));
    // Aspect fill can draw past the view's edges, so clipping goes with it: a 200 by 100 image in
    // a 100 by 100 view is drawn at full size and loses 50 at each side.
    view->setClipsToBounds(true);
    view->setContentMode(ui::ContentMode::ScaleAspectFill);
    return view;
}

std::shared_ptr<ui::ImageView>
createImageViewWithFrame_backgroundColor_image_conrnerRadius_borderWidth_borderColor(
    const ui::Rect& frame, std::optional<ui::Color> backgroundColor, ui::ImagePtr image, double cornerRadius,
    double borderWidth, const ui::Color& borderColor) {
    auto view = makeImageView(frame, std::move(backgroundColor), std::move(image));
    // The content mode is left alone here, unlike in the plain variant above.
    applyRoundedBorder(*view, cornerRadius, borderWidth, borderColor);
    return view;
}

}  // namespace parlivo::UIImageViewCreation
