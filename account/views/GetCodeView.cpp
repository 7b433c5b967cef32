/*
 * A button that requests a verification code and then counts down the seconds until another can be
 * requested. A tap checks the account, starts the count-down and sends the request; a repeating
 * timer updates the caption each second and finally makes the button tappable again. Caption and
 * counting state are kept in btnStr_ and counting_ apart from the widgets, because the count-down
 * may start before the first draw creates them.
 */
#include "account/views/GetCodeView.h"

#include "api/NetworkServiceUser.h"
#include "foundation/ScreenRequests.h"
#include "foundation/views/HudTessal.h"
#include "foundation/views/UIColorHex.h"
#include "foundation/views/UILabelCreation.h"
#include "platform/core/Clock.h"
#include "platform/core/Localization.h"
#include "platform/core/Text.h"
#include "platform/core/Timer.h"
#include "platform/core/WeakCallback.h"
#include "platform/ui/Image.h"
#include "platform/ui/Screen.h"
#include "platform/ui/ViewController.h"

namespace parlivo {

namespace {

constexpr std::uint32_t kReadyFill = 0x99BFBE;
constexpr std::uint32_t kCountingFill = 0xCCCCCC;
constexpr const char* kReadyCaption = "获取验证码";

ui::Font captionFont() {
    return ui::Font::systemFontOfSize(ui::Screen::mainScreen().profile() == ui::DeviceProfile::Tablet ? 18
                                                                                                      : 15);
}

}  // namespace

GetCodeView::GetCodeView(const ui::Rect& frame) : BaseView(frame) {}

// The timer holds the view weakly; it ends with it.
GetCodeView::~GetCodeView() {
    if (timerMain_) {
        timerMain_->invalidate();
    }
}

void GetCodeView::drawRect(ui::GraphicsContext& context, const ui::Rect& rect) {
    BaseView::drawRect(context, rect);
    // The widgets are created once; later draws leave them alone.
    if (codeBtn_) {
        return;
    }
    const ui::Rect area{0, 0, bounds().size.width, bounds().size.height};
    auto container = ui::View::create(area);
    container->setBackgroundColor(ui::Color::clearColor());
    addSubview(container);

    stateImgV_ = ui::ImageView::create(area);
    stateImgV_->layer().setCornerRadius(2.5);
    stateImgV_->layer().setBorderWidth(1);
    stateImgV_->layer().setBorderColor(UIColorHex::colorWithHex_alpha(kReadyFill, 1));
    container->addSubview(stateImgV_);

    labelCode_ = UILabelCreation::createLabelWithFrame_backgroundColor_textColor_font_textalignment_text(
        area, ui::Color::clearColor(), ui::Color::whiteColor(), captionFont(), ui::TextAlignment::Center,
        btnStr_);
    container->addSubview(labelCode_);

    // The button is transparent and has no title: it only takes the taps, while the image view and
    // label under it show the state.
    codeBtn_ = ui::Button::create(area);
    codeBtn_->setBackgroundColor(ui::Color::clearColor());
    codeBtn_->setTitleColor_forState(ui::Color::clearColor(), ui::ControlStateNormal);
    codeBtn_->setTitle_forState("", ui::ControlStateNormal);
    codeBtn_->titleLabel()->setFont(captionFont());
    codeBtn_->addTarget(weak_from_this(), ui::TouchUpInside, [this](ui::Control&) { sendCodeAction(); });
    container->addSubview(codeBtn_);
    // Applies a count-down that was started before the widgets existed.
    showCounting(counting_);
}

// Each widget is tested for null because openTimer may call this before the first draw.
void GetCodeView::showCounting(bool counting) {
    counting_ = counting;
    if (labelCode_) {
        labelCode_->setText(btnStr_);
    }
    if (stateImgV_) {
        stateImgV_->setBackgroundColor(
            UIColorHex::colorWithHex_alpha(counting ? kCountingFill : kReadyFill, 1));
    }
    if (codeBtn_) {
        // Taps are blocked through user interaction and not through the enabled state, which stays
        // on, so the button never takes on its disabled look.
        codeBtn_->setUserInteractionEnabled(!counting);
        codeBtn_->setEnabled(true);
    }
}

void GetCodeView::openTimer() {
    // A duration of 0 stands for the default of 60 seconds.
    timerTotal_ = timeDown_ == 0 ? 60 : timeDown_;
    showCounting(true);
    // A restart drops the old timer first; two running timers would count down at double speed.
    if (timerMain_) {
        timerMain_->invalidate();
    }
    // The repeating timer must not keep the view alive, so the callback holds it weakly and does
    // nothing once it is gone.
    std::weak_ptr<GetCodeView> weakSelf = sharedAs<GetCodeView>();
    timerMain_ = Timer::scheduled(1.0, true, [weakSelf](Timer&) {
        if (const auto self = weakSelf.lock()) {
            self->changeTextCodeBtn();
        }
    });
    // Due now: the first tick comes at once, and the next ones a whole second apart from it.
    timerMain_->setFireDate(Clock::currentTime());
}

// With a start of 60, the immediate first tick shows "59秒", and the tick 59 seconds later shows
// "0秒". The one after that finds 0 and restores the button, a full 60 seconds after the start.
void GetCodeView::changeTextCodeBtn() {
    if (timerTotal_ >= 1) {
        --timerTotal_;
        btnStr_ = text::format("%d秒", timerTotal_);
        if (labelCode_) {
            labelCode_->setText(btnStr_);
        }
    } else if (timerTotal_ == 0) {
        changeStateCode();
    }
}

void GetCodeView::changeStateCode() {
    btnStr_ = kReadyCaption;
    showCounting(false);
    if (timerMain_) {
        // The timer is parked at a distant date rather than invalidated. The next openTimer
        // invalidates it and schedules a new one.
        timerMain_->setFireDate(kDistantFuture);
    }
}

bool GetCodeView::hasAccount() const {
    return !text::isBlank(telePhone_);
}

// A tap without an account is ignored silently; the error message in startSendCode appears only
// when that method is called directly.
void GetCodeView::sendCodeAction() {
    if (hasAccount()) {
        startSendCode();
    }
}

// The count-down starts before the request leaves, so a second tap cannot send a second one;
// neither outcome touches it.
void GetCodeView::startSendCode() {
    if (!hasAccount()) {
        HudTessal::showErrorHUDAddedToWindowWithErrorStr_animated_showTime("未获取到邮箱/手机", true, 2);
        return;
    }
    openTimer();
    // The request goes through the sender of the form screen the view sits on (there always is
    // one when the view can be tapped).
    const auto screen = ui::owningViewController(*this);
    if (!screen) {
        return;
    }
    // Kept: a refusal shows on the window, also when the user has left the form meanwhile.
    ScreenRequests(*screen).keepingScreen().send(
        NetworkServiceUser::requestUserCodeWithUser_withCodeType_success_failure, telePhone_, typeOfSender_,
        whenAnswered([](const PlainReply& message) {
            // This callback captures nothing from the view, so it can run after the view is gone.
            // An accepted request shows no message.
            if (isRefusalMessage(message)) {
                HudTessal::showErrorHUDAddedToWindowWithErrorStr_animated_showTime(*message, true, 2);
            }
        }).onNoAnswer(weakCallback(weak_from_this(), [this] {
            showFailedTips(localizedString("服务器未知错误，获取验证码失败"));
        })));
}

// Has an effect only after the first draw, since codeBtn_ is null until then.
void GetCodeView::drawView() {
    if (codeBtn_) {
        codeBtn_->setBackgroundImage_forState(ui::Image::imageNamed("sendCode"), ui::ControlStateNormal);
        codeBtn_->setBackgroundImage_forState(ui::Image::imageNamed("sendCode_press"),
                                              ui::ControlStateHighlighted);
    }
}

}  // namespace parlivo
