#pragma once

#include <memory>
#include <vector>

#include "foundation/WithScreenRequests.h"
#include "messaging/views/settingcells/EditorTable.h"
#include "platform/ui/InterfaceRotation.h"
#include "platform/ui/ViewController.h"

namespace parlivo {

// The own gender: three ticked rows ("男", "女", "其他"); a tick sends at once, a failure
// ticks the stored gender again.
class KOVAGenderSettingViewController : public WithScreenRequests<ui::ViewController>,
                                        public ui::InterfaceRotationObserver {
  public:
    void viewDidLoad() override;

    int selectedGender() const { return selectedGender_; }
    const std::shared_ptr<ui::TableView>& tableView() const { return table_.tableView; }

    void onTouchMaleCell();
    void onTouchFemaleCell();
    void onTouchUnkownGenderCell();
    void refresh();
    // The rows are laid out again for the turned screen.
    void didRotateFromInterfaceOrientation(int fromInterfaceOrientation) override;

  private:
    void buildData();
    void select(int gender);
    void remoteUpdateGender();

    int selectedGender_ = 0;
    std::vector<ChatKitTableSection> data_;
    EditorTable table_;
};

}  // namespace parlivo
