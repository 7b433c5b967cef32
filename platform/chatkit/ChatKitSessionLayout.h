#pragma once

#include <memory>

namespace parlivo {

// Told when a chat screen's input area (keyboard or a panel) comes up and goes down.
class ChatKitInputDelegate {
  public:
    virtual ~ChatKitInputDelegate() = default;
    virtual void showInputView() {}
    virtual void hideInputView() {}
};

// The chat screen's layout of its input area: it tells the input delegate, once per change,
// whether the area is up.
class ChatKitSessionLayout {
  public:
    std::shared_ptr<ChatKitInputDelegate> inputDelegate() const { return inputDelegate_.lock(); }
    void setInputDelegate(std::weak_ptr<ChatKitInputDelegate> delegate) {
        inputDelegate_ = std::move(delegate);
    }
    bool isInputViewShown() const { return shown_; }
    void setInputViewShown(bool shown) {
        if (shown == shown_) {
            return;
        }
        shown_ = shown;
        if (const auto delegate = inputDelegate()) {
            shown ? delegate->showInputView() : delegate->hideInputView();
        }
    }

  private:
    std::weak_ptr<ChatKitInputDelegate> inputDelegate_;
    bool shown_ = false;
};

}  // namespace parlivo
