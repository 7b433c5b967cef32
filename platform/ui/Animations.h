#pragma once

namespace parlivo::ui {

// The platform's global switch for view animations, which callers turn off around a table
// update so rows take their new heights without moving. Animations finish at once here either
// way; the switch keeps what was asked so a caller's choice can be read.
void setAnimationsEnabled(bool enabled);
bool areAnimationsEnabled();

}  // namespace parlivo::ui
