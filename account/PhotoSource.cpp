/*
 * Offers the choice of a picture source and opens the picker for it; the button order of the sheet
 * matches the `type` numbers, so a button index can be passed on as it is.
 */
#include "account/PhotoSource.h"

namespace parlivo::PhotoSource {

std::shared_ptr<ui::ActionSheet> sourceSheet(std::weak_ptr<ui::ActionSheetDelegate> delegate) {
    return ui::ActionSheet::create("选择头像来源", std::move(delegate), std::string("取消"), std::nullopt,
                                   {"相册", "拍照"});
}

void pickImageByType(ui::ViewController& presenter, int type,
                     std::weak_ptr<ui::ImagePickerControllerDelegate> delegate) {
    using Source = ui::ImagePickerController::SourceType;
    // Any type other than 1 means the library, which is also the fallback when the wanted source
    // is unavailable.
    const Source wanted = type == 1 ? Source::Camera : Source::PhotoLibrary;
    auto picker = std::make_shared<ui::ImagePickerController>();
    picker->setSourceType(ui::ImagePickerController::isSourceTypeAvailable(wanted) ? wanted
                                                                                   : Source::PhotoLibrary);
    picker->setAllowsEditing(true);
    picker->setDelegate(std::move(delegate));
    presenter.presentViewController_animated_completion(picker, true, {});
}

}  // namespace parlivo::PhotoSource
