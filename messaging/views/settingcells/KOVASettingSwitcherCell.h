#pragma once

#include <memory>
#include <string>

#include "platform/chatkit/ChatKitTable.h"
#include "platform/ui/Switch.h"

namespace parlivo {

// A setting turned on and off: the standard title and detail with a switch at the right
// whose changes send the row's "action" through the kit table.
class KOVASettingSwitcherCell : public ui::TableViewCell, public ChatKitTableCell {
  public:
    using TableViewCell::TableViewCell;
    std::string kindName() const override { return "KOVASettingSwitcherCell"; }

    const std::shared_ptr<ui::Switch>& switcher() const { return switcher_; }

    // The labels show "title" and "detailTitle", the switch "extraInfo" (not animated).
    void refreshData_tableView(const Value& row, ui::TableView& tableView) override;
    void layoutSubviews() override;

  protected:
    void setUp() override;

  private:
    std::shared_ptr<ui::Switch> switcher_;
};

}  // namespace parlivo
