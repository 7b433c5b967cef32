/*
 * Lays out the registration form below the code and password part that addTop supplies, and passes
 * taps on to a weakly held delegate. The parts are built once, on the first draw, each placed from
 * the bottom edge of the one above. The delegate calls carry no values: the owner reads the code
 * and password through the getters and hands the chosen role back through resetRegisterRole.
 */
#include "account/views/RegisterUserView.h"

#include "account/VerificationCodeType.h"
#include "account/views/CodeFormParts.h"
#include "foundation/text/NormalisedText.h"
#include "foundation/text/UtilMethod.h"
#include "foundation/views/UIColorHex.h"
#include "foundation/views/UILabelCreation.h"
#include "platform/core/Localization.h"
#include "platform/ui/Image.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/TapGestureRecognizer.h"

namespace parlivo {

RegisterUserView::RegisterUserView(const ui::Rect& frame) : CodeFormView(frame) {}

std::string RegisterUserView::registerCode() const {
    return typedCode();
}

std::string RegisterUserView::registerLoginPassword() const {
    return typedPassword();
}

void RegisterUserView::resetRegisterRole(const std::string& role) {
    // The role is kept as well as shown, so one set before the first draw is not lost: drawRect
    // puts role_ into the new field.
    role_ = NormalisedText::normalised(role);
    if (txt_role_) {
        txt_role_->setText(role_);
    }
}

void RegisterUserView::drawRect(ui::GraphicsContext& context, const ui::Rect& rect) {
    BaseView::drawRect(context, rect);
    // A code field means the form is already built, so later draws keep the parts and the typed
    // text. It also means that userOfRegister_ is read only once, below, and has to be set before
    // the first draw.
    if (txt_Code_) {
        return;
    }
    const FormMetrics metrics;
    const double margin = metrics.x(16, 20);
    const double width = metrics.screenWidth() - 2 * margin;
    const double fieldHeight = metrics.y(40, 60);
    addTop(metrics, margin,
           {.account = userOfRegister_,
            .codeType = VerificationCodeTypeRegister,
            .headingY = metrics.y(8, 16),
            .codeCornerRadius = 3,
            .passwordCaption = "输入登录密码",
            .passwordPlaceholder = "密码长度6-20位"});

    // addTop has to come first, because this caption is placed from the frame of txt_loginPwd_.
    auto roleCaption =
        CodeFormParts::caption({margin + metrics.x(4, 8), txt_loginPwd_->frame().maxY() + metrics.y(10, 20),
                                width, metrics.y(30, 40)},
                               metrics, "角色选择");
    addSubview(roleCaption);
    txt_role_ = CodeFormParts::field({margin, roleCaption->frame().maxY(), width, fieldHeight}, metrics,
                                     "请选择角色", 2.5);
    txt_role_->setClearButtonMode(ui::TextField::ViewMode::Never);
    txt_role_->setText(role_);
    txt_role_->setDelegate(sharedAs<RegisterUserView>());
    // The mark is wider than its image by one margin, which keeps the image that far from the
    // field's right edge. Vertically the image is centred: 10 + 20 + 10 fills the 40 of the field,
    // and 15 + 30 + 15 the 60.
    auto mark = ui::View::create({0, 0, margin + metrics.x(20, 30), fieldHeight});
    mark->setBackgroundColor(ui::Color::clearColor());
    auto markImage = ui::ImageView::create({0, metrics.y(10, 15), metrics.x(20, 30), metrics.y(20, 30)});
    markImage->setImage(ui::Image::imageNamed("regist_dialog.png"));
    markImage->setContentMode(ui::ContentMode::ScaleAspectFit);
    mark->addSubview(markImage);
    txt_role_->setRightView(mark);
    txt_role_->setRightViewMode(ui::TextField::ViewMode::Always);
    addSubview(txt_role_);
    // The role is chosen from a sheet, never typed.
    auto cover = ui::Control::create(txt_role_->frame());
    cover->setBackgroundColor(ui::Color::clearColor());
    cover->addTarget(weak_from_this(), ui::TouchUpInside, [this](ui::Control&) { selectRoleAction(); });
    // The cover has the field's frame and is added after it, so it takes the taps and the field
    // does not start editing.
    addSubview(cover);

    btn_confirm_ = CodeFormParts::confirmButton(
        {margin, txt_role_->frame().maxY() + metrics.y(20, 30), width, metrics.y(36, 50)}, metrics,
        localizedString("确认注册"));
    btn_confirm_->addTarget(weak_from_this(), ui::TouchUpInside, [this](ui::Control&) { confirmAction(); });
    addSubview(btn_confirm_);

    addTermsLine({margin, btn_confirm_->frame().maxY() + metrics.y(20, 30), width, metrics.y(30, 40)},
                 metrics);
}

void RegisterUserView::addTermsLine(const ui::Rect& frame, const FormMetrics& metrics) {
    auto line = ui::View::create(frame);
    const ui::Font font = metrics.font(15, 18);
    const double height = frame.size.height;
    const std::string statement = "注册表示已阅读并同意";
    const std::string terms = "服务条款";
    const double statementWidth = UtilMethod::getWidthWithHeight_text_font(height, statement, font);
    const double termsWidth = UtilMethod::getWidthWithHeight_text_font(height, terms, font);
    // Centres the two texts as one line: in a frame 288 wide, texts of 150 and 60 start at 39,
    // meet at 189 and end at 249, leaving 39 on the right.
    const double start = frame.size.width / 2 - statementWidth / 2 - termsWidth / 2;
    line->addSubview(UILabelCreation::createLabelWithFrame_backgroundColor_textColor_font_textalignment_text(
        {start, 0, statementWidth, height}, ui::Color::clearColor(), UIColorHex::colorFontDark(), font,
        ui::TextAlignment::Center, statement));
    auto termsLabel = UILabelCreation::createLabelWithFrame_backgroundColor_textColor_font_textalignment_text(
        {start + statementWidth, 0, termsWidth, height}, ui::Color::clearColor(),
        UIColorHex::colorWithHex_alpha(0x0087D3, 1), font, ui::TextAlignment::Center, terms);
    // The recogniser works only if the label accepts touches. The statement label gets neither, so
    // only the terms text reacts.
    termsLabel->setUserInteractionEnabled(true);
    auto tap = std::make_shared<ui::TapGestureRecognizer>();
    tap->addTarget(weak_from_this(), [this](ui::GestureRecognizer&) { serviceLookAction(); });
    termsLabel->addGestureRecognizer(tap);
    line->addSubview(termsLabel);
    addSubview(line);
}

void RegisterUserView::confirmAction() {
    // Nothing is validated here; checking the code, password and role is up to the owner.
    if (const auto owner = delegate()) {
        owner->registerCommit();
    }
}

void RegisterUserView::selectRoleAction() {
    // Editing ends first, so that the keyboard is gone before the owner offers the roles.
    endEditing(true);
    if (const auto owner = delegate()) {
        owner->selectRegisterRole();
    }
}

void RegisterUserView::serviceLookAction() {
    if (const auto owner = delegate()) {
        owner->lookServiceTerm();
    }
}

bool RegisterUserView::textFieldShouldReturn(ui::TextField& textField) {
    textField.resignFirstResponder();
    return true;
}

}  // namespace parlivo
