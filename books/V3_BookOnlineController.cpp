#include "books/V3_BookOnlineController.h"

#include <memory>

#include "books/CatalogueScreen.h"
#include "books/V3_BookDetailController.h"
#include "foundation/views/FormMetrics.h"
#include "library/ModelBookInfoDetail.h"
#include "platform/core/Localization.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/SwipeGestureRecognizer.h"

namespace parlivo {

V3_BookOnlineController::V3_BookOnlineController() {
    setEdgesForExtendedLayout(ui::RectEdgeNone);
}

void V3_BookOnlineController::viewDidLoad() {
    BaseViewController::viewDidLoad();
    setStanderBackButton();
    setTitle(localizedString("在线书库"));
    view()->setBackgroundColor(ui::Color::clearColor());
    setRightStanderImgButton_selectImg_withSel("refresh.png", "refresh.png",
                                               [this] { refreshResourceData(); });
    CatalogueScreen::addSwipes(
        *this, [this](ui::SwipeGestureRecognizer::Direction direction) { handleSwipes(direction); });
    array_kinds_books_.clear();
    array_cur_Select_books_.clear();
    loadData(false);
    setUpViews();
}

void V3_BookOnlineController::setUpViews() {
    viewStore_ = ui::make<V3_BookOnlineView>(FormMetrics::formFrameFor(*this));
    viewStore_->setBackgroundColor(ui::Color::whiteColor());
    viewStore_->setDelegate(std::dynamic_pointer_cast<V3_BookOperationDelegate>(shared_from_this()));
    viewStore_->setArrayStoreInfo(array_kinds_books_);
    viewStore_->drawHeaderSegmentView();
    booksCategoryChangedTo(curSelectCategoryBook_);
    viewStore_->segmentSelectedWithIndex(curSelectCategoryBook_);
    view()->addSubview(viewStore_);
}

void V3_BookOnlineController::loadData(bool refresh) {
    CatalogueScreen::load(*this, refresh, [this](CatalogueScreen::Categories categories) {
        showCatalogue(std::move(categories));
    });
}

void V3_BookOnlineController::showCatalogue(std::vector<std::shared_ptr<BookStoreInfo>> categories) {
    array_kinds_books_ = std::move(categories);
    if (viewStore_) {
        viewStore_->setArrayStoreInfo(array_kinds_books_);
        viewStore_->drawHeaderSegmentView();
        viewStore_->segmentSelectedWithIndex(curSelectCategoryBook_);
    }
    booksCategoryChangedTo(curSelectCategoryBook_);
}

void V3_BookOnlineController::booksCategoryChangedTo(std::int32_t index) {
    if (index < 0 || static_cast<std::size_t>(index) >= array_kinds_books_.size()) {
        return;
    }
    curSelectCategoryBook_ = index;
    array_cur_Select_books_ = array_kinds_books_[static_cast<std::size_t>(index)]->books();
    if (viewStore_) {
        viewStore_->setArrayDataSources(loadBooksData());
    }
}

void V3_BookOnlineController::handleSwipes(ui::SwipeGestureRecognizer::Direction direction) {
    const auto index = CatalogueScreen::categoryAfterSwipe(curSelectCategoryBook_, direction);
    if (!index) {
        return;
    }
    booksCategoryChangedTo(*index);
    viewStore_->segmentSelectedWithIndex(*index);
}

void V3_BookOnlineController::booksInIndexIsSelect(std::int64_t index) {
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
