#pragma once

#include <memory>
#include <string>

#include "platform/ui/TableViewCell.h"

namespace parlivo {

// A row of a single-choice record filter: its title, with a check mark and the accent colour
// exactly while the row is selected.
class PopOfNormalCell : public ui::TableViewCell {
  public:
    using TableViewCell::TableViewCell;
    std::string kindName() const override { return "PopOfNormalCell"; }

    static std::shared_ptr<PopOfNormalCell> initWithStyle_reuseIdentifier_title_checked(
        ui::TableViewCellStyle style, const std::string& reuseIdentifier, const std::string& title,
        bool checked);

    void setSelected_animated(bool selected, bool animated) override;
};

// The check mark and the title colour of a filter row in the selected state or not.
void popRowShowSelected(ui::TableViewCell& cell, ui::Label& title, bool selected);

}  // namespace parlivo
