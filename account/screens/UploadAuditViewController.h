#pragma once

#include <functional>
#include <memory>
#include <string>

#include "foundation/BaseViewController.h"
#include "platform/ui/ActionSheet.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImagePickerController.h"

namespace parlivo {

// "教师认证" photos: the certificate's cover (left) and an inner page (right), chosen from the
// library or the camera and handed back to the audit form on "确定"; nothing is uploaded here.
class UploadAuditViewController : public BaseViewController,
                                  public ui::ActionSheetDelegate,
                                  public ui::ImagePickerControllerDelegate {
  public:
    // The cover and the inner page chosen here; null when not chosen.
    using UploadCompleted = std::function<void(const ui::ImagePtr& cover, const ui::ImagePtr& innerPage)>;

    void setCertificatePathA(std::string path) { certificatePathA_ = std::move(path); }
    void setCertificatePathB(std::string path) { certificatePathB_ = std::move(path); }
    void setUploadCompleted(UploadCompleted completed) { uploadCompleted_ = std::move(completed); }
    const std::shared_ptr<ui::Button>& lBtn() const { return lBtn_; }
    const std::shared_ptr<ui::Button>& rBtn() const { return rBtn_; }

    void viewDidLoad() override;
    void confirm();
    void pickImageByType(int type);

    void actionSheet_didDismissWithButtonIndex(ui::ActionSheet& actionSheet, int buttonIndex) override;
    void imagePickerController_didFinishPickingMediaWithInfo(ui::ImagePickerController& picker,
                                                             const ui::PickedMediaInfo& info) override;
    void imagePickerControllerDidCancel(ui::ImagePickerController& picker) override;

  private:
    void layoutView();
    void selectPhoto(const ui::Button& button);

    std::string certificatePathA_;
    std::string certificatePathB_;
    UploadCompleted uploadCompleted_;
    std::shared_ptr<ui::Button> lBtn_;
    std::shared_ptr<ui::Button> rBtn_;
    ui::ImagePtr lImage_;
    ui::ImagePtr rImage_;
    bool isLeft_ = true;
};

}  // namespace parlivo
