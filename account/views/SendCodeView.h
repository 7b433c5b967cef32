/*
 * Ties a form view to the delegate interface that takes the entered number through
 * sendCodeWithUser. The view is also its text field's delegate, so edits and the return key come
 * back to it through the overrides below. It holds its own delegate only weakly.
 */
#pragma once

#include <memory>
#include <string>

#include "foundation/BaseView.h"
#include "platform/ui/Button.h"
#include "platform/ui/TextField.h"

namespace parlivo {

class SendCodeViewDelegate {
  public:
    virtual ~SendCodeViewDelegate() = default;
    virtual void sendCodeWithUser(const std::string& user) = 0;
};

// The send-code step's form: a digits-only number field and the send button, which follows the
// field (blue and enabled while it holds a number) from the first edit on.
class SendCodeView : public BaseView, public ui::TextFieldDelegate {
  public:
    explicit SendCodeView(const ui::Rect& frame = {});
    ~SendCodeView() override;
    std::string kindName() const override { return "SendCodeView"; }

    // Locks the weak pointer, so the result is null when no delegate was set or it has been
    // destroyed; check it before each use.
    std::shared_ptr<SendCodeViewDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(std::weak_ptr<SendCodeViewDelegate> delegate) { delegate_ = std::move(delegate); }
    const std::shared_ptr<ui::TextField>& txtUser() const { return txtUser_; }
    const std::shared_ptr<ui::Button>& btnGetCode() const { return btnGetCode_; }

    void drawRect(ui::GraphicsContext& context, const ui::Rect& rect) override;
    void codeGetAction();
    void userInfoChanged();

    bool textField_shouldChangeCharactersInRange_replacementString(ui::TextField& textField, ui::Range range,
                                                                   const std::string& string) override;
    bool textFieldShouldReturn(ui::TextField& textField) override;
    void touchesBegan_withEvent(const ui::Touch& touch) override;

  protected:
    void setUp() override;

  private:
    // Weak, because a delegate that owns this view would otherwise form a cycle and neither would
    // be freed.
    std::weak_ptr<SendCodeViewDelegate> delegate_;
    std::shared_ptr<ui::TextField> txtUser_;
    std::shared_ptr<ui::Button> btnGetCode_;
};

}  // namespace parlivo
