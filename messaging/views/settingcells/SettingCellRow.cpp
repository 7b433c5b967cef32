/*
 * Reads values out of a settings row, and connects and places a cell's control. wireAction takes
 * the row's action through textOf, which rests on valueOf, so a row that is not an object, a
 * missing key and a value of another type all end as no action.
 */
#include "messaging/views/settingcells/SettingCellRow.h"

#include <memory>

#include "messaging/views/UIViewKOVA.h"
#include "platform/chatkit/ChatKitTable.h"
#include "platform/core/Value.h"
#include "platform/ui/Control.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TableViewCell.h"

namespace parlivo::SettingCellRow {

Value valueOf(const Value& row, const char* key) {
    return row.is_object() && row.contains(key) ? row[key] : Value();
}

std::string textOf(const Value& row, const char* key) {
    const Value value = valueOf(row, key);
    return value.is_string() ? value.get<std::string>() : std::string();
}

void wireAction(ui::Control& control, unsigned events, const Value& row, ui::TableView& tableView,
                ui::TableViewCell& cell) {
    const auto cellScreen = UIViewKOVA::viewController(cell);
    control.removeTarget(cellScreen.get(), events);
    const std::string action = textOf(row, "action");
    const auto tableScreen = UIViewKOVA::viewController(tableView);
    const auto kitTable = std::dynamic_pointer_cast<ChatKitTable>(tableView.delegate());
    if (action.empty() || !tableScreen || !kitTable) {
        return;
    }
    // The handler is stored with the control, so it holds table and cell weakly: a strong cell
    // would form a cycle with a control the cell owns. An event that comes after either is gone
    // sends nothing.
    control.addTarget(tableScreen, events,
                      [table = std::weak_ptr(kitTable), action,
                       weakCell = std::weak_ptr(cell.sharedAs<ui::TableViewCell>())](ui::Control&) {
                          const auto liveTable = table.lock();
                          const auto liveCell = weakCell.lock();
                          if (liveTable && liveCell) {
                              liveTable->sendAction_fromCell(action, *liveCell);
                          }
                      });
}

void placeControl(ui::View& control, const ui::TableViewCell& cell) {
    const ui::Rect bounds = cell.bounds();
    const ui::Size size = control.frame().size;
    // The control keeps its size: one of 51 by 31 in a cell 320 by 50 lands at x 254, y 9.5.
    control.setFrame(
        {bounds.width() - 15 - size.width, (bounds.height() - size.height) / 2, size.width, size.height});
}

}  // namespace parlivo::SettingCellRow
