#pragma once

#include <memory>
#include <string>

#include "platform/ui/ActionSheet.h"
#include "platform/ui/Image.h"
#include "platform/ui/ImagePickerController.h"
#include "platform/ui/ViewController.h"

namespace parlivo {

// Receives the picture chosen with a PickImageView.
class PickImageViewDelegate {
  public:
    virtual ~PickImageViewDelegate() = default;
    virtual void myPickerDidSlectedImage(const ui::ImagePtr& image) = 0;
};

// A picture chooser: a sheet "拍照" / "从相册中选取" / "取消", then the system picker with
// cropping. A source the device lacks leaves the picker on the source it had (the album the
// first time). The picker is made on first use and reused.
class PickImageView : public std::enable_shared_from_this<PickImageView>,
                      public ui::ActionSheetDelegate,
                      public ui::ImagePickerControllerDelegate {
  public:
    static std::shared_ptr<PickImageView> initWithTitle_forController_forView_delegate(
        const std::string& title, std::weak_ptr<ui::ViewController> controller, std::weak_ptr<ui::View> view,
        std::weak_ptr<PickImageViewDelegate> delegate);

    void show();

    const std::shared_ptr<ui::ActionSheet>& actionSheet() const { return actionSheet_; }
    const std::shared_ptr<ui::ImagePickerController>& imagePickerController() const {
        return imagePickerController_;
    }

    void actionSheet_didDismissWithButtonIndex(ui::ActionSheet& actionSheet, int buttonIndex) override;
    void imagePickerController_didFinishPickingMediaWithInfo(ui::ImagePickerController& picker,
                                                             const ui::PickedMediaInfo& info) override;
    void imagePickerControllerDidCancel(ui::ImagePickerController& picker) override;

  private:
    void openPickerWithIndex(int buttonIndex);

    std::shared_ptr<ui::ActionSheet> actionSheet_;
    std::weak_ptr<ui::View> superView_;
    std::weak_ptr<ui::ViewController> superViewController_;
    std::weak_ptr<PickImageViewDelegate> delegate_;
    std::shared_ptr<ui::ImagePickerController> imagePickerController_;
};

}  // namespace parlivo
