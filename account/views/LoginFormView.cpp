/*
 * Builds a login form from the stored credentials and turns taps and the return key into delegate
 * calls. drawRect computes the metrics, then makes the picture, the input rows, the buttons and
 * last the links, which are placed from the login button's final frame. hasRememberButton,
 * answered by the subclass, decides both the layout and whether the stored password depends on the
 * remembered choice. The part pointers are null until the first draw, so the methods that may run
 * earlier check them. The delegate is held weakly and locked for each report, which is dropped
 * when the delegate is gone.
 */
#include "account/views/LoginFormView.h"

#include "account/LoginRemembered.h"
#include "foundation/views/UIAlertViewBlocks.h"
#include "foundation/views/UIButtonCreations.h"
#include "foundation/views/UIColorHex.h"
#include "foundation/views/UIImageViewCreation.h"
#include "platform/ui/BundleImageName.h"
#include "platform/ui/Image.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Screen.h"

namespace parlivo {

namespace {

constexpr std::uint32_t kAccentBlue = 0x2269D3;

}  // namespace

LoginFormView::LoginFormView(const ui::Rect& frame) : BaseView(frame) {}

void LoginFormView::drawRect(ui::GraphicsContext& context, const ui::Rect& rect) {
    BaseView::drawRect(context, rect);
    // A repeated draw starts over. Taking out the two containers also takes out the rows, buttons
    // and links inside formArea_, so no part is shown twice. Both pointers are null on the first
    // draw.
    for (const auto& part : {pictureBox_, formArea_}) {
        if (part) {
            part->removeFromSuperview();
        }
    }
    const auto& screen = ui::Screen::mainScreen();
    const auto metrics =
        LoginFormMetrics::forScreen(screen.bounds().size, screen.currentModeSize(), bounds().size.height);

    auto picture = ui::ImageView::create(metrics.pictureBox);
    picture->setImage(ui::Image::imageNamed("login_bg.png"));
    picture->setContentMode(ui::ContentMode::ScaleAspectFit);
    pictureBox_ = picture;
    addSubview(pictureBox_);

    formArea_ = ui::View::create(metrics.formArea);
    addSubview(formArea_);

    nameField_ = makeField(metrics, "请输入账号", LoginRemembered::storedName());
    formArea_->addSubview(
        inputRow(metrics.nameRow, metrics, ui::bundleImageName("login_user.png"), nameField_));
    passwordField_ = makeField(metrics, "密码", passwordToShow());
    passwordField_->setSecureTextEntry(true);
    formArea_->addSubview(
        inputRow(metrics.passwordRow, metrics, ui::bundleImageName("login_password.png"), passwordField_));

    const ui::Font linkFont = ui::Font::systemFontOfSize(metrics.fieldFontSize);
    ui::Rect loginFrame = metrics.loginButton;
    if (hasRememberButton()) {
        rememberButton_ = UIButtonCreations::
            createButtonwithFrame_backgroundColor_titleColor_font_title_conrnerRadius_borderWidth_borderColor(
                metrics.rememberButton, ui::Color::clearColor(),
                UIColorHex::colorWithHex_alpha(kAccentBlue, 1), linkFont, "记住密码", metrics.cornerRadius, 1,
                ui::Color::clearColor());
        rememberButton_->setImage_forState(ui::Image::imageNamed("classmember_nochecked.png"),
                                           ui::ControlStateNormal);
        rememberButton_->setImage_forState(ui::Image::imageNamed("classmember_checked.png"),
                                           ui::ControlStateSelected);
        rememberButton_->imageView()->setContentMode(ui::ContentMode::ScaleAspectFit);
        rememberButton_->setContentHorizontalAlignment(ui::ContentHorizontalAlignment::Left);
        rememberButton_->setImageEdgeInsets(metrics.rememberImageInsets);
        rememberButton_->setTitleEdgeInsets(metrics.rememberTitleInsets);
        rememberButton_->setSelected(LoginRemembered::rememberChoice());
        // The handler captures a bare this: the view owns the button, so a shared pointer kept in
        // the handler would make the two keep each other alive.
        rememberButton_->addTarget(weak_from_this(), ui::TouchUpInside,
                                   [this](ui::Control&) { rememberUserPassword(); });
        formArea_->addSubview(rememberButton_);
    } else {
        // Without the remember button the login button moves up to one row gap below the password
        // row. On a 320 × 568 phone screen the password row ends at 83, so the login button starts
        // at 98 here, against 113 under the 30-point remember button.
        loginFrame.origin.y = metrics.passwordRow.maxY() + metrics.rowGap;
    }

    loginButton_ = UIButtonCreations::
        createButtonwithFrame_backgroundColor_titleColor_font_title_conrnerRadius_borderWidth_borderColor(
            loginFrame, UIColorHex::colorWithHex_alpha(kAccentBlue, 1), ui::Color::whiteColor(),
            ui::Font::systemFontOfSize(metrics.loginFontSize), "登  录", metrics.cornerRadius, 1,
            UIColorHex::colorWithHex_alpha(0x1163D1, 1));
    loginButton_->addTarget(weak_from_this(), ui::TouchUpInside, [this](ui::Control&) { loginAction(); });
    formArea_->addSubview(loginButton_);

    // The links follow loginFrame and not metrics.loginButton, because the two differ when there
    // is no remember button.
    addLinks(*formArea_, loginFrame.maxY() + metrics.endGap, metrics);
}

std::shared_ptr<ui::TextField> LoginFormView::makeField(const LoginFormMetrics& metrics,
                                                        const char* placeholder, const std::string& text) {
    auto field = ui::TextField::create(metrics.field);
    field->setBorderStyle(ui::TextField::BorderStyle::None);
    field->setBackgroundColor(ui::Color::clearColor());
    field->setPlaceholder(placeholder);
    field->setTextColor(UIColorHex::colorFontDark());
    field->setFont(ui::Font::systemFontOfSize(metrics.fieldFontSize));
    field->setTextAlignment(ui::TextAlignment::Left);
    field->setReturnKeyType(ui::ReturnKeyType::Next);
    field->setClearButtonMode(ui::TextField::ViewMode::WhileEditing);
    field->setText(text);
    field->setDelegate(sharedAs<LoginFormView>());
    return field;
}

std::shared_ptr<ui::View> LoginFormView::inputRow(const ui::Rect& frame, const LoginFormMetrics& metrics,
                                                  const char* iconName,
                                                  const std::shared_ptr<ui::TextField>& field) {
    auto row = ui::View::create(frame);
    auto background = UIImageViewCreation::
        createImageViewWithFrame_backgroundColor_image_conrnerRadius_borderWidth_borderColor(
            {0, 0, frame.size.width, frame.size.height}, std::nullopt,
            ui::Image::imageNamed("login_input.png"), 0, 0, ui::Color::clearColor());
    // Views added later lie on top, so the background has to go in first or it would cover the
    // icon and the field.
    row->addSubview(background);
    auto icon = ui::ImageView::create(metrics.icon);
    icon->setImage(ui::Image::imageNamed(iconName));
    row->addSubview(icon);
    row->addSubview(field);
    return row;
}

void LoginFormView::addLinks(ui::View& formArea, double top, const LoginFormMetrics& metrics) {
    const ui::Font font = ui::Font::systemFontOfSize(metrics.fieldFontSize);
    const auto link = [&](const char* title, double x, double width,
                          ui::ContentHorizontalAlignment alignment) {
        auto button = UIButtonCreations::createButtonwithFrame_backgroundColor_titleColor_font_title(
            {x, top, width, metrics.linkHeight}, ui::Color::clearColor(),
            UIColorHex::colorWithHex_alpha(kAccentBlue, 1), font, title);
        button->setContentHorizontalAlignment(alignment);
        formArea.addSubview(button);
        return button;
    };
    const double formWidth = formArea.frame().size.width;
    const double findWidth = metrics.linkWidth("忘记密码？", font);
    link("忘记密码？", 0, findWidth, ui::ContentHorizontalAlignment::Left)
        ->addTarget(weak_from_this(), ui::TouchUpInside, [this](ui::Control&) { findPwdAction(); });
    const double registerWidth = metrics.linkWidth("新用户注册", font);
    // Subtracting the link's own width puts its right edge on the form's right edge, whatever the
    // title measures.
    link("新用户注册", formWidth - registerWidth, registerWidth, ui::ContentHorizontalAlignment::Right)
        ->addTarget(weak_from_this(), ui::TouchUpInside, [this](ui::Control&) { registerAction(); });

    // metrics.formArea comes with height 0, since the height is known only once the links are
    // placed. On the 320 × 568 screen with the remember button, top is 152 and the links end at
    // 182, which makes the area 187 high.
    ui::Rect area = formArea.frame();
    area.size.height = metrics.formHeightEndingAt(top + metrics.linkHeight);
    formArea.setFrame(area);
}

std::string LoginFormView::passwordToShow() const {
    // The condition is the whole || expression: the older form shows the stored password whatever
    // the choice, the newer one only when the choice is set, and otherwise the field gets an empty
    // string.
    return !hasRememberButton() || LoginRemembered::rememberChoice() ? LoginRemembered::storedPassword()
                                                                     : std::string();
}

void LoginFormView::showRememberUserInfo() {
    // Before the first draw the three pointers are null and nothing happens here; drawRect then
    // reads the same stored values itself.
    if (rememberButton_) {
        rememberButton_->setSelected(LoginRemembered::rememberChoice());
    }
    if (nameField_) {
        nameField_->setText(LoginRemembered::storedName());
    }
    if (passwordField_) {
        passwordField_->setText(passwordToShow());
    }
}

void LoginFormView::rememberUserPassword() {
    // The selected state is flipped first because it is the value reported below. Storing the
    // choice is left to the delegate.
    rememberButton_->setSelected(!rememberButton_->isSelected());
    if (const auto owner = delegate()) {
        owner->rememberPasswordStateChangeTo(rememberButton_->isSelected());
    }
}

void LoginFormView::loginAction() {
    // A field that is not built yet counts as empty, so an early call ends in the name alert. The
    // name is tested first, so when both are empty only its alert appears. Nothing is trimmed
    // here: a name of one space passes.
    const std::string name = nameField_ ? nameField_->text() : std::string();
    const std::string password = passwordField_ ? passwordField_->text() : std::string();
    if (name.empty()) {
        UIAlertViewBlocks::alertTitled("用户名为空");
        return;
    }
    if (password.empty()) {
        UIAlertViewBlocks::alertTitled("密码为空");
        return;
    }
    if (const auto owner = delegate()) {
        owner->loginWithName_withPass(name, password);
    }
}

void LoginFormView::findPwdAction() {
    if (const auto owner = delegate()) {
        owner->retrievePwd();
    }
}

void LoginFormView::registerAction() {
    if (const auto owner = delegate()) {
        owner->registerUser();
    }
}

bool LoginFormView::textFieldShouldReturn(ui::TextField& textField) {
    // Return leads from the name to the password, and from the password to the same checks and
    // sign-in as the login button.
    if (&textField == nameField_.get()) {
        passwordField_->becomeFirstResponder();
    } else if (&textField == passwordField_.get()) {
        endEditing(true);
        loginAction();
    }
    return true;
}

}  // namespace parlivo
