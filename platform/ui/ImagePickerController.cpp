#include "platform/ui/ImagePickerController.h"

#include <stdexcept>

#include "platform/core/SingleInstance.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/Screen.h"
#include "platform/ui/View.h"

namespace parlivo::ui {

namespace {

struct PickerState {
    bool cameraAvailable = false;
    std::string pictureFile;
    CallLog log{"ImagePicker"};
};

std::shared_ptr<PickerState> pickerState() {
    return SingleInstance<PickerState>::get();
}

const char* sourceName(ImagePickerController::SourceType type) {
    return type == ImagePickerController::SourceType::Camera ? "camera" : "library";
}

}  // namespace

bool ImagePickerController::isSourceTypeAvailable(SourceType type) {
    return type == SourceType::PhotoLibrary || pickerState()->cameraAvailable;
}

void ImagePickerController::setCameraAvailable(bool available) {
    pickerState()->cameraAvailable = available;
}

void ImagePickerController::setPictureFile(std::string path) {
    pickerState()->pictureFile = std::move(path);
}

CallLog& ImagePickerController::callLog() {
    return pickerState()->log;
}

void ImagePickerController::setSourceType(SourceType type) {
    if (!isSourceTypeAvailable(type)) {
        throw std::invalid_argument("Source type 1 not available");
    }
    sourceType_ = type;
}

void ImagePickerController::viewDidLoad() {
    ViewController::viewDidLoad();
    callLog().record("present", {sourceName(sourceType_), allowsEditing_ ? "editing" : "plain"});
    const double width = Screen::mainScreen().bounds().size.width;
    view()->setBackgroundColor(Color::blackColor());
    auto source = Label::create({0, 20, width, 44});
    source->setText(sourceType_ == SourceType::Camera ? "相机" : "照片图库");
    source->setTextColor(Color::whiteColor());
    source->setTextAlignment(TextAlignment::Center);
    view()->addSubview(source);
    const double bottom = Screen::mainScreen().bounds().size.height - 60;
    auto cancelButton = Button::create({10, bottom, 100, 44});
    cancelButton->setTitle_forState("取消", ControlStateNormal);
    cancelButton->addTarget(weak_from_this(), TouchUpInside, [this](Control&) { cancel(); });
    view()->addSubview(cancelButton);
    auto useButton = Button::create({width - 110, bottom, 100, 44});
    useButton->setTitle_forState("使用照片", ControlStateNormal);
    useButton->addTarget(weak_from_this(), TouchUpInside, [this](Control&) { usePicture(); });
    view()->addSubview(useButton);
}

void ImagePickerController::usePicture() {
    const std::string file = pickerState()->pictureFile;
    if (file.empty()) {
        return;
    }
    callLog().record("pick", {file});
    const auto picture = Image::imageWithContentsOfFile(file);
    const PickedMediaInfo info{picture, allowsEditing_ ? picture : nullptr};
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
