/*
 * Builds a four-row form (hint, password, address, code) and runs two requests from it: one sends
 * a code to the typed address, the other submits code, password and address together. An accepted
 * code request starts a one-second timer that drives the count-down on the code button; an
 * accepted binding leads on, a second later, to a push or a pop. Subclasses supply the texts, the
 * address rule and the screen to push. The text fields come into being as the table asks for its
 * rows, so the code that reads them checks for null first.
 */
#include "account/screens/BindAccountViewController.h"

#include "account/AccountTable.h"
#include "account/screens/BindedAccountViewController.h"
#include "api/NetworkServiceUser.h"
#include "foundation/text/NSStringValid.h"
#include "foundation/views/UIColorHex.h"
#include "foundation/views/UILabelCreation.h"
#include "platform/core/Localization.h"
#include "platform/core/Timer.h"
#include "platform/core/WeakCallback.h"
#include "platform/ui/BundleImageName.h"
#include "platform/ui/Image.h"
#include "platform/ui/Screen.h"

namespace parlivo {

namespace {

// Used both when the button is made and when the count-down ends, so the button returns to the
// same wording.
constexpr const char* kCodeTitle = "发送验证码";
constexpr double kCodeButtonWidth = 70;

// The order is the order on screen. RowCount has to stay last: its value, 4, is the number of rows
// given to the table. A new row also needs its own case in the cell method, or it falls into the
// default branch and becomes a second code row.
enum Row { HintRow, PasswordRow, AddressRow, CodeRow, RowCount };

// Sets one image for the normal and one for the pressed state. With `stretched`, insets of 6 at
// the left and right keep the ends of the image undistorted while the middle grows, which the wide
// confirm button needs; the small code button takes the image as it is.
void setNextButtonImages(ui::Button& button, bool stretched) {
    for (const auto& [name, state] :
         {std::pair{ui::bundleImageName("nextbtn_normal"), ui::ControlStateNormal},
          std::pair{ui::bundleImageName("nextbtn_pressed"), ui::ControlStateHighlighted}}) {
        auto image = ui::Image::imageNamed(name);
        button.setBackgroundImage_forState(
            stretched ? image->resizableImageWithCapInsets({0, 6, 0, 6}) : image, state);
    }
}

// Gives a button with a clear background and a white title, but no images and no action; both
// callers add these themselves.
std::shared_ptr<ui::Button> whiteTitleButton(const ui::Rect& frame, const std::string& title,
                                             double fontSize) {
    auto button = ui::Button::create(frame);
    button->setBackgroundColor(ui::Color::clearColor());
    button->setTitle_forState(title, ui::ControlStateNormal);
    button->setTitleColor_forState(ui::Color::whiteColor(), ui::ControlStateNormal);
    button->titleLabel()->setFont(ui::Font::systemFontOfSize(fontSize));
    return button;
}

}  // namespace

// The count-down holds the screen weakly; it ends with the screen.
BindAccountViewController::~BindAccountViewController() {
    // The pointer is null before the first accepted code request and again after a count-down has
    // run out. A repeating timer that is still going has to be stopped here.
    if (timer_) {
        timer_->invalidate();
    }
}

void BindAccountViewController::viewDidLoad() {
    BaseViewController::viewDidLoad();
    setEdgesForExtendedLayout(ui::RectEdgeNone);
    sec_ = 0;
    setStanderBackButton();
    view()->setBackgroundColor(UIColorHex::colorMainBg());
    setTitle(texts().title);
    const auto self = sharedAs<BindAccountViewController>();
    // The screen is passed twice because it fills two roles, table delegate and data source.
    tableView_ = AccountTable::create(view()->bounds(), self, self);
    tableView_->setKeyboardDismissMode(ui::TableView::KeyboardDismissMode::OnDrag);

    const double width = ui::Screen::mainScreen().bounds().size.width;
    auto footer = ui::View::create({0, 0, width, 80});
    footer->setBackgroundColor(ui::Color::clearColor());
    // Leaves a margin of 10 on both sides: on a screen 320 wide the button is 300 wide and runs
    // from 10 to 310.
    confirmButton_ = whiteTitleButton({10, 10, width - 20, 36}, "确认绑定", 14);
    setNextButtonImages(*confirmButton_, true);
    confirmButton_->addTarget(weak_from_this(), ui::TouchUpInside, [this](ui::Control&) { bindMobile(); });
    footer->addSubview(confirmButton_);
    tableView_->setTableFooterView(footer);
    view()->addSubview(tableView_);
}

int BindAccountViewController::tableView_numberOfRowsInSection(ui::TableView&, int) {
    return RowCount;
}

std::optional<double> BindAccountViewController::tableView_heightForRowAtIndexPath(ui::TableView&,
                                                                                   const ui::IndexPath&) {
    return AccountTable::kRowHeight;
}

// Building a field row overwrites the stored field pointer, and the code row overwrites codeBtn_
// too. The request methods therefore work on the controls made last, and on none for a row the
// table has not asked for yet.
std::shared_ptr<ui::TableViewCell> BindAccountViewController::tableView_cellForRowAtIndexPath(
    ui::TableView&, const ui::IndexPath& indexPath) {
    auto cell = AccountTable::plainCell();
    const auto self = sharedAs<BindAccountViewController>();
    switch (indexPath.row) {
        case HintRow:
            cell->contentView()->addSubview(
                UILabelCreation::createLabelWithFrame_backgroundColor_textColor_font_textalignment_text(
                    {10, 10, ui::Screen::mainScreen().bounds().size.width, 34}, ui::Color::clearColor(),
                    UIColorHex::colorWithHexString("dadada"), ui::Font::systemFontOfSize(13),
                    ui::TextAlignment::Left, texts().hint));
            break;
        case PasswordRow:
            psdTextField_ = AccountTable::addFieldRow(*cell, "登录密码", "请输入密码", 0, self);
            psdTextField_->setSecureTextEntry(true);
            break;
        case AddressRow:
            addressTextField_ =
                AccountTable::addFieldRow(*cell, texts().addressName, texts().addressPlaceholder, 0, self);
            break;
        // Serves CodeRow, the one value left over.
        default: {
            codeTextField_ = AccountTable::addFieldRow(*cell, "验证码", "请输入验证码", 85, self);
            // The button is placed from the field's right edge, so the field must exist first.
            // With a gap of 10 and a width of 70 the button ends 80 beyond that edge.
            const ui::Rect field = codeTextField_->frame();
            codeBtn_ = whiteTitleButton({field.maxX() + 10, 8, kCodeButtonWidth, 28}, kCodeTitle, 11);
            setNextButtonImages(*codeBtn_, false);
            codeBtn_->addTarget(weak_from_this(), ui::TouchUpInside, [this](ui::Control&) { sendCode(); });
            cell->contentView()->addSubview(codeBtn_);
            break;
        }
    }
    return cell;
}

// Before the address row is built this gives an empty string, which the callers then put through
// isValidAddress() like typed input.
std::string BindAccountViewController::typedAddress() const {
    return addressTextField_ ? addressTextField_->text() : std::string();
}

// Both twins keep the button disabled while the request runs, so a second tap sends nothing;
// a count-down that still runs is ended before a new one starts.
void BindAccountViewController::sendCode() {
    // Read once, so the address that was checked is the one that is sent, even if the field
    // changes meanwhile.
    const std::string address = typedAddress();
    if (!isValidAddress(address)) {
        showFailedTips(texts().addressMessage);
        return;
    }
    // Comes after the check, so a rejected address leaves the button usable. The button must
    // already exist, which holds when the call comes from its own tap.
    codeBtn_->setEnabled(false);
    // Runs on failure only. After success the button stays disabled until updateCodeBtn() has
    // counted to the end.
    const auto enableButton = [this] { codeBtn_->setEnabled(true); };
    requests().send(NetworkServiceUser::requestUpdateCodeWithUser_success_failure, address,
                    whenAccepted([this] {
                        showSuccessTips("发送验证码成功");
                        if (timer_) {
                            timer_->invalidate();
                        }
                        // Reset before the new timer starts; otherwise the count would go on from
                        // where an interrupted one stopped.
                        sec_ = 0;
                        timer_ = Timer::scheduled(
                            1.0, true, weakCallback(weak_from_this(), [this](Timer&) { updateCodeBtn(); }));
                    })
                        .onFailure(enableButton)
                        .orTip(localizedString("服务器未知错误，获取验证码失败")));
}

// Called once a second. The first tick makes sec_ 1 and shows 59, the 59th shows 1, and the 60th
// skips the branch and restores the button, so a new code can be requested 60 seconds after the
// last one was accepted. During the first second the old title is still showing.
void BindAccountViewController::updateCodeBtn() {
    ++sec_;
    if (sec_ <= 59) {
        const std::string seconds = std::to_string(60 - sec_);
        codeBtn_->titleLabel()->setText(seconds);
        codeBtn_->setTitle_forState(seconds, ui::ControlStateNormal);
        return;
    }
    // Stop first, then release: once the pointer is gone, this class has no other way to end the
    // repeating timer.
    timer_->invalidate();
    timer_.reset();
    codeBtn_->setTitle_forState(kCodeTitle, ui::ControlStateNormal);
    codeBtn_->setEnabled(true);
    sec_ = 0;
}

// Checks password, address and code in that order and stops at the first failure, so the user sees
// one tip at a time and nothing is sent.
void BindAccountViewController::bindMobile() {
    const std::string password = psdTextField_ ? psdTextField_->text() : std::string();
    const std::string address = typedAddress();
    const std::string code = codeTextField_ ? codeTextField_->text() : std::string();
    if (!NSStringValid::validatePassword(password)) {
        showFailedTips("请输入6~20位密码");
        return;
    }
    if (!isValidAddress(address)) {
        showFailedTips(texts().addressMessage);
        return;
    }
    // The code is tested just for being present; whether it is right is left to the server.
    if (code.empty()) {
        showFailedTips("请输入验证码");
        return;
    }
    confirmButton_->setEnabled(false);
    // The success callback copies this lambda, because the local is gone by the time the server
    // answers.
    const auto enableButton = [this] { confirmButton_->setEnabled(true); };
    // Kept alive: the account is bound once the server has accepted, and the window says so
    // even when the user has left.
    requests().keepingScreen().send(
        NetworkServiceUser::requestUpdatePhoneOrEmailByCode_psd_account_success_failure, code, password,
        address,
        whenAccepted([this, enableButton] {
            enableButton();
            showSuccessTipsToWindow("绑定成功");
            // The success tip is shown at once and the navigation follows one second later.
            requests().after(1.0, [this] { gotoBindedView(); });
        })
            .onFailure(enableButton)
            .orTip(localizedString("服务器未知错误，绑定失败")));
}

// Does nothing when the screen is no longer in a navigation controller, as can happen if the user
// left before the answer came.
void BindAccountViewController::gotoBindedView() {
    const auto navigation = navigationController();
    if (!navigation) {
        return;
    }
    // With the flag set, the bound screen is pushed on top of this one. Without it, the default
    // and the case when a bound screen opened this one, popping returns to that existing bound
    // screen, which reads the user again as it appears.
    if (isNeedPush_) {
        navigation->pushViewController_animated(boundScreen(), true);
    } else {
        navigation->popViewControllerAnimated(true);
    }
}

const BindAccountViewController::Texts& BindMobileViewController::texts() const {
    // The five strings follow the field order of Texts: title, hint, address name, placeholder,
    // message. They share one type, so a swapped pair would still compile. The static keeps the
    // returned reference valid.
    static const Texts mobile{"绑定手机", "更换手机号后，可以通过该手机找回密码", "新手机号",
                              "请输入新手机号", "请输入11位手机号"};
    return mobile;
}

bool BindMobileViewController::isValidAddress(const std::string& address) const {
    return NSStringValid::validateMobile(address);
}

std::shared_ptr<BaseViewController> BindMobileViewController::boundScreen() const {
    auto bound = std::make_shared<BindedMobileViewController>();
    // Two, because the bind screen lies directly below the new one. With home, bind and bound on
    // the stack, going back computes 3 - 2 - 1 = 0 and lands on home.
    bound->setPopCount(2);
    return bound;
}

const BindAccountViewController::Texts& BindEmailViewController::texts() const {
    static const Texts email{"绑定邮箱", "更换邮箱地址后，可以通过该邮箱找回密码", "新邮箱地址",
                             "请输入新邮箱地址", "请输入格式正确的邮箱地址"};
    return email;
}

bool BindEmailViewController::isValidAddress(const std::string& address) const {
    // The same rule guards both the code request and the final binding, since the base class calls
    // it in each.
    return NSStringValid::validateEmail(address);
}

std::shared_ptr<BaseViewController> BindEmailViewController::boundScreen() const {
    auto bound = std::make_shared<BindedEmailViewController>();
    // Same count as for the mobile screen: one step for this screen and one for the bind screen
    // under it.
    bound->setPopCount(2);
    return bound;
}

}  // namespace parlivo
