#include "app/MyAdView.h"

#include <cmath>

#include "platform/ui/Image.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/TapGestureRecognizer.h"
#include "platform/widgets/RemoteImage.h"

namespace parlivo {

MyAdView::~MyAdView() {
    if (timer_) {
        timer_->invalidate();
    }
}

void MyAdView::setUp() {
    ui::View::setUp();
    setBackgroundColor(ui::Color::whiteColor());
}

bool MyAdView::imgIsOnline(const std::string& text) {
    return text.find("http") != std::string::npos;
}

void MyAdView::addImagePage(std::int64_t page, const std::string& image, std::optional<std::int64_t> index) {
    const ui::Size size = bounds().size;
    auto imageView =
        ui::ImageView::create({static_cast<double>(page) * size.width, 0, size.width, size.height});
    if (imgIsOnline(image)) {
        RemoteImage::setImage(imageView, image);
    } else {
        imageView->setImage(ui::Image::imageNamed(image));
    }
    if (index) {
        imageView->setTag(static_cast<int>(*index));
        imageView->setUserInteractionEnabled(true);
        auto tap = std::make_shared<ui::TapGestureRecognizer>();
        tap->addTarget(weak_from_this(),
                       [this](ui::GestureRecognizer& recognizer) { imagePressed(recognizer); });
        imageView->addGestureRecognizer(tap);
    }
    scrollView_->addSubview(imageView);
}

void MyAdView::drawAdViewWithNameArray_urlArray_animationDurtion(const std::vector<std::string>&,
                                                                 const std::vector<std::string>& urls,
                                                                 double seconds) {
    numberOfImages_ = static_cast<std::int64_t>(urls.size());
    if (urls.empty()) {
        return;
    }
    const auto [w, h] = bounds().size;
    const std::int64_t n = numberOfImages_;
    scrollView_ = ui::ScrollView::create(bounds());
    scrollView_->setBounces(true);
    scrollView_->setPagingEnabled(true);
    scrollView_->setUserInteractionEnabled(true);
    scrollView_->setShowsHorizontalScrollIndicator(false);
    scrollView_->setShowsVerticalScrollIndicator(false);
    scrollView_->setDelegate(std::static_pointer_cast<MyAdView>(shared_from_this()));
    addSubview(scrollView_);

    pageControl_ = ui::PageControl::create({0, h - 20, w, 20});
    pageControl_->setCurrentPageIndicatorTintColor(ui::Color::redColor());
    pageControl_->setPageIndicatorTintColor(ui::Color::blackColor());
    pageControl_->setNumberOfPages(static_cast<int>(n));
    pageControl_->setCurrentPage(0);
    addSubview(pageControl_);

    addImagePage(0, urls.back(), std::nullopt);
    for (std::int64_t i = 0; i < n; ++i) {
        addImagePage(i + 1, urls[static_cast<std::size_t>(i)], i);
    }
    addImagePage(n + 1, urls.front(), std::nullopt);

    scrollView_->setContentSize({w * static_cast<double>(n + 2), h});
    scrollView_->setContentOffset({0, 0});
    showPage(1);

    timer_ = Timer::scheduled(seconds, true, [weakSelf = weak_from_this()](Timer&) {
        if (const auto self = std::static_pointer_cast<MyAdView>(weakSelf.lock())) {
            self->timerActins();
        }
    });
}

void MyAdView::showPage(std::int64_t page) {
    const ui::Size size = scrollView_->frame().size;
    scrollView_->scrollRectToVisible_animated(
        {static_cast<double>(page) * size.width, 0, size.width, size.height}, false);
}

std::int64_t MyAdView::pageOfOffset() const {
    const double w = scrollView_->frame().size.width;
    const double x = scrollView_->contentOffset().x;
    return static_cast<std::int64_t>(std::floor((x - w / static_cast<double>(numberOfImages_ + 2)) / w)) + 1;
}

void MyAdView::scrollViewDidScroll(ui::ScrollView&) {
    if (pageControl_) {
        pageControl_->setCurrentPage(static_cast<int>(pageOfOffset() - 1));
    }
}

void MyAdView::scrollViewDidEndDecelerating(ui::ScrollView&) {
    const std::int64_t page = pageOfOffset();
    if (page == 0) {
        showPage(numberOfImages_);
    } else if (page == numberOfImages_ + 1) {
        showPage(1);
    }
}

void MyAdView::timerActins() {
    const int current = pageControl_->currentPage();
    pageControl_->setCurrentPage(current < numberOfImages_ - 1 ? current + 1 : 0);
    turnPage();
}

void MyAdView::turnPage() {
    showPage(pageControl_->currentPage() + 1);
}

void MyAdView::imagePressed(ui::GestureRecognizer& recognizer) {
    const auto target = delegate();
    const auto view = recognizer.view();
    if (target && view) {
        target->myAdViewTappedAtIndex(view->tag());
    }
}

}  // namespace parlivo
