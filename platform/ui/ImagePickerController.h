#pragma once

#include <memory>
#include <string>

#include "platform/core/CallLog.h"
#include "platform/ui/Image.h"
#include "platform/ui/ViewController.h"

namespace parlivo::ui {

class ImagePickerController;

// What the picker hands over: the picture as taken and, when editing was allowed, the edited
// picture (null otherwise).
struct PickedMediaInfo {
    ImagePtr originalImage;
    ImagePtr editedImage;
};

// Hears the picker. Held weakly; a delegate that does not handle the cancel leaves the picker
// on screen, as the platform's did.
class ImagePickerControllerDelegate {
  public:
    virtual ~ImagePickerControllerDelegate() = default;
    virtual void imagePickerController_didFinishPickingMediaWithInfo(ImagePickerController& picker,
                                                                     const PickedMediaInfo& info) {
        (void)picker;
        (void)info;
    }
    virtual void imagePickerControllerDidCancel(ImagePickerController& picker) { (void)picker; }
};

// The system's picture picker: the photo library or the camera, presented by the caller. There
// is no real library or camera: the picture a person would choose or take is a file that the
// device or a test names (`setPictureFile`), and whether the device has a camera is settable
// (none until set). The screen shows its source and two buttons, "使用照片" and "取消".
class ImagePickerController : public ViewController {
  public:
    enum class SourceType { PhotoLibrary = 0, Camera = 1 };

    static bool isSourceTypeAvailable(SourceType type);
    static void setCameraAvailable(bool available);
    // The picture file the next pick yields (a JPEG to be sent on); none picks nothing.
    static void setPictureFile(std::string path);
    // "ImagePicker.present(library|camera, editing)", "ImagePicker.pick(file)", "ImagePicker.cancel()".
    static CallLog& callLog();

    SourceType sourceType() const { return sourceType_; }
    // Throws std::invalid_argument for a source the device lacks, as the platform raised.
    void setSourceType(SourceType type);
    bool allowsEditing() const { return allowsEditing_; }
    void setAllowsEditing(bool allows) { allowsEditing_ = allows; }
    std::shared_ptr<ImagePickerControllerDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(std::weak_ptr<ImagePickerControllerDelegate> delegate) {
        delegate_ = std::move(delegate);
    }

    void viewDidLoad() override;

  private:
    void usePicture();
    void cancel();

    SourceType sourceType_ = SourceType::PhotoLibrary;
    bool allowsEditing_ = false;
    std::weak_ptr<ImagePickerControllerDelegate> delegate_;
};

}  // namespace parlivo::ui
