#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "account/views/GetCodeView.h"
#include "foundation/BaseView.h"
#include "foundation/views/FormMetrics.h"
#include "platform/ui/Label.h"
#include "platform/ui/TextField.h"

namespace parlivo {

// What the registration and recovery forms share: their top (the heading naming the account,
// the code field with its counting code button, and the password field under its caption), the
// reading of those fields, and a tap outside the fields ending editing. The form is the
// delegate of its fields. Its controller checks what it read with CodeFormCheck.
class CodeFormView : public BaseView, public ui::TextFieldDelegate {
  public:
    void touchesBegan_withEvent(const ui::Touch& touch) override;

    // The code and the password as typed, normalised (NormalisedText); empty before the form is
    // built.
    std::string typedCode() const;
    std::string typedPassword() const;

  protected:
    using BaseView::BaseView;

    struct Top {
        std::string account;
        std::int32_t codeType = 0;
        double headingY = 0;
        double codeCornerRadius = 0;
        std::string passwordCaption;
        std::string passwordPlaceholder;
    };
    // Adds the top, `margin` in from both sides of the screen.
    void addTop(const FormMetrics& metrics, double margin, const Top& top);
    // A field's text normalised; empty for a field not built yet.
    static std::string typedText(const std::shared_ptr<ui::TextField>& field);

    std::shared_ptr<ui::Label> lal_user_;
    std::shared_ptr<GetCodeView> getCodeView_;
    std::shared_ptr<ui::TextField> txt_Code_;
    std::shared_ptr<ui::TextField> txt_loginPwd_;
};

}  // namespace parlivo
