/*
 * Shows one book's detail on a panel, first as already held and again once the fetched detail
 * arrives. setUpViews creates the panel that loadData's callback updates, so it has to run first.
 * The screen also listens for resumed downloads until it is destroyed.
 */
#include "books/BookDetailPanelScreen.h"

#include <utility>

#include "books/BookInfoView2.h"
#include "books/BookScreenDownloads.h"
#include "foundation/views/FormMetrics.h"
#include "foundation/views/UIColorHex.h"
#include "library/ModelBookInfoDetail.h"
#include "platform/core/Localization.h"
#include "platform/core/NotificationCenter.h"
#include "platform/ui/Color.h"

namespace parlivo {

// Starts with a blank detail, so loadData has an object to dereference even if setDetailOfBook was
// never called.
BookDetailPanelScreen::BookDetailPanelScreen() : detailOfBook_(std::make_shared<ModelBookInfoDetail>()) {
    setEdgesForExtendedLayout(ui::RectEdgeNone);
}

BookDetailPanelScreen::~BookDetailPanelScreen() {
    NotificationCenter::defaultCenter().removeObserver(static_cast<const ui::Responder*>(this),
                                                       bookscreen::kUpdateAllDownloadNotification);
}

void BookDetailPanelScreen::setUpDetailScreen(std::function<void()> downloadsResumed) {
    setStanderBackButton();
    // weak_from_this() is empty during construction, so this registration cannot move into the
    // constructor.
    NotificationCenter::defaultCenter().addObserver(
        weak_from_this(), bookscreen::kUpdateAllDownloadNotification, nullptr,
        [downloadsResumed = std::move(downloadsResumed)](const Notification&) { downloadsResumed(); });
    setTitle(localizedString("书本详情"));
    view()->setBackgroundColor(UIColorHex::colorMainBg());
}

void BookDetailPanelScreen::setDetailOfBook(std::shared_ptr<ModelBookInfoDetail> detail) {
    // Leaves an existing panel unchanged; setUpViews or loadData passes it a detail.
    detailOfBook_ = std::move(detail);
}

void BookDetailPanelScreen::setUpViews() {
    viewDetail_ = ui::make<BookInfoView2>(FormMetrics::formFrameFor(*this));
    viewDetail_->setBackgroundColor(ui::Color::whiteColor());
    viewDetail_->setModel(detailOfBook_);
    // shared_from_this() throws std::bad_weak_ptr unless a shared_ptr already owns the screen.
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
