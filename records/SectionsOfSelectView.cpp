/*
 * Runs a title button with a selected state that blocks further taps. Until setIsCanSelect(true)
 * is called, taps are ignored and the corner mark is hidden. A tap passes through ctrClickedAction
 * to setSelected and then to the handler; the owner calls setSelected(false) to make the button
 * respond again.
 */
#include "records/SectionsOfSelectView.h"

#include "foundation/views/FormMetrics.h"
#include "foundation/views/UIColorHex.h"
#include "foundation/views/UIImageViewCreation.h"
#include "foundation/views/UILabelCreation.h"

namespace parlivo {

std::shared_ptr<SectionsOfSelectView> SectionsOfSelectView::initWithFrame(const ui::Rect& frame) {
    return ui::make<SectionsOfSelectView>(frame);
}

void SectionsOfSelectView::setUp() {
    View::setUp();
    setBackgroundColor(ui::Color::clearColor());
    // Both images are loaded before the icon view is made, which starts with the unselected one.
    selectImg_ = ui::Image::imageNamed("fragment_stu_record_select.png");
    unSelectImg_ = ui::Image::imageNamed("fragment_stu_record_unselect.png");
    const FormMetrics metrics;
    const double unit = metrics.x(1, 1);
    const auto size = frame().size;

    ctrOfView_ = ui::Control::create({0, 0, size.width, size.height});
    ctrOfView_->addTarget(weak_from_this(), ui::TouchUpInside,
                          [this](ui::Control& sender) { ctrClickedAction(sender); });
    addSubview(ctrOfView_);

    lal_title_ =
        UILabelCreation::createLabelWithFrame_backgroundColor_textColor_font_textalignment_text_numberOfLine(
            {10 * unit, 10 * unit, size.width - 20 * unit, size.height - 20 * unit}, ui::Color::clearColor(),
            UIColorHex::colorFontDark(), metrics.font(15, 18), ui::TextAlignment::Center, "", 1);
    ctrOfView_->addSubview(lal_title_);

    imgV_icon_ = UIImageViewCreation::createImageViewWithFrame_backgroundColor_image(
        {size.width - 10 * unit, size.height - 10 * unit, 5 * unit, 5 * unit}, ui::Color::clearColor(),
        unSelectImg_);
    imgV_icon_->setHidden(!isCanSelect_);
    ctrOfView_->addSubview(imgV_icon_);
    isOnSeletState_ = false;
}

void SectionsOfSelectView::setTitle(const std::string& title) {
    title_ = title;
    lal_title_->setText(title);
}

void SectionsOfSelectView::setIsCanSelect(bool canSelect) {
    isCanSelect_ = canSelect;
    imgV_icon_->setHidden(!canSelect);
}

// On a section that cannot be selected this stores the flag but leaves colour, mark and tap state
// alone, so setIsCanSelect(true) has to come first for a visible change.
void SectionsOfSelectView::setSelected(bool selected) {
    selected_ = selected;
    if (!isCanSelect_) {
        return;
    }
    isOnSeletState_ = selected;
    lal_title_->setTextColor(selected ? UIColorHex::colorNaviTintBg() : UIColorHex::colorFontDark());
    imgV_icon_->setImage(selected ? selectImg_ : unSelectImg_);
}

void SectionsOfSelectView::ctrClickedAction(ui::Control&) {
    if (!isCanSelect_ || isOnSeletState_) {
        return;
    }
    // Selecting before the handler runs lets a handler that unselects the section have the last
    // word.
    setSelected(true);
    if (successClickedHandler_) {
        successClickedHandler_(selected_);
    }
}

}  // namespace parlivo
