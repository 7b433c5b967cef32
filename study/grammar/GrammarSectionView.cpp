/*
 * Builds a section header 40 high and turns touches on it into two callbacks, both carrying the
 * section number last set. The button flips its own selected state and reports it, while a tap on
 * the view reports the section alone. The number, title, toggle state and callbacks belong to the
 * section shown, so whoever reuses a header has to set them again.
 */
#include "study/grammar/GrammarSectionView.h"

#include "foundation/views/UILabelCreation.h"
#include "platform/ui/Image.h"
#include "platform/ui/Screen.h"
#include "platform/ui/TapGestureRecognizer.h"

namespace parlivo {

GrammarSectionView::GrammarSectionView(std::string reuseIdentifier)
    : TableViewHeaderFooterView(std::move(reuseIdentifier)) {}

void GrammarSectionView::setUp() {
    TableViewHeaderFooterView::setUp();
    setBackgroundColor(ui::Color::whiteColor());
    setUserInteractionEnabled(true);

    toggleBtn_ = ui::Button::create({0, 0, 50, 40});
    toggleBtn_->setImage_forState(ui::Image::imageNamed("img_unexpand"), ui::ControlStateNormal);
    toggleBtn_->setImage_forState(ui::Image::imageNamed("img_expand"), ui::ControlStateSelected);
    toggleBtn_->setImageEdgeInsets({2, 8, 2, 2});
    // weak_from_this works only once a shared_ptr owns the view, which is not yet so in the
    // constructor; the wiring therefore sits in setUp.
    toggleBtn_->addTarget(weak_from_this(), ui::TouchUpInside,
                          [this](ui::Control& sender) { toggleAction(static_cast<ui::Button&>(sender)); });
    addSubview(toggleBtn_);

    grammarLabel_ = UILabelCreation::createLabelWithFrame_backgroundColor_textColor_font_textalignment_text(
        {50, 0, 200, 40}, std::nullopt, ui::Color::blackColor(), ui::Font::systemFontOfSize(15),
        ui::TextAlignment::Left, "");
    addSubview(grammarLabel_);

    auto line = ui::View::create({0, 39.5, ui::Screen::mainScreen().bounds().width(), 0.5});
    line->setBackgroundColor(ui::Color::blackColor());
    addSubview(line);

    auto tap = std::make_shared<ui::TapGestureRecognizer>();
    tap->addTarget(weak_from_this(), [this](ui::GestureRecognizer&) { tappedInView(); });
    addGestureRecognizer(tap);
}

void GrammarSectionView::toggleAction(ui::Button& sender) {
    // The flip comes first, so the callback receives the state being asked for: an unselected
    // button passes true, meaning open.
    sender.setSelected(!sender.isSelected());
    if (toggleWithAction_) {
        toggleWithAction_(sender.isSelected(), section_);
    }
}

void GrammarSectionView::tappedInView() {
    if (sectionTapped_) {
        sectionTapped_(section_);
    }
}

}  // namespace parlivo
