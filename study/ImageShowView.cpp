/*
 * Shows one page picture that can be zoomed and rebuilds the button layers lying on it. Setting a
 * picture works out where aspect fit draws it, and showLayer passes that rectangle and the page
 * factor to a layer before its buttons are built. The picture, factor and lists must therefore be
 * set before an add call. Layers are created when first needed and then reused, and dismissing one
 * removes its buttons but keeps the object.
 */
#include "study/ImageShowView.h"

#include <algorithm>

#include "platform/core/NotificationCenter.h"
#include "platform/ui/TapGestureRecognizer.h"
#include "study/BookStudyNotifications.h"

namespace parlivo {

ImageShowView::ImageShowView(const ui::Rect& frame) : ui::ScrollView(frame) {}

void ImageShowView::setUp() {
    ui::ScrollView::setUp();
    auto doubleTap = std::make_shared<ui::TapGestureRecognizer>();
    doubleTap->setNumberOfTapsRequired(2);
    doubleTap->addTarget(weak_from_this(),
                         [this](ui::GestureRecognizer& recognizer) { doubleTapClick(recognizer); });
    addGestureRecognizer(doubleTap);
    setMinimumZoomScale(1.0);
    setMaximumZoomScale(2.0);
    setDelegate(std::static_pointer_cast<ImageShowView>(shared_from_this()));
    imageView_ = ui::ImageView::create(bounds());
    // The layers put their buttons on this view, so it has to let touches through to them.
    imageView_->setUserInteractionEnabled(true);
    imageView_->setContentMode(ui::ContentMode::ScaleAspectFit);
    addSubview(imageView_);
}

void ImageShowView::setImage(ui::ImagePtr image) {
    imageView_->setImage(std::move(image));
    // Must follow each change of picture, as the layers are placed by this stored rectangle.
    imageFitRect_ = rectThatFits();
}

ui::Rect ImageShowView::rectThatFits() const {
    const auto& image = imageView_->image();
    const ui::Size view = imageView_->bounds().size;
    // Keeps zero sizes out of the divisions below; loadSource takes the empty rectangle as a sign
    // to add no buttons.
    if (!image || image->isEmpty() || view.width <= 0 || view.height <= 0) {
        return {};
    }
    const ui::Size picture = image->size();
    // The larger ratio wins so that both sides fit: a 600 by 1200 picture in a 300 by 400 view has
    // ratios 2 and 3, is drawn at 200 by 400, and starts at x 50, y 0.
    const double ratio = std::max(picture.width / view.width, picture.height / view.height);
    const ui::Size fitted{picture.width / ratio, picture.height / ratio};
    return {(view.width - fitted.width) / 2, (view.height - fitted.height) / 2, fitted.width, fitted.height};
}

void ImageShowView::clearLists() {
    arrListenBlocks.reset();
    arrMenus.reset();
    arrTranslates.reset();
    arrLanguage.reset();
    arrWords.reset();
}

template <class Layer, class List, class HandOver>
void ImageShowView::showLayer(std::shared_ptr<Layer>& layer, const List& list, HandOver handOver) {
    // A missing list creates no layer, but an existing layer goes through all the steps even then,
    // which removes the buttons of the previous page.
    if (list && !layer) {
        layer = std::make_shared<Layer>();
    }
    if (!layer) {
        return;
    }
    layer->setScale(scale_);
    layer->setRectFit(imageFitRect_);
    // Has to come before the hand-over, because clearing a TranslateLayer also empties its list.
    layer->clearCtrls();
    handOver(*layer);
    layer->setParentView(imageView_);
    layer->setModelBookStudy(modelBookStudy_);
    // Reads the rectangle and the list, so both must be set by now.
    layer->loadSource();
    layer->addCtrls();
}

void ImageShowView::addListenLayer() {
    showLayer(listenLayer_, arrListenBlocks,
              [&](ListenLayer& layer) { layer.setArrResourceBlocks(arrListenBlocks); });
}

void ImageShowView::addMenuLayer() {
    showLayer(menuLayer_, arrMenus, [&](MenuLayer& layer) { layer.setArrResourceMenus(arrMenus); });
}

void ImageShowView::addTranslateLayer() {
    // The layer gets a copy of the list, which it empties when it is cleared.
    showLayer(translateLayer_, arrTranslates,
              [&](TranslateLayer& layer) { layer.setArrResourceBlocks(arrTranslates); });
}

void ImageShowView::addLanguageLayer() {
    showLayer(languageLayer_, arrLanguage,
              [&](LanguageLayer& layer) { layer.setArrResourceBlocks(arrLanguage); });
}

void ImageShowView::addWordLayer() {
    showLayer(wordLayer_, arrWords, [&](WordLayer& layer) { layer.setArrResourceBlocks(arrWords); });
}

// A layer that was never shown is null, and dismissing it does nothing.
void ImageShowView::dismiss(const std::shared_ptr<PageLayer>& layer) {
    if (layer) {
        layer->clearCtrls();
    }
}

void ImageShowView::dismissListenLayer() {
    dismiss(listenLayer_);
}

void ImageShowView::dismissMenuLayer() {
    dismiss(menuLayer_);
}

void ImageShowView::dismissTranslateLayer() {
    dismiss(translateLayer_);
}

void ImageShowView::dismissLanguageLayer() {
    dismiss(languageLayer_);
}

void ImageShowView::dismissWordLayer() {
    dismiss(wordLayer_);
}

std::shared_ptr<ui::View> ImageShowView::viewForZoomingInScrollView(ui::ScrollView& scrollView) {
    (void)scrollView;
    NotificationCenter::defaultCenter().post(kNotifHidePopView);
    return imageView_;
}

void ImageShowView::doubleTapClick(const ui::GestureRecognizer& recognizer) {
    if (zoomScale() > 1) {
        setZoomScale_animated(1, true);
        return;
    }
    // Read before zooming, while a point of the content still has its coordinates at zoom 1.
    const ui::Point tapped = recognizer.locationInView(this);
    // Not animated, so that the content size read below is already the one at zoom 2.
    setZoomScale_animated(2, false);
    const ui::Size size = frame().size;
    const ui::Size content = contentSize();
    // The tapped point comes to the middle where the content allows.
    const auto clamp = [](double offset, double visible, double total) {
        offset = std::max(offset, 0.0);
        return offset + visible > total ? total - visible : offset;
    };
    // At zoom 2 the tapped point lies at twice its coordinates, and half the view is taken off to
    // centre it. With a view 300 wide and content 600 wide, a tap at x 150 gives offset 150, one
    // at 50 gives -50, raised to 0, and one at 280 gives 410, lowered to 300.
    setContentOffset_animated({clamp(2 * tapped.x - size.width / 2, size.width, content.width),
                               clamp(2 * tapped.y - size.height / 2, size.height, content.height)},
                              true);
}

}  // namespace parlivo
