#pragma once

#include <memory>
#include <string>

#include "account/views/GetCodeView.h"
#include "foundation/views/FormMetrics.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/TextField.h"

namespace parlivo::CodeFormParts {

// The parts that the registration and recovery forms share, in their look.

// "验证码已发送至手机\n<account>", centred over two lines.
std::shared_ptr<ui::Label> heading(const ui::Rect& frame, const FormMetrics& metrics,
                                   const std::string& account);
// A white rounded field with a light grey border.
std::shared_ptr<ui::TextField> field(const ui::Rect& frame, const FormMetrics& metrics,
                                     const std::string& placeholder, double cornerRadius);
// A caption over a field.
std::shared_ptr<ui::Label> caption(const ui::Rect& frame, const FormMetrics& metrics,
                                   const std::string& text);
// The blue confirm button.
std::shared_ptr<ui::Button> confirmButton(const ui::Rect& frame, const FormMetrics& metrics,
                                          const std::string& title);
// The code button right of the code field, its count-down started at once: the code was
// sent by the step before.
std::shared_ptr<GetCodeView> countingCodeButton(const ui::Rect& codeField, const FormMetrics& metrics,
                                                const std::string& account, std::int32_t codeType);

}  // namespace parlivo::CodeFormParts
