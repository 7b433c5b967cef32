#pragma once

#include <memory>
#include <string>

#include "platform/ui/Image.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/TableViewCell.h"
#include "records/ModelClassMember.h"

namespace parlivo {

// A member row of a list where several are picked at once: a check box that follows the row's
// selection, the round avatar, the name and the student number.
class CellEditOfClassMember : public ui::TableViewCell {
  public:
    using TableViewCell::TableViewCell;
    std::string kindName() const override { return "CellEditOfClassMember"; }

    static std::shared_ptr<CellEditOfClassMember> initWithStyle_reuseIdentifier_classMember(
        ui::TableViewCellStyle style, const std::string& reuseIdentifier,
        std::shared_ptr<ModelClassMember> member);

    void setSelected_animated(bool selected, bool animated) override;
    // Shows the check box ticked or not, leaving the row's selection alone.
    void resetSelectState(bool selected);

    const std::shared_ptr<ModelClassMember>& classMember() const { return classMember_; }
    const std::shared_ptr<ui::ImageView>& imgSelectState() const { return imgSelectState_; }
    const std::shared_ptr<ui::Label>& lal_name() const { return lal_name_; }
    const std::shared_ptr<ui::Label>& lal_studentNo() const { return lal_studentNo_; }
    const std::shared_ptr<ui::ImageView>& imgV_header() const { return imgV_header_; }

    void drawClassMemberCell();

  private:
    ui::ImagePtr selectImg_;
    ui::ImagePtr unSelectImg_;
    std::shared_ptr<ModelClassMember> classMember_;
    std::shared_ptr<ui::ImageView> imgSelectState_;
    std::shared_ptr<ui::Label> lal_name_;
    std::shared_ptr<ui::Label> lal_studentNo_;
    std::shared_ptr<ui::ImageView> imgV_header_;
};

}  // namespace parlivo
