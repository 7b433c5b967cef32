#pragma once

#include <memory>
#include <string>

#include "messaging/contacts/card/KOVAColorButton.h"
#include "platform/chatkit/ChatKitTable.h"
#include "platform/core/Value.h"

namespace parlivo {

// A row that is one coloured button across the cell: the row's title on it, its "extraInfo"
// as the button's style, its "action" sent when the button is pressed. A row without an action
// takes every touch itself, so its button is never pressed.
class KOVAColorButtonCell : public ui::TableViewCell, public ChatKitTableCell {
  public:
    using TableViewCell::TableViewCell;
    std::string kindName() const override { return "KOVAColorButtonCell"; }

    const std::shared_ptr<KOVAColorButton>& button() const { return button_; }
    const Value& rowData() const { return rowData_; }

    void refreshData_tableView(const Value& row, ui::TableView& tableView) override;
    void layoutSubviews() override;
    std::shared_ptr<ui::View> hitTest(ui::Point point) override;
    // The cell shows no selection of its own: the button shows it.
    void setSelected_animated(bool selected, bool animated) override;
    void setHighlighted_animated(bool highlighted, bool animated) override;

  protected:
    void setUp() override;

  private:
    std::shared_ptr<KOVAColorButton> button_;
    Value rowData_;
};

}  // namespace parlivo
