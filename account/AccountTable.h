#pragma once

#include <memory>
#include <string>

#include "platform/ui/TableView.h"
#include "platform/ui/TableViewCell.h"
#include "platform/ui/TextField.h"

namespace parlivo::AccountTable {

// The rows of the account security, binding and password screens.
inline constexpr double kRowHeight = 44;

// The grouped table filling `frame`: no bounce, the grouped top gap hidden, zero separator
// inset in "e6e6e6", no layout margins, background 0xF9F9F9.
std::shared_ptr<ui::TableView> create(const ui::Rect& frame, std::weak_ptr<ui::TableViewDelegate> delegate,
                                      std::weak_ptr<ui::TableViewDataSource> dataSource);

// The delegate of such a table: each row, as it is displayed, runs from edge to edge (no
// layout margins of its own or of the table, no separator inset).
class Delegate : public ui::TableViewDelegate {
  public:
    void tableView_willDisplayCell_forRowAtIndexPath(ui::TableView& tableView, ui::TableViewCell& cell,
                                                     const ui::IndexPath& indexPath) override;
};
// A cell without selection highlight.
std::shared_ptr<ui::TableViewCell> plainCell();
// Adds the name at x 15 and a field right of it (`narrower` points narrower than the row
// allows); answers the field.
std::shared_ptr<ui::TextField> addFieldRow(ui::TableViewCell& cell, const std::string& name,
                                           const std::string& placeholder, double narrower,
                                           std::weak_ptr<ui::TextFieldDelegate> delegate);

}  // namespace parlivo::AccountTable
