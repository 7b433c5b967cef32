/*
 * Lays out the bottom bar in proportions of the screen and passes its taps to the owner's
 * callbacks. setUp builds all the controls but adds only the outer two; updateForAction then puts
 * the role control, the segments or nothing between them. The play state changes from both sides:
 * a tap flips it and tells the owner, and the owner sets it through updatePlayBtn when the flow
 * starts or stops by itself.
 */
#include "voice/VoiceToolbar.h"

#include "foundation/views/UIColorHex.h"
#include "foundation/views/UISegmentedControlCreation.h"
#include "platform/core/TextOccurrences.h"
#include "platform/ui/BundleImageName.h"
#include "platform/ui/Image.h"
#include "platform/ui/Screen.h"

namespace parlivo {
namespace {

ui::Size screenSize() {
    return ui::Screen::mainScreen().bounds().size;
}

constexpr const char* kPlayIcon = ui::bundleImageName("fragment_gd_auto_play");
constexpr const char* kPauseIcon = ui::bundleImageName("暂停-按钮");

}  // namespace

VoiceToolbar::VoiceToolbar() {
    const auto [width, height] = screenSize();
    // On a 768 × 1024 screen the bar is 64 high and starts at y 896. makeControl centres its
    // controls by this height, so the frame has to be set before setUp runs.
    setFrame({0, height - 64 - height / 16, width, height / 16});
}

void VoiceToolbar::setUp() {
    ui::View::setUp();
    const auto [width, height] = screenSize();
    setBackgroundColor(ui::Color::whiteColor());
    const double controlWidth = width * 140 / 768;
    const auto read = makeControl(0, controlWidth / 2, "开始背课文", kPlayIcon);
    // These casts rely on makeControl adding the icon first and the label second.
    readLabel_ = std::dynamic_pointer_cast<ui::Label>(read->subviews().at(1));
    playImageView_ = std::dynamic_pointer_cast<ui::ImageView>(read->subviews().at(0));
    read->addTarget(weak_from_this(), ui::TouchUpInside, [this](ui::Control&) { btnReadClick(); });
    // Created and wired here but left out of the bar until updateForAction adds it; the same goes
    // for the segments below.
    roleControl_ =
        makeControl(1, width / 2, "更改角色", ui::bundleImageName("parlivo_fragment_rc_choice_role"));
    roleControl_->addTarget(weak_from_this(), ui::TouchUpInside, [this](ui::Control&) { btnRoleClick(); });
    const auto record =
        makeControl(2, width - controlWidth / 2, "最好纪录", ui::bundleImageName("最好记录icon"));
    record->addTarget(weak_from_this(), ui::TouchUpInside, [this](ui::Control&) { btnRecordClick(); });
    addSubview(read);
    addSubview(record);

    // At 768 wide the segments span 160 to 608, between the outer controls that end at 140 and
    // begin at 628.
    reciteSegment_ =
        UISegmentedControlCreation::createSegmentWithFrame_nameArray_backgroundColor_tintColor_selectedIndex(
            {width * 5 / 24, 8, width * 7 / 12, height / 16 - 16}, {"朗读模式", "提示模式", "隐藏模式"},
            std::nullopt, UIColorHex::colorWithHexString("2185d5"), 0);
    const auto titleFont = ui::Font::systemFontOfSize(height >= 1024 ? 17 : 14);
    reciteSegment_->setTitleTextAttributes_forState(titleFont, std::nullopt, ui::ControlStateNormal);
    reciteSegment_->addTarget(weak_from_this(), ui::ValueChanged, [this](ui::Control& sender) {
        changeMode(static_cast<ui::SegmentedControl&>(sender));
    });
}

// Sizes scale from a 768 × 1024 layout, where the control is 140 × 50, the icon is 37 × 25 centred
// at y 13, and the label is 22 high centred at y 40.
std::shared_ptr<ui::Control> VoiceToolbar::makeControl(int tag, double centreX, const std::string& title,
                                                       const std::string& icon) {
    const auto [width, height] = screenSize();
    const double controlWidth = width * 140 / 768;
    const double controlHeight = height * 50 / 1024;
    const auto control = ui::Control::create(
        {centreX - controlWidth / 2, (frame().size.height - controlHeight) / 2, controlWidth, controlHeight});
    control->setTag(tag);
    control->setBackgroundColor(ui::Color::clearColor());

    const double iconHeight = height * 25 / 1024;
    const double iconWidth = iconHeight * 37 / 25;
    const auto image = ui::ImageView::createWithImage(ui::Image::imageNamed(icon));
    image->setFrame(
        {controlWidth / 2 - iconWidth / 2, height * 13 / 1024 - iconHeight / 2, iconWidth, iconHeight});
    control->addSubview(image);

    const double labelHeight = height * 22 / 1024;
    const auto label = ui::Label::create(
        {0, controlHeight - height * 10 / 1024 - labelHeight / 2, controlWidth, labelHeight});
    label->setFont(ui::Font::systemFontOfSize(width >= 768 ? 15 : 11));
    label->setTextColor(UIColorHex::colorWithHexString("2185d5"));
    label->setTextAlignment(ui::TextAlignment::Center);
    label->setText(title);
    control->addSubview(label);
    return control;
}

// Sets the start wording only; the pause wording and icon come from updatePlayBtn. A name that
// matches none of the tested modes gets the recite segments.
void VoiceToolbar::updateForAction(const ModelContentMenuAction& action) {
    const std::string& name = action.name;
    if (name == "跟读" || name == "自读") {
        readLabel_->setText(name == "跟读" ? "开始跟读" : "开始自读");
        roleControl_->removeFromSuperview();
        reciteSegment_->removeFromSuperview();
    } else if (name == "对话") {
        readLabel_->setText("开始对话");
        reciteSegment_->removeFromSuperview();
        addSubview(roleControl_);
    } else {
        readLabel_->setText("开始背课文");
        roleControl_->removeFromSuperview();
        addSubview(reciteSegment_);
    }
}

void VoiceToolbar::btnReadClick() {
    isPlay_ = !isPlay_;
    // The callback may itself call updatePlayBtn, for example with false when the flow does not
    // start. The next line reads isPlay_ again after the callback, so the button keeps the state
    // the owner chose.
    playTapped_(isPlay_);
    updatePlayBtn(isPlay_);
}

void VoiceToolbar::updatePlayBtn(bool isPlay) {
    isPlay_ = isPlay;
    // Only the verb is swapped, so the mode's wording stays: "开始对话" becomes "暂停对话" and back.
    // Repeating the same state finds nothing to replace and leaves the text as it is.
    readLabel_->setText(isPlay ? text::replacingOccurrences(readLabel_->text(), "开始", "暂停")
                               : text::replacingOccurrences(readLabel_->text(), "暂停", "开始"));
    playImageView_->setImage(ui::Image::imageNamed(isPlay ? kPauseIcon : kPlayIcon));
}

}  // namespace parlivo
