/*
 * Browses a list of page pictures with three views that stay in place while their pictures change.
 * A swipe, a call to displayPageCurIndex and the initial set-up all go through setCurIndex, which
 * settles the position, lets fill load the pictures and the centre page's lists, and then tells
 * the delegate. After a swipe the scroll offset returns to the middle view. The view model is held
 * weakly; without it the pictures still change but no lists are loaded.
 */
#include "study/ImageBrowerView.h"

#include <algorithm>
#include <cmath>

#include "platform/core/NotificationCenter.h"
#include "platform/ui/Color.h"
#include "study/BookStudyNotifications.h"
#include "study/BookStudyViewModel.h"

namespace parlivo {
namespace {

// The factor by which the page design is drawn into the fit rectangle of a page view of that
// size: the smaller of the two side ratios; 0 for a book without a design size.
double pageFactor(ui::Size frame, const BookStudyViewModel& model) {
    const auto& xml = model.modelXml();
    if (!(xml->width() > 0) || !(xml->height() > 0)) {
        return 0;
    }
    // A 400 by 600 view and an 800 by 1000 design give ratios 0.5 and 0.6; the factor is 0.5, so
    // the whole design fits.
    return std::min(frame.width / xml->width(), frame.height / xml->height());
}

}  // namespace

// Shares ownership of the path list but not of the model, so the pictures can still be found after
// the model is gone.
ImageBrowerView::ImageBrowerView(const ui::Rect& frame, std::shared_ptr<BookStudyViewModel> model,
                                 std::int64_t index)
    : ui::ScrollView(frame),
      initialIndex_(index),
      imgSource_(model->sharedArrPaths()),
      modelBookStudy_(model) {}

void ImageBrowerView::setUp() {
    ui::ScrollView::setUp();
    // Needs a shared pointer to this object to exist already, which is why this is done here and
    // not in the constructor.
    setDelegate(std::static_pointer_cast<ImageBrowerView>(shared_from_this()));
    setShowsHorizontalScrollIndicator(false);
    setShowsVerticalScrollIndicator(false);
    setPagingEnabled(true);
    setBackgroundColor(ui::Color::clearColor());
    const ui::Size size = frame().size;
    if (const auto model = modelBookStudy_.lock()) {
        scale_ = pageFactor(size, *model);
    }
    for (auto* place : {&left_, &center_, &right_}) {
        const double x = static_cast<double>(place - &left_) * size.width;
        *place = ui::make<ImageShowView>(ui::Rect{x, 0, size.width, size.height});
        (*place)->setImage(nullptr);
        (*place)->setScale(scale_);
        addSubview(*place);
    }
    // Set first as the fallback: an initial index outside the pages leaves 0 in place. The three
    // views must exist by now, because setCurIndex fills them.
    curIndex_ = 0;
    setCurIndex(initialIndex_);
    setContentSize({3 * size.width, size.height});
    setContentOffset({size.width, 0});
}

void ImageBrowerView::displayPageCurIndex(std::int64_t position) {
    const auto count = static_cast<std::int64_t>(imgSource_->size());
    // A stale position (an older, longer edition's last page read) is never stored.
    if (position < -1 || position > count) {
        return;
    }
    setCurIndex(position);
    center_->setZoomScale(1);
}

// With 5 pages, position -1 shows 4 and position 5 shows 0. Position 7 keeps the current page, yet
// that page is filled again and the delegate is told. With no pages nothing is filled, but the
// delegate still gets the current index.
void ImageBrowerView::setCurIndex(std::int64_t position) {
    const auto count = static_cast<std::int64_t>(imgSource_->size());
    if (position >= 0 && position < count) {
        curIndex_ = position;
    } else if (count > 0 && position == -1) {
        curIndex_ = count - 1;
    } else if (count > 0 && position == count) {
        curIndex_ = 0;
    }
    if (count > 0) {
        fill(curIndex_);
    }
    if (const auto delegate = imageBrowerViewDelegate()) {
        delegate->browerViewSelectedAtIndex(static_cast<std::int32_t>(curIndex_));
    }
}

ui::ImagePtr ImageBrowerView::pictureAt(const std::string& path) {
    auto picture = ui::Image::imageWithContentsOfFile(path);
    return picture->isEmpty() ? ui::Image::imageNamed("login_password") : picture;
}

// Expects a position inside a list that is not empty; the checked access to the paths throws
// otherwise.
void ImageBrowerView::fill(std::int64_t position) {
    const auto model = modelBookStudy_.lock();
    const auto shown = static_cast<std::int32_t>(position);
    if (model) {
        // Followed before the pictures are asked for: a page not shown before then finds its
        // picture in the layout parse its readers share.
        model->followPageAtPosition(shown);
    }
    const auto count = static_cast<std::int64_t>(imgSource_->size());
    const auto at = [&](std::int64_t index) {
        return pictureAt(imgSource_->at(static_cast<std::size_t>(index)));
    };
    // The neighbours wrap too: with one page all three views show it, and with two pages both
    // sides show the other one.
    const std::int64_t previous = position == 0 ? count - 1 : position - 1;
    const std::int64_t next = position == count - 1 ? 0 : position + 1;
    left_->setImage(at(previous));
    center_->setImage(at(position));
    right_->setImage(at(next));

    // Without this, a page that gets no lists below would show those of the page before it.
    center_->clearLists();
    if (!model) {
        return;
    }
    // With 3 covers, position 4 gives 1 and gets no lists, while position 5 gives 2 and is the
    // first to get them.
    const std::int64_t page = position - model->countCovers();
    if (page >= 2) {
        // The readers follow the module unit that followPageAtPosition has just set.
        const auto index = static_cast<std::int32_t>(page);
        center_->arrListenBlocks = model->getBlockInfosWithContentPageIndex(index);
        center_->arrMenus = model->getMenusWithContentPageIndex(index);
        center_->arrTranslates = model->getTranslateWithContentPageIndex(index);
        center_->arrLanguage = model->getGrammarWithContentPageIndex(index);
        center_->arrWords = model->getNewWordsWithContentPageIndex(index);
        center_->setModelBookStudy(model);
    }
    // Also called for pages without lists, so that a menu layer made earlier drops its old
    // buttons.
    showMenusLayer();
    // Rebuilds the layer of the current mode alone; a layer of another mode keeps its buttons
    // until it is dismissed.
    switch (type_) {
        case 0:
            showReadLayer();
            break;
        case 1:
            showTranslateLayer();
            break;
        case 2:
            showWordLayer();
            break;
        case 3:
            showLanguageLayer();
            break;
        default:
            break;
    }
}

// The show and dismiss calls act on the centre view, the one that fill gives lists to.
void ImageBrowerView::showReadLayer() {
    center_->addListenLayer();
}

void ImageBrowerView::showMenusLayer() {
    center_->addMenuLayer();
}

void ImageBrowerView::showTranslateLayer() {
    center_->addTranslateLayer();
}

void ImageBrowerView::showWordLayer() {
    center_->addWordLayer();
}

void ImageBrowerView::showLanguageLayer() {
    center_->addLanguageLayer();
}

void ImageBrowerView::dismissReadLayer() {
    center_->dismissListenLayer();
}

void ImageBrowerView::dismissMenusLayer() {
    center_->dismissMenuLayer();
}

void ImageBrowerView::dismissTranslateLayer() {
    center_->dismissTranslateLayer();
}

void ImageBrowerView::dismissWordLayer() {
    center_->dismissWordLayer();
}

void ImageBrowerView::dismissLanguageLayer() {
    center_->dismissLanguageLayer();
}

void ImageBrowerView::scrollViewDidScroll(ui::ScrollView& scrollView) {
    (void)scrollView;
    NotificationCenter::defaultCenter().post(kNotifHidePopView);
}

void ImageBrowerView::scrollViewDidEndDecelerating(ui::ScrollView& scrollView) {
    if (&scrollView != this) {
        return;
    }
    const double width = frame().size.width;
    // With a width of 300, a rest offset of 600 gives 1, 0 gives -1 and 300 gives 0. Truncation
    // turns a partial move, such as 400, into 0.
    const auto step = static_cast<std::int64_t>(std::trunc(contentOffset().x / width - 1));
    setCurIndex(curIndex_ + step);
    // The centre view now holds the picture just swiped to, so jumping back to the middle keeps
    // the same page in sight and leaves room to swipe either way.
    setContentOffset({width, 0});
    center_->setZoomScale(1);
    NotificationCenter::defaultCenter().post(kNotifHidePopView);
}

}  // namespace parlivo
