#pragma once

#include <string>

#include "platform/chatkit/ChatKitTable.h"
#include "platform/core/Value.h"

namespace parlivo {

// A time of the no-disturb period: its title on the left, the time in the middle of the row.
class KOVANoDisturbTimeCell : public ui::TableViewCell, public ChatKitTableCell {
  public:
    using TableViewCell::TableViewCell;
    std::string kindName() const override { return "KOVANoDisturbTimeCell"; }

    void refreshData_tableView(const Value& row, ui::TableView& tableView) override;
    void layoutSubviews() override;

    const Value& data() const { return data_; }

  private:
    Value data_;
};

}  // namespace parlivo
