#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "foundation/WithScreenRequests.h"
#include "platform/im/ImError.h"
#include "platform/im/ImMediaService.h"
#include "platform/ui/ViewController.h"

namespace parlivo {

class ImMessage;

namespace ui {
class Button;
class TextView;
class View;
}  // namespace ui

// An overlay that turns one received voice message into text with the messaging client's
// speech-to-text and shows the text, or a tip when the conversion failed. A tap closes it and
// then calls `completeHandler`; the cancel button closes it without. Closing it while the
// conversion runs leaves the conversion to finish unheard.
class KOVAAudio2TextViewController : public WithScreenRequests<ui::ViewController> {
  public:
    // The service's input is the message's audio: its address and its file on the device.
    explicit KOVAAudio2TextViewController(std::shared_ptr<ImMessage> message);
    static std::shared_ptr<KOVAAudio2TextViewController> initWithMessage(std::shared_ptr<ImMessage> message) {
        return std::make_shared<KOVAAudio2TextViewController>(std::move(message));
    }

    const std::shared_ptr<ImMessage>& message() const { return message_; }
    const ImAudioToTextOption& option() const { return option_; }

    // Called once `hide` has dismissed the screen: the chat screen redraws the message's row.
    std::function<void()> completeHandler;

    // Dismisses the HUD, then the screen without animation, then calls `completeHandler`.
    void hide();
    // Dismisses the HUD, then the screen without animation; `completeHandler` is not called.
    void cancelTrans();
    // An error shows the toast "转换失败" for 2 s; a text shows in the text view, which scrolls
    // when it is taller than the room below its top.
    void show_text(const std::optional<ImError>& error, const std::string& text);

    bool shouldAutorotate() const override { return false; }
    void viewDidLoad() override;
    void viewDidLayoutSubviews() override;
    // A touch that no view of the screen takes closes it, as a tap on the text does.
    void touchesBegan_withEvent(const ui::Touch& touch) override;

  private:
    void conversionEnded(const std::optional<ImError>& error, const std::string& text);
    // The played mark, kept on this device.
    void markPlayed();

    std::shared_ptr<ImMessage> message_;
    ImAudioToTextOption option_;
    std::shared_ptr<ui::TextView> textView_;
    std::shared_ptr<ui::Button> cancelBtn_;
    std::shared_ptr<ui::View> errorTipView_;
};

}  // namespace parlivo
