#pragma once

#include <memory>

#include "platform/ui/Label.h"
#include "platform/ui/View.h"

namespace parlivo::ui {

// The view a table shows for a section title of its header or footer: the title in a label
// that runs 15 points in from either side over the full height.
class TableViewHeaderFooterView : public View {
  public:
    using View::View;
    static std::shared_ptr<TableViewHeaderFooterView> create(const Rect& frame = {}) {
        return make<TableViewHeaderFooterView>(frame);
    }
    std::string kindName() const override { return "TableViewHeaderFooterView"; }

    const std::shared_ptr<Label>& textLabel() const { return textLabel_; }

    void layoutSubviews() override;

  protected:
    void setUp() override;

  private:
    std::shared_ptr<Label> textLabel_;
};

}  // namespace parlivo::ui
