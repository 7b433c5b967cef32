#pragma once

#include <memory>
#include <string>
#include <vector>

#include "account/AccountTable.h"
#include "foundation/BaseViewController.h"
#include "platform/core/Value.h"
#include "platform/ui/ActionSheet.h"
#include "platform/ui/ImagePickerController.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/TableView.h"

namespace parlivo {

// "个人信息": the login user's profile in eleven rows. Each change goes to the server as one
// field; the login user and its row change only when the server accepts it.
class UserInfoViewController : public BaseViewController,
                               public AccountTable::Delegate,
                               public ui::TableViewDataSource,
                               public ui::ActionSheetDelegate,
                               public ui::ImagePickerControllerDelegate {
  public:
    // The row titles and the row values (read from the login user now), in row order.
    static std::vector<std::string> userProperties();
    static std::vector<std::string> userInfo();

    void viewDidLoad() override;
    void viewDidAppear(bool animated) override;

    const std::shared_ptr<ui::TableView>& tableView() const { return tableView_; }
    const std::shared_ptr<ui::ImageView>& avatar() const { return avatar_; }

    // Sends one field; `key` names the login-user property it changes.
    void postUpdateRequest_key(const Value& params, const std::string& key);
    // 0 the photo library, 1 the camera.
    void pickImageByType(int type);

    int tableView_numberOfRowsInSection(ui::TableView& tableView, int section) override;
    std::shared_ptr<ui::TableViewCell> tableView_cellForRowAtIndexPath(
        ui::TableView& tableView, const ui::IndexPath& indexPath) override;
    std::optional<double> tableView_heightForRowAtIndexPath(ui::TableView& tableView,
                                                            const ui::IndexPath& indexPath) override;
    void tableView_didSelectRowAtIndexPath(ui::TableView& tableView, const ui::IndexPath& indexPath) override;

    void actionSheet_didDismissWithButtonIndex(ui::ActionSheet& actionSheet, int buttonIndex) override;
    void imagePickerController_didFinishPickingMediaWithInfo(ui::ImagePickerController& picker,
                                                             const ui::PickedMediaInfo& info) override;
    void imagePickerControllerDidCancel(ui::ImagePickerController& picker) override;

  private:
    static constexpr int kAvatarSheet = 0;
    static constexpr int kSexSheet = 5;

    std::shared_ptr<ui::TableViewCell> avatarCell();
    void editField(int row);
    void openBinding(bool phone);
    void chooseSchool();
    void uploadAvatar(const ui::ImagePtr& image);

    std::shared_ptr<ui::TableView> tableView_;
    std::shared_ptr<ui::ImageView> avatar_;
};

}  // namespace parlivo
