/*
 * Stands in for the system's media picker with a screen whose results come from files named
 * beforehand. The static setters fill one state shared by all pickers, while source, media types,
 * editing and delegate belong to each controller. viewDidLoad builds the fixed controls once, and
 * viewWillAppear refreshes them from the current settings, so these should be made before
 * presenting. A tap leads to usePicture or cancel, which log it and tell the delegate; neither
 * closes the screen itself.
 */
#include "platform/ui/ImagePickerController.h"

#include <algorithm>
#include <filesystem>
#include <stdexcept>

#include "platform/core/SingleInstance.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/Screen.h"
#include "platform/ui/View.h"

namespace parlivo::ui {

namespace {

// The library's pictures are shown four to a row under the source's title.
constexpr int kPicturesPerRow = 4;
// Clears the source label, which ends at 20 + 44 = 64.
constexpr double kPicturesTop = 70;

struct PickerState {
    bool cameraAvailable = false;
    ImagePickerController::CameraAuthorizationStatus cameraAuthorization =
        ImagePickerController::CameraAuthorizationStatus::NotDetermined;
    // For both files an empty path means that none is named.
    std::string pictureFile;
    std::string movieFile;
    std::vector<std::string> libraryPictures;
    CallLog log{"ImagePicker"};
};

// Callers keep references into the state after the returned pointer is gone, so they rely on
// SingleInstance holding it.
std::shared_ptr<PickerState> pickerState() {
    return SingleInstance<PickerState>::get();
}

const char* sourceName(ImagePickerController::SourceType type) {
    return type == ImagePickerController::SourceType::Camera ? "camera" : "library";
}

}  // namespace

bool ImagePickerController::isSourceTypeAvailable(SourceType type) {
    // The authorization status plays no part here: a camera the user denied still counts as
    // available.
    return type == SourceType::PhotoLibrary || pickerState()->cameraAvailable;
}

void ImagePickerController::setCameraAvailable(bool available) {
    pickerState()->cameraAvailable = available;
}

ImagePickerController::CameraAuthorizationStatus ImagePickerController::cameraAuthorizationStatus() {
    return pickerState()->cameraAuthorization;
}

void ImagePickerController::setCameraAuthorizationStatus(CameraAuthorizationStatus status) {
    // Only stored for callers to query; no method of the picker acts on it.
    pickerState()->cameraAuthorization = status;
}

void ImagePickerController::setPictureFile(std::string path) {
    pickerState()->pictureFile = std::move(path);
}

void ImagePickerController::setMovieFile(std::string path) {
    pickerState()->movieFile = std::move(path);
}

void ImagePickerController::setLibraryPictures(std::vector<std::string> paths) {
    pickerState()->libraryPictures = std::move(paths);
}

bool ImagePickerController::offers(const std::string& mediaType) const {
    return std::ranges::find(mediaTypes_, mediaType) != mediaTypes_.end();
}

std::string ImagePickerController::movieToPick() const {
    return offers(kUTTypeMovie) ? pickerState()->movieFile : std::string();
}

std::string ImagePickerController::pictureToPick() const {
    const auto& state = *pickerState();
    // A named picture file wins on either source. The choice among the library's pictures counts
    // only on the library, so a camera without a named file yields an empty path.
    if (!state.pictureFile.empty() || sourceType_ != SourceType::PhotoLibrary) {
        return state.pictureFile;
    }
    return chosenPicture_;
}

CallLog& ImagePickerController::callLog() {
    return pickerState()->log;
}

void ImagePickerController::setSourceType(SourceType type) {
    // Only the camera can be unavailable, which is why the message can name type 1 outright. The
    // earlier source stays set when this throws.
    if (!isSourceTypeAvailable(type)) {
        throw std::invalid_argument("Source type 1 not available");
    }
    sourceType_ = type;
}

void ImagePickerController::viewDidLoad() {
    ViewController::viewDidLoad();
    const double width = Screen::mainScreen().bounds().size.width;
    view()->setBackgroundColor(Color::blackColor());
    sourceLabel_ = Label::create({0, 20, width, 44});
    sourceLabel_->setTextColor(Color::whiteColor());
    sourceLabel_->setTextAlignment(TextAlignment::Center);
    view()->addSubview(sourceLabel_);
    const double bottom = Screen::mainScreen().bounds().size.height - 60;
    auto cancelButton = Button::create({10, bottom, 100, 44});
    cancelButton->setTitle_forState("取消", ControlStateNormal);
    // The target is passed weakly because the picker owns its view and thereby the button; a
    // strong pointer would make a cycle.
    cancelButton->addTarget(weak_from_this(), TouchUpInside, [this](Control&) { cancel(); });
    view()->addSubview(cancelButton);
    // Gets its title in viewWillAppear, since that depends on the media types. On a width of 320
    // it spans 210 to 310, mirroring the 10 points beside the cancel button.
    useButton_ = Button::create({width - 110, bottom, 100, 44});
    useButton_->addTarget(weak_from_this(), TouchUpInside, [this](Control&) { usePicture(); });
    view()->addSubview(useButton_);
}

// A picker is presented again and again with other sources and media types: each time shows its
// settings of that time.
void ImagePickerController::viewWillAppear(bool animated) {
    ViewController::viewWillAppear(animated);
    callLog().record("present", {sourceName(sourceType_), allowsEditing_ ? "editing" : "plain"});
    sourceLabel_->setText(sourceType_ == SourceType::Camera ? "相机" : "照片图库");
    // Uses the same test as usePicture, so the title matches what a tap would pick.
    useButton_->setTitle_forState(movieToPick().empty() ? "使用照片" : "使用视频", ControlStateNormal);
    showLibraryPictures();
}

void ImagePickerController::showLibraryPictures() {
    for (const auto& button : pictureButtons_) {
        // Clearing the list drops only the picker's own references; without this the old buttons
        // would stay on screen.
        button->removeFromSuperview();
    }
    pictureButtons_.clear();
    const auto& pictures = pickerState()->libraryPictures;
    if (sourceType_ != SourceType::PhotoLibrary || !offers(kUTTypeImage) || pictures.empty()) {
        // Forgets an earlier choice, so pictureToPick can't return a picture that is no longer
        // shown.
        chosenPicture_.clear();
        return;
    }
    // A choice made earlier survives a new presentation as long as the library still has that
    // picture.
    if (std::ranges::find(pictures, chosenPicture_) == pictures.end()) {
        chosenPicture_ = pictures.front();
    }
    const double side = Screen::mainScreen().bounds().size.width / kPicturesPerRow;
    for (std::size_t index = 0; index < pictures.size(); ++index) {
        const std::string& path = pictures[index];
        // Remainder gives the column and quotient the row: with a width of 320 a side is 80, so
        // index 5 goes to column 1, row 1, at x 80 and y 150.
        auto button =
            Button::create({static_cast<double>(index % kPicturesPerRow) * side,
                            kPicturesTop + static_cast<double>(index / kPicturesPerRow) * side, side, side});
        button->setImage_forState(Image::imageWithContentsOfFile(path), ControlStateNormal);
        button->setAccessibilityIdentifier(std::filesystem::path(path).stem().string());
        button->setSelected(path == chosenPicture_);
        // The path is captured by value because setLibraryPictures may replace the list while the
        // buttons are still shown.
        button->addTarget(weak_from_this(), TouchUpInside, [this, path](Control&) { choosePicture(path); });
        view()->addSubview(button);
        pictureButtons_.push_back(std::move(button));
    }
}

void ImagePickerController::choosePicture(const std::string& path) {
    chosenPicture_ = path;
    const std::string name = std::filesystem::path(path).stem().string();
    // Visits all the buttons so that the previous choice is unselected in the same pass.
    for (const auto& button : pictureButtons_) {
        button->setSelected(button->accessibilityIdentifier() == name);
    }
}

void ImagePickerController::usePicture() {
    PickedMediaInfo info;
    if (const std::string movie = movieToPick(); !movie.empty()) {
        callLog().record("pick", {movie});
        info.mediaType = kUTTypeMovie;
        info.mediaURL = movie;
    } else {
        const std::string file = pictureToPick();
        // A movie file that is named but not offered also ends here, even if a picture could be
        // picked. Nothing is logged and the delegate hears nothing.
        if (file.empty() || !pickerState()->movieFile.empty() || !offers(kUTTypeImage)) {
            return;
        }
        callLog().record("pick", {file});
        info.originalImage = Image::imageWithContentsOfFile(file);
        // No editing takes place: both fields share the same image.
        info.editedImage = allowsEditing_ ? info.originalImage : nullptr;
    }
    // The locked pointer keeps the delegate alive during the call. If it is already gone, the pick
    // has been logged but goes nowhere.
    if (const auto listener = delegate()) {
        listener->imagePickerController_didFinishPickingMediaWithInfo(*this, info);
    }
}

void ImagePickerController::cancel() {
    callLog().record("cancel");
    if (const auto listener = delegate()) {
        listener->imagePickerControllerDidCancel(*this);
    }
}

}  // namespace parlivo::ui
