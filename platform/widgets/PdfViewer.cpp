/*
 * Builds the page area and the page label, then moves through the document by changing a
 * zero-based index. Swipes and direct calls both go through goToNextPage and goToPreviousPage,
 * which keep the index in range, because showPage stores what it is given unchecked.
 */
#include "platform/widgets/PdfViewer.h"

#include <string>

#include "platform/ui/Color.h"
#include "platform/ui/SwipeGestureRecognizer.h"

namespace parlivo {

void PdfViewer::viewDidLoad() {
    ViewController::viewDidLoad();
    const ui::Rect bounds = view()->bounds();
    // In a view of 320 by 480 the page area is 280 by 400 and ends at y = 420, 10 points above the
    // label at 430.
    pageView_ = ui::View::create({20, 20, bounds.size.width - 40, bounds.size.height - 80});
    pageView_->setBackgroundColor(ui::Color::whiteColor());
    pageView_->setAccessibilityIdentifier("pdfPage");
    pageView_->setAutoresizingMask(ui::FlexibleWidth | ui::FlexibleHeight);
    view()->addSubview(pageView_);
    pageLabel_ = ui::Label::create({0, bounds.size.height - 50, bounds.size.width, 30});
    pageLabel_->setTextAlignment(ui::TextAlignment::Center);
    pageLabel_->setAutoresizingMask(ui::FlexibleWidth | ui::FlexibleTopMargin);
    view()->addSubview(pageLabel_);
    for (const auto direction : {ui::SwipeGestureRecognizer::Left, ui::SwipeGestureRecognizer::Right}) {
        auto swipe = std::make_shared<ui::SwipeGestureRecognizer>();
        swipe->setDirection(direction);
        swipe->addTarget(weak_from_this(), [this, direction](ui::GestureRecognizer&) {
            if (direction == ui::SwipeGestureRecognizer::Left) {
                goToNextPage();
            } else {
                goToPreviousPage();
            }
        });
        view()->addGestureRecognizer(swipe);
    }
    showPage(0);
}

void PdfViewer::goToNextPage() {
    // Adding to the index avoids subtracting from an unsigned count. Of 3 pages, index 1 moves to
    // 2 and index 2 stays.
    if (currentPage_ + 1 < document_->numberOfPages()) {
        showPage(currentPage_ + 1);
    }
}

void PdfViewer::goToPreviousPage() {
    if (currentPage_ > 0) {
        showPage(currentPage_ - 1);
    }
}

void PdfViewer::showPage(std::size_t index) {
    currentPage_ = index;
    // There is no label until viewDidLoad has run, yet the page may be changed before that.
    if (pageLabel_) {
        pageLabel_->setText(std::to_string(index + 1) + " / " + std::to_string(document_->numberOfPages()));
    }
}

}  // namespace parlivo
