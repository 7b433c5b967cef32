#pragma once

#include <memory>

#include "platform/ui/Label.h"
#include "platform/ui/ShapeLayer.h"
#include "platform/ui/TableViewCell.h"

namespace parlivo {

// A book row of the narrow left column of the book and unit pickers: white name text on light
// grey, cyan with a white notch pointing into the right column while selected.
class SelectBookCell : public ui::TableViewCell {
  public:
    using TableViewCell::TableViewCell;
    std::string kindName() const override { return "SelectBookCell"; }

    const std::shared_ptr<ui::Label>& nameLabel() const { return nameLabel_; }
    // Made on first use.
    const std::shared_ptr<ui::ShapeLayer>& triangleLayer();

    void setSelected_animated(bool selected, bool animated) override;

  protected:
    void setUp() override;

  private:
    std::shared_ptr<ui::Label> nameLabel_;
    std::shared_ptr<ui::ShapeLayer> triangleLayer_;
};

}  // namespace parlivo
