#include "books/V3_BookOnlineController.h"

#include <algorithm>
#include <memory>

#include <unicode/coll.h>
#include <unicode/locid.h>
#include <unicode/unistr.h>

#include "api/NetworkServiceBooks.h"
#include "books/V3_BookDetailController.h"
#include "foundation/views/FormMetrics.h"
#include "foundation/views/HudTessal.h"
#include "foundation/views/UIAlertViewBlocks.h"
#include "library/ModelBookInfoDetail.h"
#include "platform/core/Localization.h"
#include "platform/core/WeakCallback.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/SwipeGestureRecognizer.h"

namespace parlivo {

namespace {

// By category code, ignoring case, in the device's collation: "1l", "3l", "jh".
void sortByCategory(std::vector<std::shared_ptr<BookStoreInfo>>& categories) {
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<icu::Collator> collator(icu::Collator::createInstance(icu::Locale::getDefault(), status));
    if (U_FAILURE(status) || !collator) {
        return;
    }
    collator->setStrength(icu::Collator::SECONDARY);
    std::stable_sort(categories.begin(), categories.end(), [&](const auto& a, const auto& b) {
        UErrorCode compareStatus = U_ZERO_ERROR;
        return collator->compare(icu::UnicodeString::fromUTF8(a->category()),
                                 icu::UnicodeString::fromUTF8(b->category()), compareStatus) == UCOL_LESS;
    });
}

}  // namespace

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
    addGestureRecognizer();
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

void V3_BookOnlineController::addGestureRecognizer() {
    for (const auto direction : {ui::SwipeGestureRecognizer::Left, ui::SwipeGestureRecognizer::Right}) {
        auto swipe = std::make_shared<ui::SwipeGestureRecognizer>();
        swipe->setDirection(direction);
        swipe->addTarget(weak_from_this(),
                         [this](ui::GestureRecognizer& recognizer) { handleSwipes(recognizer); });
        view()->addGestureRecognizer(swipe);
    }
}

void V3_BookOnlineController::loadData(bool refresh) {
    const auto navigation = navigationController();
    if (refresh && navigation) {
        HudTessal::showLoadingHUDAddedToView_tipStr_animated(navigation->view(), "正在刷新...", true);
    }
    const auto hideLoading = [this] {
        if (const auto navigation = navigationController()) {
            HudTessal::showTipsHiddenFromView(navigation->view());
        }
    };
    // A refusal is no catalogue, not an empty one.
    requests().send(NetworkServiceBooks::requestBookGetAllOnlineBooksWithUser_success_failure, 0,
                    whenReceived([this, hideLoading](const NetworkServiceBooks::Categories& categories) {
                        hideLoading();
                        showCatalogue(categories);
                    })
                        .onFailure(hideLoading)
                        .onFailure([this] { showFailure(); }));
}

void V3_BookOnlineController::showCatalogue(std::vector<std::shared_ptr<BookStoreInfo>> categories) {
    sortByCategory(categories);
    array_kinds_books_ = std::move(categories);
    if (viewStore_) {
        viewStore_->setArrayStoreInfo(array_kinds_books_);
        viewStore_->drawHeaderSegmentView();
        viewStore_->segmentSelectedWithIndex(curSelectCategoryBook_);
    }
    booksCategoryChangedTo(curSelectCategoryBook_);
}

void V3_BookOnlineController::showFailure() {
    UIAlertViewBlocks::showAlertViewWithTitle_message_cancelButtonTitle_otherButtonTitles_onDismiss_onCancel(
        "", "网络异常，未获取到相关数据", std::nullopt, {"确定"},
        weakCallback(weak_from_this(),
                     [this](int) {
                         if (const auto navigation = navigationController()) {
                             navigation->popViewControllerAnimated(true);
                         }
                     }),
        {});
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

void V3_BookOnlineController::handleSwipes(ui::GestureRecognizer& recognizer) {
    const auto& swipe = static_cast<ui::SwipeGestureRecognizer&>(recognizer);
    std::int32_t index = curSelectCategoryBook_;
    if (swipe.direction() == ui::SwipeGestureRecognizer::Left) {
        if (index > 1) {
            return;
        }
        ++index;
    } else if (swipe.direction() == ui::SwipeGestureRecognizer::Right) {
        if (index == 0) {
            return;
        }
        --index;
    } else {
        return;
    }
    booksCategoryChangedTo(index);
    viewStore_->segmentSelectedWithIndex(index);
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
