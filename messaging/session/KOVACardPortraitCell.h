#pragma once

#include <memory>
#include <string>

#include "messaging/views/settingcells/SettingPortraitCell.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"

namespace parlivo {

// The portrait row at the top of a user's card: the settings' portrait row (avatar, name,
// account) with the profile nickname under an alias and the gender icon after the name.
class KOVACardPortraitCell : public SettingPortraitCell {
  public:
    using SettingPortraitCell::SettingPortraitCell;
    std::string kindName() const override { return "KOVACardPortraitCell"; }

    const std::shared_ptr<ui::Label>& nickNameLabel() const { return nickNameLabel_; }
    const std::shared_ptr<ui::ImageView>& genderIcon() const { return genderIcon_; }

    // The standard labels show "title" and "detailTitle"; a user id in "extraInfo" fills the
    // rest from the kit and the client's record of the user, anything else leaves it.
    void refreshData_tableView(const Value& row, ui::TableView& tableView) override;
    void layoutSubviews() override;

  protected:
    void setUp() override;

  private:
    std::shared_ptr<ui::Label> nickNameLabel_;
    std::shared_ptr<ui::ImageView> genderIcon_;
};

}  // namespace parlivo
