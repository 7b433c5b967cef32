/*
 * Lets the user take or choose a picture and hands the edited image to a delegate. The sheet
 * reports the tapped button, openPickerWithIndex turns it into a source and presents the picker,
 * and the picker's callbacks dismiss it again. The screen and the delegate are held weakly, so the
 * chooser keeps neither alive and each use first checks that it still exists.
 */
#include "classes/PickImageView.h"

#include <utility>

#include "platform/core/WeakCallback.h"

namespace parlivo {

namespace {

// These follow the order of the titles given to the sheet; any other index, such as that of "取消",
// opens nothing.
constexpr int kCameraButton = 0;
constexpr int kAlbumButton = 1;

}  // namespace

std::shared_ptr<PickImageView> PickImageView::initWithTitle_forController_forView_delegate(
    const std::string& title, std::weak_ptr<ui::ViewController> controller, std::weak_ptr<ui::View> view,
    std::weak_ptr<PickImageViewDelegate> delegate) {
    auto chooser = std::make_shared<PickImageView>();
    chooser->superViewController_ = std::move(controller);
    chooser->superView_ = std::move(view);
    chooser->delegate_ = std::move(delegate);
    // The sheet needs a weak pointer to the chooser, which exists only once make_shared has
    // returned, so this is set up here and not in a constructor.
    chooser->actionSheet_ =
        ui::ActionSheet::create(title, std::weak_ptr<ui::ActionSheetDelegate>(chooser), std::string("取消"),
                                std::nullopt, {"拍照", "从相册中选取"});
    return chooser;
}

void PickImageView::show() {
    if (const auto controller = superViewController_.lock()) {
        actionSheet_->showInView(controller->view());
    }
}

void PickImageView::actionSheet_didDismissWithButtonIndex(ui::ActionSheet&, int buttonIndex) {
    if (buttonIndex == kCameraButton || buttonIndex == kAlbumButton) {
        openPickerWithIndex(buttonIndex);
    }
}

void PickImageView::openPickerWithIndex(int buttonIndex) {
    const auto controller = superViewController_.lock();
    if (!controller) {
        return;
    }
    using Source = ui::ImagePickerController::SourceType;
    if (!imagePickerController_) {
        imagePickerController_ = std::make_shared<ui::ImagePickerController>();
        imagePickerController_->setDelegate(weak_from_this());
        imagePickerController_->setAllowsEditing(true);
    }
    const Source wanted = buttonIndex == kCameraButton ? Source::Camera : Source::PhotoLibrary;
    // Checked before switching because UIKit raises an exception for a source the device lacks,
    // such as the camera on a simulator.
    if (ui::ImagePickerController::isSourceTypeAvailable(wanted)) {
        imagePickerController_->setSourceType(wanted);
    }
    controller->presentViewController_animated_completion(imagePickerController_, true);
}

void PickImageView::imagePickerController_didFinishPickingMediaWithInfo(ui::ImagePickerController& picker,
                                                                        const ui::PickedMediaInfo& info) {
    // The delegate hears of the picture only after the picker has closed, so it can present a
    // screen of its own. The image is copied into the callback because info is only a reference,
    // which may not outlive this call.
    picker.dismissViewControllerAnimated_completion(
        true, weakCallbackOnMain(weak_from_this(), [this, image = info.editedImage] {
            if (const auto delegate = delegate_.lock()) {
                delegate->myPickerDidSlectedImage(image);
            }
        }));
}

void PickImageView::imagePickerControllerDidCancel(ui::ImagePickerController& picker) {
    picker.dismissViewControllerAnimated_completion(true);
}

}  // namespace parlivo
