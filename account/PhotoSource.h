#pragma once

#include <memory>

#include "platform/ui/ActionSheet.h"
#include "platform/ui/ImagePickerController.h"
#include "platform/ui/ViewController.h"

namespace parlivo::PhotoSource {

// The picture-source sheet "选择头像来源": "相册" (0), "拍照" (1), "取消" (2, cancel).
std::shared_ptr<ui::ActionSheet> sourceSheet(std::weak_ptr<ui::ActionSheetDelegate> delegate);

// Presents the picture picker with editing from `presenter`: type 0 the photo library, 1 the
// camera. A device without a camera gets the photo library, as class creation does.
void pickImageByType(ui::ViewController& presenter, int type,
                     std::weak_ptr<ui::ImagePickerControllerDelegate> delegate);

}  // namespace parlivo::PhotoSource
