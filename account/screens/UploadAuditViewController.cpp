/*
 * Lets the user choose two certificate photos and hands them to the opener's callback. A tap on a
 * photo button records its side in `isLeft_`, then an action sheet picks the source, an image
 * picker returns the photo, and the photo lands in that side's field and button. Photos already on
 * the server, given as paths before the view loads, are shown on the buttons and count as chosen
 * when `confirm` checks that both sides are filled.
 */
#include "account/screens/UploadAuditViewController.h"

#include "account/PhotoSource.h"
#include "foundation/views/UIButtonCreations.h"
#include "foundation/views/UIColorHex.h"
#include "platform/core/WeakCallback.h"
#include "platform/ui/BundleImageName.h"
#include "platform/ui/Screen.h"
#include "platform/widgets/RemoteImage.h"

namespace parlivo {

void UploadAuditViewController::viewDidLoad() {
    BaseViewController::viewDidLoad();
    setTitle("教师认证");
    setEdgesForExtendedLayout(ui::RectEdgeNone);
    view()->setBackgroundColor(UIColorHex::colorMainBg());
    setStanderBackButton();
    // Has to come before the two image loads below, because it creates the buttons they draw on.
    layoutView();
    if (!certificatePathA_.empty()) {
        RemoteImage::setBackgroundImage(lBtn_, ui::ControlStateNormal, certificatePathA_);
    }
    if (!certificatePathB_.empty()) {
        RemoteImage::setBackgroundImage(rBtn_, ui::ControlStateNormal, certificatePathB_);
    }
}

void UploadAuditViewController::layoutView() {
    const double width = ui::Screen::mainScreen().bounds().size.width;
    // Three equal columns between margins of 30, with a photo in the first and third. For a width
    // of 360, w is (360 - 60) / 3 = 100 and h is 100 * 219 / 286, about 76.6, which keeps the
    // photo's proportions on any screen.
    const double w = (width - 60) / 3;
    const double h = w * 219 / 286;
    const auto photoButton = [this](const ui::Rect& frame, int tag, const char* image) {
        auto button = ui::Button::create(frame);
        button->setTag(tag);
        button->setBackgroundImage_forState(ui::Image::imageNamed(image), ui::ControlStateNormal);
        // The target is a weak reference, so the button, which the screen owns, doesn't own the
        // screen in return.
        button->addTarget(weak_from_this(), ui::TouchUpInside,
                          [this](ui::Control& sender) { selectPhoto(static_cast<ui::Button&>(sender)); });
        view()->addSubview(button);
        return button;
    };
    lBtn_ = photoButton({30, 50, w, h}, 0, ui::bundleImageName("certificate_fengmian"));
    // With w = 100 the left photo covers x 30 to 130 and this one 230 to 330, one empty column
    // apart. Its tag 1 marks it as the right side in `selectPhoto`.
    rBtn_ = photoButton({2 * w + 30, 50, w, h}, 1, ui::bundleImageName("certificate_neiye"));
    // Centred, since w is left free on both sides: at a width of 360 it runs from x 100 to 260.
    // The photos end at h + 50, so the gap above it is 60.
    auto confirmButton = UIButtonCreations::createButtonwithFrame_backgroundColor_titleColor_font_title(
        {w, h + 110, width - 2 * w, 36}, ui::Color::clearColor(), ui::Color::whiteColor(),
        ui::Font::systemFontOfSize(14), "确定");
    // The outer 6 points at the left and right keep their shape while the middle stretches, so the
    // ends of the button aren't distorted.
    const ui::EdgeInsets caps{0, 6, 0, 6};
    confirmButton->setBackgroundImage_forState(
        ui::Image::imageNamed("nextbtn_normal")->resizableImageWithCapInsets(caps), ui::ControlStateNormal);
    confirmButton->setBackgroundImage_forState(
        ui::Image::imageNamed("nextbtn_pressed")->resizableImageWithCapInsets(caps),
        ui::ControlStateHighlighted);
    confirmButton->addTarget(weak_from_this(), ui::TouchUpInside, [this](ui::Control&) { confirm(); });
    view()->addSubview(confirmButton);
}

void UploadAuditViewController::selectPhoto(const ui::Button& button) {
    // Neither the sheet nor the picker reports which photo it is for, so the side is noted here
    // before the sheet opens.
    isLeft_ = button.tag() == 0;
    PhotoSource::sourceSheet(sharedAs<UploadAuditViewController>())->showInView(view());
}

void UploadAuditViewController::actionSheet_didDismissWithButtonIndex(ui::ActionSheet& actionSheet,
                                                                      int buttonIndex) {
    // Any index but cancel is passed on as the source type, so the sheet's button order must match
    // the types `PhotoSource::pickImageByType` expects.
    if (buttonIndex != actionSheet.cancelButtonIndex()) {
        pickImageByType(buttonIndex);
    }
}

void UploadAuditViewController::pickImageByType(int type) {
    PhotoSource::pickImageByType(*this, type, sharedAs<UploadAuditViewController>());
}

void UploadAuditViewController::imagePickerController_didFinishPickingMediaWithInfo(
    ui::ImagePickerController& picker, const ui::PickedMediaInfo& info) {
    picker.dismissViewControllerAnimated_completion(
        true, weakCallback(weak_from_this(), [this, image = info.editedImage, left = isLeft_] {
            (left ? lImage_ : rImage_) = image;
            (left ? lBtn_ : rBtn_)->setBackgroundImage_forState(image, ui::ControlStateNormal);
        }));
}

void UploadAuditViewController::imagePickerControllerDidCancel(ui::ImagePickerController& picker) {
    picker.dismissViewControllerAnimated_completion(true);
}

// Each side needs a new photo or an existing path, and the cover is checked first. With a path for
// the cover and only the inner page picked, both checks pass and the callback gets null for the
// cover and the new image for the inner page.
void UploadAuditViewController::confirm() {
    if (!lImage_ && certificatePathA_.empty()) {
        showFailedTips("请选择教师证封面");
        return;
    }
    if (!rImage_ && certificatePathB_.empty()) {
        showFailedTips("请选择教师证内页");
        return;
    }
    // An opener that set no callback gets nothing; the screen still goes back.
    if (uploadCompleted_) {
        // Null here means the side was not changed and its existing path still stands, so the
        // receiver must accept null for either image.
        uploadCompleted_(lImage_, rImage_);
    }
    if (const auto navigation = navigationController()) {
        navigation->popViewControllerAnimated(true);
    }
}

}  // namespace parlivo
