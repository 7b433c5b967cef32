/*
 * Loads, sorts and steps through the online catalogue without keeping any state: the calling
 * screen holds the categories and the current index. A load sends one request; a received list is
 * copied, sorted and handed to the caller, while a failure leads to an alert that closes the
 * screen. Swipes set up here only report their direction, and the caller turns that into a new
 * index and then looks up the category.
 */
#include "books/CatalogueScreen.h"

#include <algorithm>

#include <unicode/coll.h>
#include <unicode/locid.h>
#include <unicode/unistr.h>

#include "api/NetworkServiceBooks.h"
#include "foundation/BaseViewController.h"
#include "foundation/views/HudTessal.h"
#include "foundation/views/UIAlertViewBlocks.h"
#include "platform/core/Localization.h"
#include "platform/core/WeakCallback.h"
#include "platform/ui/BundleImageName.h"
#include "platform/ui/Color.h"
#include "platform/ui/NavigationController.h"

namespace parlivo {

namespace {

// Compares by the rules of the default locale. Secondary strength ignores case but not accents, so
// "1L" equals "1l", and the stable sort leaves equal codes in the order received. Without a
// collator the list keeps the order in which it came.
void sortByCategory(CatalogueScreen::Categories& categories) {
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

// The tip sits on the navigation controller's view, so it must be hidden there and not on the
// screen's own view.
void hideTips(BaseViewController& screen) {
    if (const auto navigation = screen.navigationController()) {
        HudTessal::showTipsHiddenFromView(navigation->view());
    }
}

void showFailure(BaseViewController& screen) {
    UIAlertViewBlocks::showAlertViewWithTitle_message_cancelButtonTitle_otherButtonTitles_onDismiss_onCancel(
        "", "网络异常，未获取到相关数据", std::nullopt, {"确定"},
        weakCallback(screen.weak_from_this(),
                     [&screen](int) {
                         if (const auto navigation = screen.navigationController()) {
                             navigation->popViewControllerAnimated(true);
                         }
                     }),
        {});
}

}  // namespace

void CatalogueScreen::load(BaseViewController& screen, bool refresh, std::function<void(Categories)> shown) {
    const auto navigation = screen.navigationController();
    // Only the tip depends on this: the request goes out on a first load and without a navigation
    // controller too.
    if (refresh && navigation) {
        HudTessal::showLoadingHUDAddedToView_tipStr_animated(navigation->view(), "正在刷新...", true);
    }
    // Replies run only while the screen lives.
    screen.requests().send(NetworkServiceBooks::requestBookGetAllOnlineBooksWithUser_success_failure, 0,
                           whenReceived([&screen, shown = std::move(shown)](const Categories& received) {
                               // Runs on success and on failure alike, before anything else is
                               // shown, or the loading tip would stay up.
                               hideTips(screen);
                               // The received list is const, so sorting needs a copy. The copy
                               // shares the category objects.
                               Categories categories = received;
                               sortByCategory(categories);
                               shown(std::move(categories));
                           }).onFailure([&screen] {
                               hideTips(screen);
                               showFailure(screen);
                           }));
}

void CatalogueScreen::setUpScreen(BaseViewController& screen, std::function<void()> refresh,
                                  std::function<void(ui::SwipeGestureRecognizer::Direction)> swiped) {
    screen.setStanderBackButton();
    screen.setTitle(localizedString("在线书库"));
    screen.view()->setBackgroundColor(ui::Color::clearColor());
    screen.setRightStanderImgButton_selectImg_withSel(ui::bundleImageName("refresh.png"),
                                                      ui::bundleImageName("refresh.png"), std::move(refresh));
    // Both recognizers need the callback but it can be moved only once, so they share one heap
    // copy that lives as long as either handler.
    const auto report = std::make_shared<decltype(swiped)>(std::move(swiped));
    for (const auto direction : {ui::SwipeGestureRecognizer::Left, ui::SwipeGestureRecognizer::Right}) {
        auto swipe = std::make_shared<ui::SwipeGestureRecognizer>();
        swipe->setDirection(direction);
        // Each recognizer allows one direction.
        swipe->addTarget(screen.weak_from_this(),
                         [report, direction](ui::GestureRecognizer&) { (*report)(direction); });
        screen.view()->addGestureRecognizer(swipe);
    }
}

// The pointer is borrowed from the list and is valid only while the category is still owned.
const BookStoreInfo* CatalogueScreen::categoryAt(const Categories& categories, std::int32_t index) {
    if (index < 0 || static_cast<std::size_t>(index) >= categories.size()) {
        return nullptr;
    }
    return categories[static_cast<std::size_t>(index)].get();
}

std::optional<std::int32_t> CatalogueScreen::categoryAfterSwipe(
    std::int32_t index, ui::SwipeGestureRecognizer::Direction direction) {
    // Left swipes from 0 give 1, then 2, then none; right swipes from 2 give 1, then 0, then none.
    // The list's length is not known here: with two categories the result can be 2, for which
    // categoryAt returns null.
    if (direction == ui::SwipeGestureRecognizer::Left && index <= 1) {
        return index + 1;
    }
    if (direction == ui::SwipeGestureRecognizer::Right && index > 0) {
        return index - 1;
    }
    return std::nullopt;
}

}  // namespace parlivo
