#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/ui/AlertBase.h"
#include "platform/ui/TextField.h"

namespace parlivo::ui {

class AlertView;

// Hears what happens to an alert. Held weakly; every method is optional.
class AlertViewDelegate {
  public:
    virtual ~AlertViewDelegate() = default;
    virtual void alertView_clickedButtonAtIndex(AlertView& alertView, int buttonIndex) {
        (void)alertView;
        (void)buttonIndex;
    }
    virtual void alertView_willDismissWithButtonIndex(AlertView& alertView, int buttonIndex) {
        (void)alertView;
        (void)buttonIndex;
    }
    virtual void alertView_didDismissWithButtonIndex(AlertView& alertView, int buttonIndex) {
        (void)alertView;
        (void)buttonIndex;
    }
    // The system takes the alert away (cancelBySystem). This default does what the platform
    // does for a delegate that does not answer: it dismisses with the cancel button's index.
    virtual void alertViewCancel(AlertView& alertView);
};

// A modal alert: title, message, buttons and, by its style, up to two text fields. With a
// cancel button given at creation, that button is index 0 and the other buttons follow.
class AlertView : public AlertBase {
  public:
    enum class Style { Default, SecureTextInput, PlainTextInput, LoginAndPasswordInput };

    AlertView(std::string title, std::string message, std::weak_ptr<AlertViewDelegate> delegate,
              std::optional<std::string> cancelButtonTitle,
              const std::vector<std::string>& otherButtonTitles);
    static std::shared_ptr<AlertView> create(std::string title, std::string message,
                                             std::weak_ptr<AlertViewDelegate> delegate = {},
                                             std::optional<std::string> cancelButtonTitle = std::nullopt,
                                             const std::vector<std::string>& otherButtonTitles = {}) {
        return make<AlertView>(std::move(title), std::move(message), std::move(delegate),
                               std::move(cancelButtonTitle), otherButtonTitles);
    }
    std::string kindName() const override { return "AlertView"; }

    std::string message() const override { return message_; }
    void setMessage(std::string message) { message_ = std::move(message); }
    std::shared_ptr<AlertViewDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(std::weak_ptr<AlertViewDelegate> delegate) { delegate_ = std::move(delegate); }

    // Setting the style replaces the text fields: one for the two single-input styles (secure
    // for SecureTextInput), a login field and a secure password field for the last.
    Style alertViewStyle() const { return style_; }
    void setAlertViewStyle(Style style);
    // Null for an index without a field.
    std::shared_ptr<TextField> textFieldAtIndex(int index) const;
    std::vector<std::shared_ptr<TextField>> textFields() const override { return textFields_; }

    // Shows the alert on top of the screen, the first text field taking the keyboard.
    void show();
    // What the system does when it takes the alert away (not a button): the delegate's
    // alertViewCancel; without a delegate, a dismissal with the cancel button's index.
    void cancelBySystem();

  protected:
    void notifyClicked(int index) override;
    void notifyWillDismiss(int index) override;
    void notifyDidDismiss(int index) override;

  private:
    std::string message_;
    std::weak_ptr<AlertViewDelegate> delegate_;
    Style style_ = Style::Default;
    std::vector<std::shared_ptr<TextField>> textFields_;
};

}  // namespace parlivo::ui
