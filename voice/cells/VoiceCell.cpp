/*
 * Lays out a conversation row, mirrored for the user's own role, and controls its buttons and the
 * cover over its text. The views are built once; configuring then fills and places them, applies
 * the cover, follows the model's open flag and finally shows a stored reading, which takes the
 * cover off again. Row index and role must be set before configuring, because the result lookup
 * and the layout read them. Closing or reusing a row puts its buttons, rings and evaluation state
 * back to rest.
 */
#include "voice/cells/VoiceCell.h"

#include <limits>

#include "foundation/views/UIColorHex.h"
#include "platform/ui/Image.h"
#include "platform/ui/Path.h"
#include "platform/ui/Screen.h"
#include "voice/VoiceSettings.h"

namespace parlivo {
namespace {

constexpr double kUnbounded = std::numeric_limits<double>::max();
constexpr double kCoverZPosition = 99;

// A label's frame: the origin and width given, then the size that fits that width.
void placeWrapped(ui::Label& label, double x, double y, double fitWidth) {
    label.setFrame({x, y, ui::Screen::mainWidth() - 35, 0});
    const ui::Size size = label.sizeThatFits({fitWidth, kUnbounded});
    label.setFrame({x, y, size.width, size.height});
}

}  // namespace

VoiceCell::VoiceCell(ui::TableViewCellStyle style, std::string reuseIdentifier)
    : ui::TableViewCell(style, std::move(reuseIdentifier)) {}

void VoiceCell::setUp() {
    ui::TableViewCell::setUp();
    setSelectionStyle(ui::TableViewCellSelectionStyle::None);

    avatar_ = ui::ImageView::create();
    // Half of the avatar's side of 44, which makes it a circle; the clipping below cuts the image
    // to that shape.
    avatar_->layer().setCornerRadius(22);
    avatar_->layer().setBorderColor(ui::Color::lightGrayColor());
    avatar_->layer().setBorderWidth(1);
    avatar_->setClipsToBounds(true);

    nameLabel_ = ui::Label::create();
    nameLabel_->setBackgroundColor(ui::Color::clearColor());
    nameLabel_->setTextColor(ui::Color::grayColor());
    nameLabel_->setFont(ui::Font::systemFontOfSize(13));
    nameLabel_->setTextAlignment(ui::TextAlignment::Left);

    conversationLabel_ = ui::Label::create();
    conversationLabel_->setBackgroundColor(ui::Color::clearColor());
    conversationLabel_->setTextColor(ui::Color::blackColor());
    conversationLabel_->setFont(ui::Font::systemFontOfSize(17));
    conversationLabel_->setNumberOfLines(0);

    // Taken here because weak_from_this() would still be empty in the constructor, before a shared
    // pointer owns the row.
    const auto self = weak_from_this();
    audioBtn_ = ui::Button::create();
    audioBtn_->setBackgroundImage_forState(ui::Image::imageNamed("vol_off"), ui::ControlStateNormal);
    audioBtn_->setBackgroundImage_forState(ui::Image::imageNamed("vol_on"), ui::ControlStateSelected);
    audioBtn_->setBackgroundImage_forState(ui::Image::imageNamed("vol_off_unuse"), ui::ControlStateDisabled);
    audioBtn_->addTarget(self, ui::TouchUpInside, [this](ui::Control&) { playAudio(); });

    voiceBtn_ = ui::Button::create();
    voiceBtn_->setBackgroundImage_forState(ui::Image::imageNamed("sound_off"), ui::ControlStateNormal);
    voiceBtn_->setBackgroundImage_forState(ui::Image::imageNamed("sound_on"), ui::ControlStateSelected);
    voiceBtn_->setBackgroundImage_forState(ui::Image::imageNamed("麦克风icon(不可控)"),
                                           ui::ControlStateDisabled);
    voiceBtn_->addTarget(self, ui::TouchUpInside, [this](ui::Control&) { voiceEval(); });

    // The two buttons are left out on purpose: they join the content view only while the row is
    // open or a recording needs the microphone.
    contentView()->addSubview(avatar_);
    contentView()->addSubview(nameLabel_);
    contentView()->addSubview(conversationLabel_);
}

// The width less 35 and 44 equals the width less 79 that configuring wraps the label to, so both
// must change together. An open row is 54 taller, which is the gap of 10 below the text plus the
// microphone's 44. Text 41 high gives 97 collapsed and 151 open.
double VoiceCell::heightForRowWithModel(const ModelVoiceCell& model) {
    const ui::Size text = ui::Font::systemFontOfSize(17).boundingSizeWithSize(
        model.text, {ui::Screen::mainWidth() - 35 - 44, 0});
    return text.height + (model.isOpen ? 110 : 56);
}

ui::Size VoiceCell::sizeForFirstWordInString(const std::string& text) {
    const auto end = text.find_first_of(" !,.");
    if (end == std::string::npos || end == 0) {
        return {};
    }
    return ui::Font::systemFontOfSize(17).boundingSizeWithSize(text.substr(0, end), {0, 20.5});
}

bool VoiceCell::isEvaluable() const {
    return isNamed("自读") || (isNamed("对话") && isMyRole_);
}

void VoiceCell::configCellWithModel_action_mode(const std::shared_ptr<ModelVoiceCell>& model,
                                                const ModelContentMenuAction& action, std::int32_t mode) {
    // Must precede setMode(), which leaves the text uncovered while attr_ is set outside the
    // automatic flow; a reading of the previous sentence would otherwise keep the cover off this
    // one.
    attr_.reset();
    model_ = model;
    action_ = action;
    const double width = ui::Screen::mainWidth();
    // Without an image the avatar shrinks to nothing and the text moves over: in a left-hand row
    // it starts at 64 with an avatar and at 20 without.
    const double side = model_->imageFilePath.empty() ? 0 : 44;

    avatar_->setImage(ui::Image::imageWithContentsOfFile(model_->imageFilePath));
    nameLabel_->setText(model_->roleName);
    conversationLabel_->setText(model_->text);
    removeLabelCover();

    if (!isMyRole_) {
        avatar_->setFrame({10, 10, side, side});
        nameLabel_->setTextAlignment(ui::TextAlignment::Left);
        nameLabel_->setFrame({avatar_->frame().maxX() + 10, 20, 200, 0});
        nameLabel_->sizeToFit();
        placeWrapped(*conversationLabel_, avatar_->frame().maxX() + 10, nameLabel_->frame().maxY() + 10,
                     width - 79);
        const double textBottom = conversationLabel_->frame().maxY();
        // The offsets 14 and 10 centre the smaller button on the larger one: 14 + 18 and 10 + 22
        // both lie 32 below the text.
        audioBtn_->setFrame({avatar_->frame().maxX() + 15, textBottom + 14, 36, 36});
        voiceBtn_->setFrame({audioBtn_->frame().maxX() + 25, textBottom + 10, 44, 44});
    } else {
        avatar_->setFrame({width - 10 - side, 10, side, side});
        nameLabel_->setTextAlignment(ui::TextAlignment::Right);
        // Sized before it is placed, unlike in the other branch, because the left edge is worked
        // out from the name's width to keep its right edge 10 from the avatar.
        nameLabel_->sizeToFit();
        const ui::Size name = nameLabel_->frame().size;
        nameLabel_->setFrame({avatar_->frame().minX() - 10 - name.width, 20, name.width, name.height});
        placeWrapped(*conversationLabel_, 15, nameLabel_->frame().maxY() + 10, width - 79);
        const double textBottom = conversationLabel_->frame().maxY();
        voiceBtn_->setFrame({avatar_->frame().minX() - 15 - 44, textBottom + 10, 44, 44});
        audioBtn_->setFrame({voiceBtn_->frame().minX() - 25 - 36, textBottom + 14, 36, 36});
    }

    // Runs after the label is placed, since the cover takes its size from the label's frame.
    setMode(mode);
    // The model's flag decides here; isOpen_ is neither read nor changed by this method.
    if (model_->isOpen) {
        contentView()->addSubview(audioBtn_);
        if (isEvaluable()) {
            contentView()->addSubview(voiceBtn_);
        } else {
            voiceBtn_->removeFromSuperview();
        }
    } else {
        audioBtn_->removeFromSuperview();
        voiceBtn_->removeFromSuperview();
    }
    setBackgroundColor(model_->isOpen ? ui::Color::whiteColor() : UIColorHex::colorWithHexString("fbfbfb"));

    // Results are kept by the row index as text, so row 12 looks up "12". This brings a reading
    // back when a recycled cell shows its row again; a null entry is skipped.
    auto& results = VoiceSettings::sharedSettings()->scoreAttributes();
    if (const auto found = results.find(std::to_string(rowIndex_)); found != results.end() && found->second) {
        removeLabelCover();
        showResult(*found->second);
    }
}

void VoiceCell::setMode(std::int32_t mode) {
    mode_ = mode;
    // The cover goes first, so each early return below leaves the text readable.
    removeLabelCover();
    if (attr_ && !VoiceSettings::sharedSettings()->isInAction()) {
        return;
    }
    if (!isNamed("背课文") || mode == 0) {
        return;
    }
    const ui::Size label = conversationLabel_->frame().size;
    ui::Path cover;
    if (mode == 1) {
        // With a word of 40 × 20.5 in a label of 200 × 41, the outline runs (40, 0), (200, 0),
        // (200, 41), (0, 41), (0, 20.5), (40, 20.5), leaving just the first word free. A label no
        // higher than 22 counts as one line and gets a plain rectangle from the word's end. If the
        // word's size is zero, the outline becomes the whole label.
        const ui::Size word = sizeForFirstWordInString(conversationLabel_->text());
        cover.moveTo({word.width, 0});
        cover.lineTo({label.width, 0});
        cover.lineTo({label.width, label.height});
        if (label.height > 22) {
            cover.lineTo({0, label.height});
            cover.lineTo({0, word.height});
            cover.lineTo({word.width, word.height});
        } else {
            cover.lineTo({word.width, label.height});
        }
        cover.close();
    } else {
        // Any mode other than 0 and 1 ends up here, not just 2.
        cover = ui::Path::rect({0, 0, label.width, label.height});
    }
    if (!labelCover_) {
        labelCover_ = ui::ShapeLayer::layer();
        labelCover_->setFillColor(ui::Color::lightGrayColor());
    }
    labelCover_->setPath(cover);
    labelCover_->setZPosition(kCoverZPosition);
    // As a sublayer of the label the cover uses the label's own coordinates, so the path starts at
    // 0, 0 wherever the label sits.
    conversationLabel_->layer().addSublayer(labelCover_);
}

void VoiceCell::removeLabelCover() {
    if (labelCover_) {
        labelCover_->removeFromSuperlayer();
    }
}

// Switches the row without laying it out again. Closing also cancels an evaluation still in
// progress, through stopVoiceEval().
void VoiceCell::setIsOpen(bool isOpen) {
    isOpen_ = isOpen;
    if (isOpen) {
        contentView()->addSubview(audioBtn_);
        if (isEvaluable()) {
            contentView()->addSubview(voiceBtn_);
        } else {
            voiceBtn_->removeFromSuperview();
        }
        setBackgroundColor(ui::Color::whiteColor());
        return;
    }
    audioBtn_->removeFromSuperview();
    audioBtn_->setEnabled(true);
    voiceBtn_->removeFromSuperview();
    resetAudioRing();
    audioBtn_->setSelected(false);
    stopVoiceEval();
    setBackgroundColor(UIColorHex::colorWithHexString("fbfbfb"));
}

void VoiceCell::prepareForReuse() {
    ui::TableViewCell::prepareForReuse();
    // Marking the session as ended before stopVoiceEval() makes that call skip its cancel branch:
    // reuse resets the views but sends no cancel to the shared evaluator, unlike closing a row.
    isSessionEnd_ = true;
    isCanceling_ = false;
    isUserStopRecored_ = false;
    if (hidesMicrophoneWhenStopped()) {
        voiceBtn_->removeFromSuperview();
    }
    resetAudioRing();
    audioBtn_->setSelected(false);
    stopVoiceEval();
    if (labelCover_) {
        // The layer is kept for the next sentence, so its old outline is emptied as well.
        labelCover_->setPath({});
        labelCover_->removeFromSuperlayer();
    }
    if (scoreControl_) {
        scoreControl_->removeFromSuperview();
    }
}

}  // namespace parlivo
