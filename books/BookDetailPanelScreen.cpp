#include "books/BookDetailPanelScreen.h"

#include <utility>

#include "books/BookInfoView2.h"
#include "books/BookScreenDownloads.h"
#include "foundation/views/FormMetrics.h"
#include "library/ModelBookInfoDetail.h"
#include "platform/ui/Color.h"

namespace parlivo {

BookDetailPanelScreen::BookDetailPanelScreen() : detailOfBook_(std::make_shared<ModelBookInfoDetail>()) {}

BookDetailPanelScreen::~BookDetailPanelScreen() = default;

void BookDetailPanelScreen::setDetailOfBook(std::shared_ptr<ModelBookInfoDetail> detail) {
    detailOfBook_ = std::move(detail);
}

void BookDetailPanelScreen::setUpViews() {
    viewDetail_ = ui::make<BookInfoView2>(FormMetrics::formFrameFor(*this));
    viewDetail_->setBackgroundColor(ui::Color::whiteColor());
    viewDetail_->setModel(detailOfBook_);
    viewDetail_->setDelegate(std::dynamic_pointer_cast<BookDetailViewDelegate>(shared_from_this()));
    view()->addSubview(viewDetail_);
}

void BookDetailPanelScreen::loadData() {
    bookscreen::loadDetail(*this, *detailOfBook_, [this](std::shared_ptr<ModelBookInfoDetail> detail) {
        detailOfBook_ = std::move(detail);
        viewDetail_->setModel(detailOfBook_);
        viewDetail_->setNeedsDisplay();
    });
}

}  // namespace parlivo
