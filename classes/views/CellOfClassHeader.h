#pragma once

#include <memory>
#include <string>

#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/TableViewCell.h"

namespace parlivo {

// The top of a class's details: a decorative background, the cover centred near the top and
// the class name below it.
class CellOfClassHeader : public ui::TableViewCell {
  public:
    using TableViewCell::TableViewCell;
    std::string kindName() const override { return "CellOfClassHeader"; }

    static std::shared_ptr<CellOfClassHeader> initWithStyle_reuseIdentifier(
        ui::TableViewCellStyle style, const std::string& reuseIdentifier);

    const std::string& className() const { return className_; }
    void setClassName(const std::string& className);
    const std::string& classCover() const { return classCover_; }
    // Loads the cover; the placeholder stays while it loads, and when the address is empty or fails.
    void setClassCover(const std::string& classCover);
    const std::shared_ptr<ui::Label>& lal_className() const { return lal_className_; }
    const std::shared_ptr<ui::ImageView>& imgv_classCover() const { return imgv_classCover_; }

  protected:
    void setUp() override;

  private:
    std::string className_;
    std::string classCover_;
    std::shared_ptr<ui::Label> lal_className_;
    std::shared_ptr<ui::ImageView> imgv_classCover_;
};

}  // namespace parlivo
