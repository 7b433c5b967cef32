#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace parlivo::testing {

// The alerts on screen, for any test: a screen's, or an engine's that asks the user. They read
// the top alert: its title, message and buttons ("" and none while no alert is up).
std::string alertTitle();
std::string alertMessage();
std::vector<std::string> alertButtons();
// How many alerts are up now, one over the other.
std::size_t alertsShown();
// How many times an alert has been shown in this test, those that have gone included
// (ui::alertsEverShown).
std::size_t alertsEverShown();
// Presses the button with this title on the top alert as a finger would, then settles.
// ui::DriverError naming the alert's buttons when it has none of that title, or none is up.
void pressAlertButton(const std::string& title);

}  // namespace parlivo::testing
