/*
 * Draws one member row of a class and passes taps on it to its owner. The factory creates the
 * cell, stores the record and only then draws, because the drawing reads both the record's texts
 * and its user id. The avatar sits inside the bordered card, while the labels and buttons are
 * added to the cell itself after the card, so they lie above it. A button tap goes through the
 * wrapper set up in memberButton to one of the two action methods, which hands the stored record
 * to the matching handler.
 */
#include "classes/views/CellOfClassMember.h"

#include <utility>

#include "foundation/ConfigGlobal.h"
#include "foundation/ConfigParamsMean.h"
#include "foundation/views/FormMetrics.h"
#include "foundation/views/UIColorHex.h"
#include "foundation/views/UILabelCreation.h"
#include "platform/ui/BundleImageName.h"
#include "platform/widgets/RemoteImage.h"

namespace parlivo {

namespace {

std::shared_ptr<ui::Label> memberRowLine(const ui::Rect& frame, const ui::Color& color, const ui::Font& font,
                                         const std::string& text) {
    return UILabelCreation::createLabelWithFrame_backgroundColor_textColor_font_textalignment_text(
        frame, ui::Color::clearColor(), color, font, ui::TextAlignment::Left, text);
}

}  // namespace

std::shared_ptr<CellOfClassMember> CellOfClassMember::initWithStyle_reuseIdentifier_classMember(
    ui::TableViewCellStyle style, const std::string& reuseIdentifier,
    std::shared_ptr<ModelClassMember> member) {
    auto cell = make<CellOfClassMember>(style, reuseIdentifier);
    cell->classMember_ = std::move(member);
    cell->drawClassMemberCell();
    return cell;
}

void CellOfClassMember::drawClassMemberCell() {
    const FormMetrics metrics;
    const double width = metrics.screenWidth();
    // Stands in for a missing record, so a cell made with a null member still draws, with default
    // values. It must live as long as the `member` reference, which may refer to it.
    const ModelClassMember none;
    const ModelClassMember& member = classMember_ ? *classMember_ : none;

    auto card = ui::View::create({metrics.x(10, 20), 0, width - metrics.x(20, 40), metrics.y(70, 140)});
    card->setBackgroundColor(ui::Color::clearColor());
    card->layer().setBorderWidth(1);
    card->layer().setBorderColor(UIColorHex::colorSeparateLine());
    addSubview(card);

    // One value serves as width and height, so the frame is square. The radius arguments are half
    // of the side's (25 of 50, 50 of 100), which turns the square into a circle.
    const double avatar = metrics.x(50, 100);
    imgV_header_ = ui::ImageView::create({metrics.x(10, 20), metrics.y(10, 20), avatar, avatar});
    imgV_header_->setBackgroundColor(ui::Color::clearColor());
    imgV_header_->layer().setCornerRadius(metrics.x(25, 50));
    imgV_header_->layer().setBorderWidth(0.1);
    imgV_header_->layer().setBorderColor(ui::Color::clearColor());
    RemoteImage::setImage(imgV_header_, member.headUrl(), ui::bundleImageName("default_user_img.png"));
    card->addSubview(imgV_header_);

    // Label positions are in the cell, not the card. Taking the first arguments, the card starts
    // at 10 and the avatar spans 10 to 60 inside it, so it ends at 70 in the cell and the name
    // starts 10 further on.
    lal_name_ =
        memberRowLine({metrics.x(80, 160), metrics.y(10, 20), width - metrics.x(100, 200), metrics.y(25, 50)},
                      UIColorHex::colorFontDark(), metrics.font(15, 18), member.name());
    addSubview(lal_name_);
    lal_studentNo_ = memberRowLine({lal_name_->frame().minX(), lal_name_->frame().maxY(),
                                    lal_name_->frame().size.width, metrics.y(25, 50)},
                                   ui::Color::orangeColor(), metrics.font(15, 18), member.studentNo());
    addSubview(lal_studentNo_);

    // A teacher may chat with or befriend the other members, never his own row.
    if (!ConfigParamsMean::loginUserIsTeacher() || member.userId() == ConfigGlobal::loginUserId()) {
        return;
    }
    // Both buttons share one column. With the first arguments the chat button spans 10 to 30 and
    // the other 40 to 60, within the card's height of 70.
    const double buttonX = width - metrics.x(80, 160);
    const double buttonWidth = metrics.x(50, 100);
    const double buttonHeight = metrics.y(20, 40);
    btn_chat_ = memberButton({buttonX, metrics.y(10, 20), buttonWidth, buttonHeight}, "跟TA聊天",
                             &CellOfClassMember::chatWithTaAction);
    btn_addFriend_ = memberButton({buttonX, metrics.y(40, 80), buttonWidth, buttonHeight}, "加为好友",
                                  &CellOfClassMember::addFriendAction);
}

std::shared_ptr<ui::Button> CellOfClassMember::memberButton(const ui::Rect& frame, const std::string& title,
                                                            void (CellOfClassMember::*action)(ui::Button&)) {
    const FormMetrics metrics;
    auto button = ui::Button::buttonWithType(ui::Button::Type::Custom);
    button->setFrame(frame);
    button->setBackgroundColor(ui::Color::clearColor());
    button->setTitle_forState(title, ui::ControlStateNormal);
    button->setTitleColor_forState(UIColorHex::colorNaviTintBg(), ui::ControlStateNormal);
    button->titleLabel()->setFont(metrics.font(11, 13));
    button->layer().setCornerRadius(2.5);
    button->layer().setBorderWidth(1);
    button->layer().setBorderColor(UIColorHex::colorNaviTintBg());
    // The cell is passed as a weak target because it owns the button: a strong reference would
    // form a cycle. The lambda's plain `this` relies on that target still being alive.
    button->addTarget(weak_from_this(), ui::TouchUpInside, [this, action](ui::Control& control) {
        (this->*action)(static_cast<ui::Button&>(control));
    });
    addSubview(button);
    return button;
}

void CellOfClassMember::chatWithTaAction(ui::Button&) {
    // Calling an empty std::function throws, so a tap without a handler does nothing. The record
    // passed on may be null.
    if (successHandlerOfChat_) {
        successHandlerOfChat_(classMember_);
    }
}

void CellOfClassMember::addFriendAction(ui::Button&) {
    if (successHandlerOfAddFriend_) {
        successHandlerOfAddFriend_(classMember_);
    }
}

}  // namespace parlivo
