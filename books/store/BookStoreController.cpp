/*
 * Shows the online catalogue one category at a time. Each appearance loads the categories;
 * showCatalogue stores them, redraws the bar and selects again by initSelectedIndex_, which all
 * ways of changing category share. The selected category's books are kept in arrayBooksData_, and
 * a tapped row is looked up there to open the book's detail. Taps on the bar and swipes both end
 * in booksOnlineSegmentSelect.
 */
#include "books/store/BookStoreController.h"

#include "books/CatalogueScreen.h"
#include "books/detail/BookDetailController.h"
#include "books/detail/BookInfoController.h"
#include "foundation/views/FormMetrics.h"
#include "platform/ui/NavigationController.h"

namespace parlivo {

BookStoreController::BookStoreController() {
    setEdgesForExtendedLayout(ui::RectEdgeNone);
}

void BookStoreController::viewDidLoad() {
    BaseViewController::viewDidLoad();
    CatalogueScreen::setUpScreen(
        *this, [this] { refreshResourceData(); },
        [this](ui::SwipeGestureRecognizer::Direction direction) { handleSwipes(direction); });
    arrayBooksData_.clear();
    arrayStoreBooks_.clear();
    layoutView();
}

void BookStoreController::viewWillAppear(bool animated) {
    BaseViewController::viewWillAppear(animated);
    // Loads without a tip, as the user did not ask for it.
    loadData(false);
}

void BookStoreController::layoutView() {
    viewStore_ = ui::make<BooksListOnLineView>(FormMetrics::formFrameFor(*this));
    viewStore_->setBackgroundColor(ui::Color::whiteColor());
    viewStore_->setDelegate(std::dynamic_pointer_cast<BooksListViewDelegate>(shared_from_this()));
    viewStore_->setBooksOfType(BooksListView::kBooksOfOnline);
    // The list was cleared just before, so this first draw has no categories; the bar appears when
    // a load brings some.
    CatalogueScreen::drawCategories(*viewStore_, arrayStoreBooks_, initSelectedIndex_);
    booksOnlineSegmentSelect(initSelectedIndex_);
    view()->addSubview(viewStore_);
}

void BookStoreController::loadData(bool showsTip) {
    CatalogueScreen::load(*this, showsTip, [this](CatalogueScreen::Categories categories) {
        showCatalogue(std::move(categories));
    });
}

void BookStoreController::showCatalogue(std::vector<std::shared_ptr<BookStoreInfo>> categories) {
    // The index is left alone, so a reload keeps the user's place: with index 2 chosen, the third
    // of the new categories is shown.
    arrayStoreBooks_ = std::move(categories);
    if (viewStore_) {
        CatalogueScreen::drawCategories(*viewStore_, arrayStoreBooks_, initSelectedIndex_);
    }
    booksOnlineSegmentSelect(initSelectedIndex_);
}

void BookStoreController::booksOnlineSegmentSelect(std::int32_t index) {
    const auto* category = CatalogueScreen::categoryAt(arrayStoreBooks_, index);
    // An index without a category leaves the current books and index as they were.
    if (category == nullptr) {
        return;
    }
    initSelectedIndex_ = index;
    // Stored along with what the grid shows, so that the row of a tap finds the book the user
    // sees.
    arrayBooksData_ = category->books();
    viewStore_->setArrayDataSources(arrayBooksData_);
}

void BookStoreController::booksInIndexIsSelect(std::int64_t index) {
    if (index < 0 || static_cast<std::size_t>(index) >= arrayBooksData_.size()) {
        return;
    }
    auto detail = std::make_shared<BookDetailController>();
    // Has to be set before the push, which is when the bar's hiding is decided.
    detail->setHidesBottomBarWhenPushed(true);
    detail->detailOfBook()->setCode(arrayBooksData_[static_cast<std::size_t>(index)]->code());
    // Outside a navigation controller there is nowhere to push, and the new screen is simply
    // dropped.
    if (const auto navigation = navigationController()) {
        navigation->pushViewController_animated(detail, true);
    }
}

void BookStoreController::bookSelectedWithBookId(std::int32_t bookId) {
    auto info = std::make_shared<BookInfoController>();
    info->setHidesBottomBarWhenPushed(true);
    // The info screen takes its book by id as text, so 42 becomes "42", whereas the detail screen
    // above gets the book's code.
    info->modelBook()->setBookId(std::to_string(bookId));
    if (const auto navigation = navigationController()) {
        navigation->pushViewController_animated(info, true);
    }
}

void BookStoreController::handleSwipes(ui::SwipeGestureRecognizer::Direction direction) {
    const auto index = CatalogueScreen::categoryAfterSwipe(initSelectedIndex_, direction);
    // No value means that the swipe changes nothing.
    if (!index) {
        return;
    }
    // The index moves even past the list, where it shows nothing new and marks no button.
    initSelectedIndex_ = *index;
    booksOnlineSegmentSelect(*index);
    // A tapped button marks itself, but a swipe touches no button, so the bar has to be told.
    viewStore_->segmentSelectedWithIndex(*index);
}

}  // namespace parlivo
