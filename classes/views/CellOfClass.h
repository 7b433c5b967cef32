#pragma once

#include <memory>
#include <string>

#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/TableViewCell.h"
#include "records/ModelClass.h"

namespace parlivo {

// One class of the class list: a framed card with the cover on the left, the name, teacher and
// school beside it and the class number at the top right. Drawn once, from the class it was
// made with; it is never bound to another.
class CellOfClass : public ui::TableViewCell {
  public:
    using TableViewCell::TableViewCell;
    std::string kindName() const override { return "CellOfClass"; }

    static std::shared_ptr<CellOfClass> initWithStyle_reuseIdentifier_class(
        ui::TableViewCellStyle style, const std::string& reuseIdentifier,
        std::shared_ptr<ModelClass> modelClass);

    const std::shared_ptr<ModelClass>& modelClass() const { return class_; }
    const std::shared_ptr<ui::Label>& lal_className() const { return lal_className_; }
    const std::shared_ptr<ui::Label>& lal_teacherName() const { return lal_teacherName_; }
    const std::shared_ptr<ui::Label>& lal_school() const { return lal_school_; }
    const std::shared_ptr<ui::Label>& lal_classCode() const { return lal_classCode_; }
    const std::shared_ptr<ui::ImageView>& imgV_class() const { return imgV_class_; }

    void drawCellView();

  private:
    std::shared_ptr<ModelClass> class_;
    std::shared_ptr<ui::Label> lal_className_;
    std::shared_ptr<ui::Label> lal_teacherName_;
    std::shared_ptr<ui::Label> lal_school_;
    std::shared_ptr<ui::Label> lal_classCode_;
    std::shared_ptr<ui::ImageView> imgV_class_;
};

}  // namespace parlivo
