#pragma once

#include <memory>
#include <string>

#include "platform/chatkit/ChatKitTable.h"
#include "platform/ui/TextField.h"

namespace parlivo {

// A row to type a setting into: a field across the cell holding the row's text, its title as
// placeholder, with the screen that owns the table as the field's delegate. Selecting the row
// opens the keyboard on the field; the row never shows a selection of its own.
class KOVATextSettingCell : public ui::TableViewCell, public ChatKitTableCell {
  public:
    using TableViewCell::TableViewCell;
    std::string kindName() const override { return "KOVATextSettingCell"; }

    const std::shared_ptr<ui::TextField>& textField() const { return textField_; }

    // The field shows "extraInfo" with "title" as placeholder.
    void refreshData_tableView(const Value& row, ui::TableView& tableView) override;
    void setSelected_animated(bool selected, bool animated) override;
    void setHighlighted_animated(bool highlighted, bool animated) override;
    void layoutSubviews() override;

  protected:
    void setUp() override;

  private:
    std::shared_ptr<ui::TextField> textField_;
};

}  // namespace parlivo
