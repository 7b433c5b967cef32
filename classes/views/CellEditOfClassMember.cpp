/*
 * Draws one selectable member row and keeps its check box in step with the selection. The factory
 * stores the member and both check images, then builds the subviews once; later selection changes
 * only swap the image. The card holds the avatar, while the check box and the two text lines are
 * added to the cell itself, so their frames use different origins.
 */
#include "classes/views/CellEditOfClassMember.h"

#include <utility>

#include "foundation/views/FormMetrics.h"
#include "foundation/views/UIColorHex.h"
#include "platform/ui/BundleImageName.h"
#include "platform/widgets/RemoteImage.h"

namespace parlivo {

namespace {

std::shared_ptr<ui::Label> memberLine(const ui::Rect& frame, const ui::Color& color, const ui::Font& font,
                                      const std::string& text) {
    auto label = ui::Label::create(frame);
    label->setTextColor(color);
    label->setFont(font);
    label->setTextAlignment(ui::TextAlignment::Left);
    label->setNumberOfLines(1);
    label->setText(text);
    return label;
}

}  // namespace

std::shared_ptr<CellEditOfClassMember> CellEditOfClassMember::initWithStyle_reuseIdentifier_classMember(
    ui::TableViewCellStyle style, const std::string& reuseIdentifier,
    std::shared_ptr<ModelClassMember> member) {
    auto cell = make<CellEditOfClassMember>(style, reuseIdentifier);
    cell->setBackgroundColor(ui::Color::clearColor());
    cell->contentView()->setBackgroundColor(ui::Color::clearColor());
    // The member and the images must be in place before drawClassMemberCell, which reads them.
    cell->classMember_ = std::move(member);
    cell->selectImg_ = ui::Image::imageNamed("classmember_checked.png");
    cell->unSelectImg_ = ui::Image::imageNamed("classmember_nochecked.png");
    cell->drawClassMemberCell();
    return cell;
}

// Adds new subviews without removing earlier ones, so it is meant to run once per cell; a second
// call would stack another set on top.
void CellEditOfClassMember::drawClassMemberCell() {
    const FormMetrics metrics;
    const double width = metrics.screenWidth();
    const double gap = metrics.x(10, 20);
    // Stands in for a null member, so the row is still drawn, with the values of a default-made
    // record.
    const ModelClassMember none;
    const ModelClassMember& member = classMember_ ? *classMember_ : none;

    auto card = ui::View::create({metrics.x(10, 20), 0, width - metrics.x(20, 40), metrics.y(70, 140)});
    card->setBackgroundColor(ui::Color::whiteColor());
    card->layer().setBorderWidth(1);
    card->layer().setBorderColor(UIColorHex::colorSeparateLine());
    addSubview(card);

    const double box = metrics.x(20, 30);
    imgSelectState_ = ui::ImageView::createWithImage(unSelectImg_);
    // Half the box is taken off the card's middle to centre it: with a 70-high card and a box of
    // 20, the top is 35 - 10 = 25. The card starts at y 0, so this also holds in the cell's
    // coordinates.
    imgSelectState_->setFrame(
        {metrics.x(20, 30), card->frame().size.height / 2 - metrics.x(10, 15), box, box});
    imgSelectState_->setBackgroundColor(ui::Color::clearColor());
    addSubview(imgSelectState_);

    const double avatar = metrics.x(50, 100);
    imgV_header_ = ui::ImageView::create({metrics.x(50, 80), metrics.y(10, 20), avatar, avatar});
    // Half the avatar's side, 25 for 50 or 50 for 100; change both together or the outline is no
    // longer a circle.
    imgV_header_->layer().setCornerRadius(metrics.x(25, 50));
    imgV_header_->layer().setBorderWidth(0.1);
    imgV_header_->layer().setBorderColor(ui::Color::clearColor());
    imgV_header_->setBackgroundColor(ui::Color::clearColor());
    RemoteImage::setImage(imgV_header_, member.headUrl(), ui::bundleImageName("default_user_img.png"));
    card->addSubview(imgV_header_);

    const double avatarRight = imgV_header_->frame().maxX();
    // avatarRight is measured in the card but the label sits in the cell, so one of the two gaps
    // makes up for the card's left margin. On a 320-wide screen with the first value of each pair,
    // the avatar ends at 100 in the card, 110 in the cell; the label starts at 120 and is 300 -
    // 100 + 30 - 50 = 180 wide, ending at 300, 10 short of the card's edge.
    lal_name_ =
        memberLine({avatarRight + 2 * gap, imgV_header_->frame().minY(),
                    card->frame().size.width - avatarRight + 3 * gap - metrics.x(50, 100), metrics.y(25, 50)},
                   UIColorHex::colorFontDark(), metrics.font(15, 18), member.name());
    addSubview(lal_name_);
    lal_studentNo_ = memberLine({lal_name_->frame().minX(), lal_name_->frame().maxY(),
                                 lal_name_->frame().size.width, metrics.y(25, 50)},
                                ui::Color::orangeColor(), metrics.font(15, 18), member.studentNo());
    addSubview(lal_studentNo_);
}

void CellEditOfClassMember::setSelected_animated(bool selected, bool animated) {
    TableViewCell::setSelected_animated(selected, animated);
    resetSelectState(selected);
}

void CellEditOfClassMember::resetSelectState(bool selected) {
    // Before drawClassMemberCell has run there is no check box, and the call then does nothing.
    if (imgSelectState_) {
        imgSelectState_->setImage(selected ? selectImg_ : unSelectImg_);
    }
}

}  // namespace parlivo
