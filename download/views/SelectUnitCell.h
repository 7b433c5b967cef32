/*
 * Declares a table row whose check mark is derived from the table's own selection, so there is no
 * separate checked flag to keep in step.
 */
#pragma once

#include <memory>

#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/TableViewCell.h"

namespace parlivo {

// A unit row with a check box that follows the row's selection.
class SelectUnitCell : public ui::TableViewCell {
  public:
    using TableViewCell::TableViewCell;
    std::string kindName() const override { return "SelectUnitCell"; }

    const std::shared_ptr<ui::Label>& nameLabel() const { return nameLabel_; }
    const std::shared_ptr<ui::ImageView>& checkIcon() const { return checkIcon_; }

    void setSelected_animated(bool selected, bool animated) override;

  protected:
    // Creates both parts; until it has run, nameLabel() and checkIcon() return null pointers.
    void setUp() override;

  private:
    std::shared_ptr<ui::Label> nameLabel_;
    std::shared_ptr<ui::ImageView> checkIcon_;
};

}  // namespace parlivo
