#pragma once

#include <string>

#include "platform/core/ValueFwd.h"

namespace parlivo::ui {
class Control;
class TableView;
class TableViewCell;
class View;
}  // namespace parlivo::ui

namespace parlivo::SettingCellRow {

// The row's value for the key; null when the row has none.
Value valueOf(const Value& row, const char* key);
// The row's text for the key; empty for a missing value or one that is not a text.
std::string textOf(const Value& row, const char* key);

// Wires the control's events to the row's "action": the screen that owns the table becomes
// the target, and the action reaches the kit table's action handler with the cell (whose
// control the screen reads). What the cell's own screen had wired to those events is removed
// first (everything while the cell is in no screen), so a reused cell only ever sends the
// action of the row it shows now. A row without an action wires nothing.
void wireAction(ui::Control& control, unsigned events, const Value& row, ui::TableView& tableView,
                ui::TableViewCell& cell);

// The control cells' layout: the control's right edge 15 points inside the cell's, centred
// vertically.
void placeControl(ui::View& control, const ui::TableViewCell& cell);

}  // namespace parlivo::SettingCellRow
