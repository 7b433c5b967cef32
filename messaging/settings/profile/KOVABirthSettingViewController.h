#pragma once

#include <memory>
#include <string>
#include <vector>

#include "foundation/WithScreenRequests.h"
#include "messaging/views/settingcells/EditorTable.h"
#include "platform/ui/InterfaceRotation.h"
#include "platform/ui/ViewController.h"

namespace parlivo {

// The own birthday: one row with the stored date, opening the date picker whose date is sent.
class KOVABirthSettingViewController : public WithScreenRequests<ui::ViewController>,
                                       public ui::InterfaceRotationObserver {
  public:
    void viewDidLoad() override;

    const std::string& birth() const { return birth_; }
    const std::shared_ptr<ui::TableView>& tableView() const { return table_.tableView; }

    void onTouchBirthSetting();
    void remoteUpdateBirth(const std::string& birth);
    void refresh();
    // The rows are laid out again for the turned screen.
    void didRotateFromInterfaceOrientation(int fromInterfaceOrientation) override;

  private:
    void buildData();

    std::string birth_;
    std::vector<ChatKitTableSection> data_;
    EditorTable table_;
};

}  // namespace parlivo
