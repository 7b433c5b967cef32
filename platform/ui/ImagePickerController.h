#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/core/CallLog.h"
#include "platform/ui/Image.h"
#include "platform/ui/ViewController.h"

namespace parlivo::ui {

class Button;
class ImagePickerController;
class Label;

// The kinds of media a picker offers.
inline constexpr const char* kUTTypeImage = "public.image";
inline constexpr const char* kUTTypeMovie = "public.movie";

// What the picker hands over: for a picture, the picture as taken and, when editing was
// allowed, the edited picture (null otherwise); for a movie, the path of its file.
struct PickedMediaInfo {
    ImagePtr originalImage;
    ImagePtr editedImage;
    std::string mediaType = kUTTypeImage;
    std::string mediaURL;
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
// is no real library or camera: the picture or movie a person would choose or take is a file
// that the device or a test names (`setPictureFile`, `setMovieFile`), or, on the library with no
// picture file named, one of the library's pictures (`setLibraryPictures`), each shown as a
// button named by its file's stem, the first chosen until another is tapped; whether the device
// has a camera, and what the user allowed the application to do with it, are settable (no
// camera, nothing decided until set). The screen shows its source and two buttons, "使用照片"
// (or "使用视频" for a movie) and "取消"; a picker whose media types leave out the named file's
// kind picks nothing.
class ImagePickerController : public ViewController {
  public:
    enum class SourceType { PhotoLibrary = 0, Camera = 1 };
    enum class CameraCaptureMode { Photo = 0, Video = 1 };
    // What the user allowed the application to do with the camera (the platform's values).
    enum class CameraAuthorizationStatus { NotDetermined = 0, Restricted = 1, Denied = 2, Authorized = 3 };

    static bool isSourceTypeAvailable(SourceType type);
    static void setCameraAvailable(bool available);
    static CameraAuthorizationStatus cameraAuthorizationStatus();
    static void setCameraAuthorizationStatus(CameraAuthorizationStatus status);
    // The picture file the next pick yields (a JPEG to be sent on); none picks nothing.
    static void setPictureFile(std::string path);
    // The movie file the next pick yields, in place of any picture; none: the picture's.
    static void setMovieFile(std::string path);
    // The photo library's pictures (JPEG files), in the order shown; none until set.
    static void setLibraryPictures(std::vector<std::string> paths);
    // "ImagePicker.present(library|camera, editing)", "ImagePicker.pick(file)", "ImagePicker.cancel()".
    static CallLog& callLog();

    SourceType sourceType() const { return sourceType_; }
    // Throws std::invalid_argument for a source the device lacks, as the platform raised.
    void setSourceType(SourceType type);
    // The kinds offered, in order; pictures only until set.
    const std::vector<std::string>& mediaTypes() const { return mediaTypes_; }
    void setMediaTypes(std::vector<std::string> types) { mediaTypes_ = std::move(types); }
    CameraCaptureMode cameraCaptureMode() const { return cameraCaptureMode_; }
    void setCameraCaptureMode(CameraCaptureMode mode) { cameraCaptureMode_ = mode; }
    bool allowsEditing() const { return allowsEditing_; }
    void setAllowsEditing(bool allows) { allowsEditing_ = allows; }
    std::shared_ptr<ImagePickerControllerDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(std::weak_ptr<ImagePickerControllerDelegate> delegate) {
        delegate_ = std::move(delegate);
    }

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;

  private:
    bool offers(const std::string& mediaType) const;
    // The movie to pick when one is named and movies are offered; empty otherwise.
    std::string movieToPick() const;
    // The picture to pick: the picture file named, else on the library the picture chosen there.
    std::string pictureToPick() const;
    // The library's pictures as buttons, shown on the library when pictures are offered.
    void showLibraryPictures();
    void choosePicture(const std::string& path);
    void usePicture();
    void cancel();

    SourceType sourceType_ = SourceType::PhotoLibrary;
    std::vector<std::string> mediaTypes_{kUTTypeImage};
    CameraCaptureMode cameraCaptureMode_ = CameraCaptureMode::Photo;
    bool allowsEditing_ = false;
    std::weak_ptr<ImagePickerControllerDelegate> delegate_;
    std::shared_ptr<Label> sourceLabel_;
    std::shared_ptr<Button> useButton_;
    std::vector<std::shared_ptr<Button>> pictureButtons_;
    std::string chosenPicture_;
};

}  // namespace parlivo::ui
