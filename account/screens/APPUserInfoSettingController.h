#pragma once

#include <memory>
#include <vector>

#include "platform/chatkit/ChatKitTable.h"
#include "platform/ui/InterfaceRotation.h"
#include "platform/ui/TableView.h"
#include "platform/ui/ViewController.h"

namespace parlivo {

// "个人信息" inside messaging: the login user's portrait, nickname, sex, phone and e-mail, read
// once when the screen loads (and on `refresh`); nothing reacts to a tap.
class APPUserInfoSettingController : public ui::ViewController, public ui::InterfaceRotationObserver {
  public:
    void viewDidLoad() override;
    void buildData();
    void refresh();
    // The rows are laid out again for the turned screen.
    void didRotateFromInterfaceOrientation(int fromInterfaceOrientation) override;

    const std::shared_ptr<ui::TableView>& table_userInfo() const { return table_userInfo_; }
    const std::vector<ChatKitTableSection>& data() const { return data_; }

  private:
    std::shared_ptr<ChatKitTable> delegator_;
    std::shared_ptr<ui::TableView> table_userInfo_;
    std::vector<ChatKitTableSection> data_;
};

}  // namespace parlivo
