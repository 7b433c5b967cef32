/*
 * Loads the catalogue's categories, shows the books of one and opens the detail of a tapped book.
 * Header buttons, swipes and finished loads meet in booksCategoryChangedTo, which moves the
 * current index, the book list and the grid together. Loading starts before the view is built, so
 * the results are kept in members that setUpViews can draw from later.
 */
#include "books/V3_BookOnlineController.h"

#include <memory>

#include "books/CatalogueScreen.h"
#include "books/V3_BookDetailController.h"
#include "foundation/views/FormMetrics.h"
#include "library/ModelBookInfoDetail.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/SwipeGestureRecognizer.h"

namespace parlivo {

V3_BookOnlineController::V3_BookOnlineController() {
    setEdgesForExtendedLayout(ui::RectEdgeNone);
}

void V3_BookOnlineController::viewDidLoad() {
    BaseViewController::viewDidLoad();
    CatalogueScreen::setUpScreen(
        *this, [this] { refreshResourceData(); },
        [this](ui::SwipeGestureRecognizer::Direction direction) { handleSwipes(direction); });
    array_kinds_books_.clear();
    array_cur_Select_books_.clear();
    loadData(false);
    setUpViews();
}

void V3_BookOnlineController::setUpViews() {
    viewStore_ = ui::make<V3_BookOnlineView>(FormMetrics::formFrameFor(*this));
    viewStore_->setBackgroundColor(ui::Color::whiteColor());
    viewStore_->setDelegate(std::dynamic_pointer_cast<V3_BookOperationDelegate>(shared_from_this()));
    CatalogueScreen::drawCategories(*viewStore_, array_kinds_books_, curSelectCategoryBook_);
    booksCategoryChangedTo(curSelectCategoryBook_);
    view()->addSubview(viewStore_);
}

void V3_BookOnlineController::loadData(bool refresh) {
    CatalogueScreen::load(*this, refresh, [this](CatalogueScreen::Categories categories) {
        showCatalogue(std::move(categories));
    });
}

void V3_BookOnlineController::showCatalogue(std::vector<std::shared_ptr<BookStoreInfo>> categories) {
    array_kinds_books_ = std::move(categories);
    // A catalogue delivered during viewDidLoad's loadData call finds no view yet; setUpViews then
    // draws the stored categories itself.
    if (viewStore_) {
        CatalogueScreen::drawCategories(*viewStore_, array_kinds_books_, curSelectCategoryBook_);
    }
    booksCategoryChangedTo(curSelectCategoryBook_);
}

void V3_BookOnlineController::booksCategoryChangedTo(std::int32_t index) {
    const auto* category = CatalogueScreen::categoryAt(array_kinds_books_, index);
    // When there is no category at the index, the earlier index and book list stay in force.
    if (category == nullptr) {
        return;
    }
    curSelectCategoryBook_ = index;
    array_cur_Select_books_ = category->books();
    if (viewStore_) {
        viewStore_->setArrayDataSources(loadBooksData());
    }
}

void V3_BookOnlineController::handleSwipes(ui::SwipeGestureRecognizer::Direction direction) {
    const auto index = CatalogueScreen::categoryAfterSwipe(curSelectCategoryBook_, direction);
    if (!index) {
        return;
    }
    // Marking a header button does not call the delegate, so a swipe has to switch the books and
    // move the mark in two calls.
    booksCategoryChangedTo(*index);
    viewStore_->segmentSelectedWithIndex(*index);
}

void V3_BookOnlineController::booksInIndexIsSelect(std::int64_t index) {
    // The index counts within the current category: with five books, 0 to 4 open a detail while -1
    // and 5 are ignored.
    if (index < 0 || static_cast<std::size_t>(index) >= array_cur_Select_books_.size()) {
        return;
    }
    auto detail = std::make_shared<V3_BookDetailController>();
    auto model = std::make_shared<ModelBookInfoDetail>();
    model->setCode(array_cur_Select_books_[static_cast<std::size_t>(index)]->code());
    detail->setDetailOfBook(model);
    detail->setHidesBottomBarWhenPushed(true);
    if (const auto navigation = navigationController()) {
        navigation->pushViewController_animated(detail, true);
    }
}

}  // namespace parlivo
