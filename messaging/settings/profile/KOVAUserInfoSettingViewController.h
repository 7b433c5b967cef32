#pragma once

#include <memory>
#include <string>
#include <vector>

#include "foundation/WithScreenRequests.h"
#include "platform/chatkit/ChatKitTable.h"
#include "platform/im/ImUserObserver.h"
#include "platform/ui/ImagePickerController.h"
#include "platform/ui/InterfaceRotation.h"
#include "platform/ui/TableView.h"
#include "platform/ui/ViewController.h"

namespace parlivo {

// "个人信息": the own profile as the messaging client holds it, one row per field leading to
// its editor; the portrait row changes the avatar here (a photo taken or picked, uploaded, its
// address written). Rows change only when the client reports a change of the own profile.
class KOVAUserInfoSettingViewController : public WithScreenRequests<ui::ViewController>,
                                          public ui::ImagePickerControllerDelegate,
                                          public ImUserObserver,
                                          public ui::InterfaceRotationObserver {
  public:
    ~KOVAUserInfoSettingViewController() override;

    void viewDidLoad() override;

    const std::shared_ptr<ui::TableView>& tableView() const { return tableView_; }

    void refresh();
    void onTouchPortrait();
    void onTouchNickSetting();
    void onTouchGenderSetting();
    void onTouchBirthSetting();
    void onTouchTelSetting();
    void onTouchEmailSetting();
    void onTouchSignSetting();
    void showImagePicker(ui::ImagePickerController::SourceType source);
    void uploadImage(const ui::ImagePtr& image);

    void imagePickerController_didFinishPickingMediaWithInfo(ui::ImagePickerController& picker,
                                                             const ui::PickedMediaInfo& info) override;
    void imagePickerControllerDidCancel(ui::ImagePickerController& picker) override;
    void onUserInfoChanged(const ImUser& user) override;
    // The rows are laid out again for the turned screen.
    void didRotateFromInterfaceOrientation(int fromInterfaceOrientation) override;

  private:
    void buildData();
    void runAction(const std::string& action);
    void push(std::shared_ptr<ui::ViewController> editor);
    void applyAvatar(const std::string& url, const ui::ImagePtr& image);

    std::shared_ptr<ui::TableView> tableView_;
    std::shared_ptr<ChatKitTable> delegator_;
    std::vector<ChatKitTableSection> data_;
};

}  // namespace parlivo
