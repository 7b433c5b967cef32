#pragma once

#include <memory>
#include <string>

#include "platform/chatkit/ChatKitTable.h"
#include "platform/ui/Button.h"

namespace parlivo {

// A choice among several rows: the standard title with a check box at the right whose taps
// send the row's "action" through the kit table. The row shows no selection of its own; the
// box alone shows the state.
class KOVASettingCheckCell : public ui::TableViewCell, public ChatKitTableCell {
  public:
    using TableViewCell::TableViewCell;
    std::string kindName() const override { return "KOVASettingCheckCell"; }

    const std::shared_ptr<ui::Button>& checkBox() const { return checkBox_; }

    // The title shows "title", the box is selected by "extraInfo".
    void refreshData_tableView(const Value& row, ui::TableView& tableView) override;
    void layoutSubviews() override;

  protected:
    void setUp() override;

  private:
    std::shared_ptr<ui::Button> checkBox_;
};

}  // namespace parlivo
