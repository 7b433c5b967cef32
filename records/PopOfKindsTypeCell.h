#pragma once

#include <memory>
#include <string>

#include "platform/ui/Label.h"
#include "platform/ui/TableViewCell.h"

namespace parlivo {

// A row of the kinds filter: the kind's icon and title, with a check mark and the accent
// colour exactly while the row is selected.
class PopOfKindsTypeCell : public ui::TableViewCell {
  public:
    using TableViewCell::TableViewCell;
    std::string kindName() const override { return "PopOfKindsTypeCell"; }

    static std::shared_ptr<PopOfKindsTypeCell> initWithStyle_reuseIdentifier_title_image_checked(
        ui::TableViewCellStyle style, const std::string& reuseIdentifier, const std::string& title,
        const std::string& image, bool checked);

    void setSelected_animated(bool selected, bool animated) override;

    const std::shared_ptr<ui::Label>& titleLal() const { return titleLal_; }
    void setTitleLal(std::shared_ptr<ui::Label> label) { titleLal_ = std::move(label); }

  private:
    std::shared_ptr<ui::Label> titleLal_;
};

}  // namespace parlivo
