#pragma once

#include <memory>
#include <string>

#include "api/ModelSchool.h"
#include "platform/ui/Label.h"
#include "platform/ui/TableViewCell.h"

namespace parlivo {

// A school of the selection list: its name on the left, "province > city > county" on the right,
// growing to the left with its text; 15-point text on screens at least 1024 high, else 12.
class SchoolCell : public ui::TableViewCell {
  public:
    using TableViewCell::TableViewCell;
    std::string kindName() const override { return "SchoolCell"; }

    const std::shared_ptr<ui::Label>& schoolLabel() const { return schoolLabel_; }
    const std::shared_ptr<ui::Label>& locationLabel() const { return locationLabel_; }

    void configWithModel(const ModelSchool& school);
    // The width of the text on one line in the row font.
    static double widthForString(const std::string& text);

  protected:
    void setUp() override;

  private:
    std::shared_ptr<ui::Label> schoolLabel_;
    std::shared_ptr<ui::Label> locationLabel_;
};

}  // namespace parlivo
