#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "foundation/BaseView.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"

namespace parlivo {

class Timer;

// The code button beside a code field: "获取验证码" while a code may be asked for; a tap sends
// the request and counts the seconds down ("59秒" … "0秒") before it may be used again. It shows
// the outcome of its request itself. The owner sets the account, the code type and the length
// and starts the first count-down, usually before the view is first drawn.
class GetCodeView : public BaseView {
  public:
    explicit GetCodeView(const ui::Rect& frame = {});
    ~GetCodeView() override;
    std::string kindName() const override { return "GetCodeView"; }

    const std::string& telePhone() const { return telePhone_; }
    void setTelePhone(std::string telePhone) { telePhone_ = std::move(telePhone); }
    std::int32_t timeDown() const { return timeDown_; }
    void setTimeDown(std::int32_t seconds) { timeDown_ = seconds; }  // 0 means 60
    std::int32_t typeOfSender() const { return typeOfSender_; }
    void setTypeOfSender(std::int32_t type) { typeOfSender_ = type; }

    void drawRect(ui::GraphicsContext& context, const ui::Rect& rect) override;
    void openTimer();
    void changeTextCodeBtn();
    void changeStateCode();
    void sendCodeAction();
    void startSendCode();
    // Background images for the touch target; nothing calls it.
    void drawView();

  private:
    bool hasAccount() const;
    void showCounting(bool counting);

    std::string telePhone_;
    std::int32_t timeDown_ = 0;
    std::int32_t typeOfSender_ = 0;
    std::int32_t timerTotal_ = 0;
    bool counting_ = false;
    std::string btnStr_ = "获取验证码";
    std::shared_ptr<ui::ImageView> stateImgV_;
    std::shared_ptr<ui::Label> labelCode_;
    std::shared_ptr<ui::Button> codeBtn_;
    std::shared_ptr<Timer> timerMain_;
};

}  // namespace parlivo
