#include "books/store/BookStoreController.h"

#include "books/CatalogueScreen.h"
#include "books/detail/BookDetailController.h"
#include "books/detail/BookInfoController.h"
#include "foundation/views/FormMetrics.h"
#include "platform/core/Localization.h"
#include "platform/ui/NavigationController.h"

namespace parlivo {

BookStoreController::BookStoreController() {
    setEdgesForExtendedLayout(ui::RectEdgeNone);
}

void BookStoreController::viewDidLoad() {
    BaseViewController::viewDidLoad();
    setStanderBackButton();
    setTitle(localizedString("在线书库"));
    view()->setBackgroundColor(ui::Color::clearColor());
    setRightStanderImgButton_selectImg_withSel("refresh.png", "refresh.png",
                                               [this] { refreshResourceData(); });
    CatalogueScreen::addSwipes(
        *this, [this](ui::SwipeGestureRecognizer::Direction direction) { handleSwipes(direction); });
    arrayBooksData_.clear();
    arrayStoreBooks_.clear();
    layoutView();
}

void BookStoreController::viewWillAppear(bool animated) {
    BaseViewController::viewWillAppear(animated);
    loadData(false);
}

void BookStoreController::layoutView() {
    viewStore_ = ui::make<BooksListOnLineView>(FormMetrics::formFrameFor(*this));
    viewStore_->setBackgroundColor(ui::Color::whiteColor());
    viewStore_->setDelegate(std::dynamic_pointer_cast<BooksListViewDelegate>(shared_from_this()));
    viewStore_->setBooksOfType(BooksListView::kBooksOfOnline);
    viewStore_->setArrayStoreInfo(arrayStoreBooks_);
    viewStore_->drawHeaderSegmentView();
    booksOnlineSegmentSelect(initSelectedIndex_);
    viewStore_->segmentSelectedWithIndex(initSelectedIndex_);
    view()->addSubview(viewStore_);
}

void BookStoreController::loadData(bool showsTip) {
    CatalogueScreen::load(*this, showsTip, [this](CatalogueScreen::Categories categories) {
        showCatalogue(std::move(categories));
    });
}

void BookStoreController::showCatalogue(std::vector<std::shared_ptr<BookStoreInfo>> categories) {
    arrayStoreBooks_ = std::move(categories);
    if (viewStore_) {
        viewStore_->setArrayStoreInfo(arrayStoreBooks_);
        viewStore_->drawHeaderSegmentView();
        viewStore_->segmentSelectedWithIndex(initSelectedIndex_);
    }
    booksOnlineSegmentSelect(initSelectedIndex_);
}

void BookStoreController::booksOnlineSegmentSelect(std::int32_t index) {
    if (index < 0 || static_cast<std::size_t>(index) >= arrayStoreBooks_.size()) {
        return;
    }
    initSelectedIndex_ = index;
    arrayBooksData_ = arrayStoreBooks_[static_cast<std::size_t>(index)]->books();
    viewStore_->setArrayDataSources(arrayBooksData_);
}

void BookStoreController::booksInIndexIsSelect(std::int64_t index) {
    if (index < 0 || static_cast<std::size_t>(index) >= arrayBooksData_.size()) {
        return;
    }
    auto detail = std::make_shared<BookDetailController>();
    detail->setHidesBottomBarWhenPushed(true);
    detail->detailOfBook()->setCode(arrayBooksData_[static_cast<std::size_t>(index)]->code());
    if (const auto navigation = navigationController()) {
        navigation->pushViewController_animated(detail, true);
    }
}

void BookStoreController::bookSelectedWithBookId(std::int32_t bookId) {
    auto info = std::make_shared<BookInfoController>();
    info->setHidesBottomBarWhenPushed(true);
    info->modelBook()->setBookId(std::to_string(bookId));
    if (const auto navigation = navigationController()) {
        navigation->pushViewController_animated(info, true);
    }
}

void BookStoreController::handleSwipes(ui::SwipeGestureRecognizer::Direction direction) {
    const auto index = CatalogueScreen::categoryAfterSwipe(initSelectedIndex_, direction);
    if (!index) {
        return;
    }
    // The index moves even past the list, where it shows nothing new and marks no button.
    initSelectedIndex_ = *index;
    booksOnlineSegmentSelect(*index);
    viewStore_->segmentSelectedWithIndex(*index);
}

}  // namespace parlivo
