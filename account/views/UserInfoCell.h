#pragma once

#include <memory>
#include <string>

#include "platform/ui/Label.h"
#include "platform/ui/TableViewCell.h"

namespace parlivo {

// A profile row: the title on the left, the value right-aligned 10 points inside the screen.
class UserInfoCell : public ui::TableViewCell {
  public:
    using TableViewCell::TableViewCell;
    std::string kindName() const override { return "UserInfoCell"; }

    const std::shared_ptr<ui::Label>& propertyLabel() const { return propertyLabel_; }
    const std::shared_ptr<ui::Label>& infoLabel() const { return infoLabel_; }

  protected:
    void setUp() override;

  private:
    std::shared_ptr<ui::Label> propertyLabel_;
    std::shared_ptr<ui::Label> infoLabel_;
};

}  // namespace parlivo
