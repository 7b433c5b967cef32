/*
 * Answers questions about alerts by asking the UI layer afresh on every call, so nothing here goes
 * stale when an alert comes or goes. The title, message and button readers share one lookup of the
 * top alert.
 */
#include "tests/support/screens/Alerts.h"

#include <memory>

#include "platform/ui/AlertPresentation.h"
#include "platform/ui/Driver.h"

namespace parlivo::testing {

namespace {

// The last visible alert counts as the top one: with two up, the second is read. Null means none
// is up, and each reader turns that into an empty value.
std::shared_ptr<ui::PresentedAlert> topAlert() {
    const auto alerts = ui::visibleAlerts();
    return alerts.empty() ? nullptr : alerts.back();
}

}  // namespace

std::string alertTitle() {
    const auto alert = topAlert();
    return alert ? alert->title() : "";
}

std::string alertMessage() {
    const auto alert = topAlert();
    return alert ? alert->message() : "";
}

std::vector<std::string> alertButtons() {
    const auto alert = topAlert();
    return alert ? alert->buttonTitles() : std::vector<std::string>{};
}

std::size_t alertsShown() {
    return ui::visibleAlerts().size();
}

std::size_t alertsEverShown() {
    return ui::alertsEverShown();
}

void pressAlertButton(const std::string& title) {
    ui::Driver().pressAlertButton(title);
}

}  // namespace parlivo::testing
