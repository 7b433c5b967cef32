/*
 * Shows one-button alerts, the shorter calls filling in an empty message or the localized button
 * title until the three-argument one creates the alert and shows it.
 */
#include "foundation/views/UIHelpers.h"

#include "platform/core/Localization.h"
#include "platform/ui/AlertView.h"

namespace parlivo {

void UIHelpers::showAlertWithTitle_msg_buttonTitle(const std::string& title, const std::string& msg,
                                                   const std::string& buttonTitle) {
    // The empty third argument leaves the closing button as the only one.
    ui::AlertView::create(title, msg, {}, buttonTitle)->show();
}

void UIHelpers::showAlertWithTitle(const std::string& title) {
    showAlertWithTitle_msg(title, {});
}

void UIHelpers::showAlertWithTitle_msg(const std::string& title, const std::string& msg) {
    showAlertWithTitle_msg_buttonTitle(title, msg, localizedString("OK"));
}

}  // namespace parlivo
