/*
 * Asks for a mobile number and hands it to the delegate once it passes the format checks. The
 * title, field and button are built on the first draw; after that a text-change notification
 * switches the button on and off, and a tap on it runs codeGetAction. Input is filtered as it is
 * typed and checked again on the tap, and the delegate gets the normalised number, not the raw
 * text.
 */
#include "account/views/SendCodeView.h"

#include "foundation/text/NSStringValid.h"
#include "foundation/text/NormalisedText.h"
#include "foundation/views/FormMetrics.h"
#include "foundation/views/UIButtonCreations.h"
#include "foundation/views/UIColorHex.h"
#include "foundation/views/UILabelCreation.h"
#include "foundation/views/UITextFieldCreation.h"
#include "platform/core/Localization.h"
#include "platform/core/NotificationCenter.h"
#include "platform/ui/TextInput.h"

namespace parlivo {

namespace {

constexpr std::uint32_t kEnabledBlue = 0x2085D5;
constexpr std::uint32_t kDisabledGrey = 0xCCCCCC;

}  // namespace

SendCodeView::SendCodeView(const ui::Rect& frame) : BaseView(frame) {}

void SendCodeView::setUp() {
    BaseView::setUp();
    // Registration belongs here and not in the constructor, where weak_from_this() is still empty
    // because no shared pointer owns the view yet. The nullptr names no particular sender, so
    // userInfoChanged ignores the notification's content and reads its own field.
    NotificationCenter::defaultCenter().addObserver(weak_from_this(), ui::kTextFieldTextDidChangeNotification,
                                                    nullptr,
                                                    [this](const Notification&) { userInfoChanged(); });
}

SendCodeView::~SendCodeView() {
    // By now weak references to this view have expired, so the observer is identified by its plain
    // address.
    NotificationCenter::defaultCenter().removeObserver(this);
}

void SendCodeView::drawRect(ui::GraphicsContext& context, const ui::Rect& rect) {
    BaseView::drawRect(context, rect);
    // Later draws stop here, which keeps the typed number and avoids a second set of parts.
    if (txtUser_) {
        return;
    }
    const FormMetrics metrics;
    const double margin = metrics.x(16, 20);
    const double width = metrics.screenWidth() - 2 * margin;
    const ui::Font font = metrics.font(15, 18);

    auto title = UILabelCreation::createLabelWithFrame_backgroundColor_textColor_font_textalignment_text(
        {margin, metrics.y(5, 8), width, metrics.y(40, 60)}, ui::Color::clearColor(),
        UIColorHex::colorFontDark(), font, ui::TextAlignment::Left, "手机验证");
    addSubview(title);

    txtUser_ = UITextFieldCreation::
        createTextFieldWithFrame_backgroundColor_borderStyle_placeholder_text_textColor_font_textalignment(
            {margin, title->frame().maxY() + metrics.y(5, 8), width, metrics.y(40, 60)},
            ui::Color::whiteColor(), ui::TextField::BorderStyle::RoundedRect, "输入正确的手机号", "",
            UIColorHex::colorFontDark(), font, ui::TextAlignment::Left);
    txtUser_->setClearButtonMode(ui::TextField::ViewMode::WhileEditing);
    txtUser_->setKeyboardType(ui::KeyboardType::NumberPad);
    txtUser_->layer().setBorderColor(UIColorHex::colorWithHex_alpha(0xDFDFDF, 1));
    txtUser_->layer().setBorderWidth(1);
    txtUser_->layer().setCornerRadius(2.5);
    txtUser_->setDelegate(sharedAs<SendCodeView>());
    addSubview(txtUser_);

    btnGetCode_ = UIButtonCreations::
        createButtonwithFrame_backgroundColor_titleColor_font_title_conrnerRadius_borderWidth_borderColor(
            {margin, txtUser_->frame().maxY() + metrics.y(20, 30), width, metrics.x(35, 60)},
            UIColorHex::colorWithHex_alpha(kDisabledGrey, 1), ui::Color::whiteColor(), metrics.font(16, 20),
            localizedString("点击获取验证码"), 2.5, 1, ui::Color::clearColor());
    // The button starts grey but is not disabled until a text change calls userInfoChanged. A tap
    // before any typing therefore still arrives, and codeGetAction answers it with a tip.
    btnGetCode_->addTarget(weak_from_this(), ui::TouchUpInside, [this](ui::Control&) { codeGetAction(); });
    addSubview(btnGetCode_);
}

void SendCodeView::userInfoChanged() {
    // Notifications can arrive before the first draw, when neither part exists.
    if (!txtUser_ || !btnGetCode_) {
        return;
    }
    // The test uses the normalised text, the same form that codeGetAction validates and sends.
    const bool present = !NormalisedText::normalised(txtUser_->text()).empty();
    btnGetCode_->setEnabled(present);
    btnGetCode_->setBackgroundColor(
        UIColorHex::colorWithHex_alpha(present ? kEnabledBlue : kDisabledGrey, 1));
}

void SendCodeView::codeGetAction() {
    endEditing(true);
    if (txtUser_->text().empty()) {
        showFailedTips("请输入手机");
        return;
    }
    const std::string number = NormalisedText::normalised(txtUser_->text());
    if (!NSStringValid::validateNumber(number) || !NSStringValid::validateMobile(number)) {
        showFailedTips("手机格式有误");
        return;
    }
    if (const auto owner = delegate()) {
        owner->sendCodeWithUser(number);
    }
}

bool SendCodeView::textField_shouldChangeCharactersInRange_replacementString(ui::TextField&, ui::Range,
                                                                             const std::string& string) {
    // Only the inserted text is judged, not the resulting number, so length and format wait for
    // codeGetAction. A line break is let through although it is no digit.
    return string == "\n" || NSStringValid::validateNumber(string);
}

bool SendCodeView::textFieldShouldReturn(ui::TextField& textField) {
    textField.resignFirstResponder();
    return true;
}

void SendCodeView::touchesBegan_withEvent(const ui::Touch& touch) {
    BaseView::touchesBegan_withEvent(touch);
    // A number pad has no return key, so touching the view is the way to dismiss it.
    endEditing(true);
}

}  // namespace parlivo
