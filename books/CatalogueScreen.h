#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "library/BookStoreInfo.h"
#include "platform/ui/SwipeGestureRecognizer.h"

namespace parlivo {

class BaseViewController;

// The steps that the catalogue screens of both generations share.
struct CatalogueScreen {
    using Categories = std::vector<std::shared_ptr<BookStoreInfo>>;

    // Asks for the catalogue of the login user, with the loading tip "正在刷新..." when
    // `refresh`. The categories arrive sorted by code ("1l", "3l", "jh"), ignoring case. No
    // catalogue (no answer, or the server's refusal, which is not an empty one) shows
    // "网络异常，未获取到相关数据", whose button leaves the screen.
    static void load(BaseViewController& screen, bool refresh, std::function<void(Categories)> shown);
    // The screen's back button, its title "在线书库" over a clear background, the refresh button
    // calling `refresh`, and a left and a right swipe recognizer reporting to `swiped`.
    static void setUpScreen(BaseViewController& screen, std::function<void()> refresh,
                            std::function<void(ui::SwipeGestureRecognizer::Direction)> swiped);
    // Puts the categories on the view's bar, the one at `index` marked.
    template <class View>
    static void drawCategories(View& view, const Categories& categories, std::int32_t index) {
        view.setArrayStoreInfo(categories);
        view.drawHeaderSegmentView();
        view.segmentSelectedWithIndex(index);
    }
    // The category at `index`, or null when the index is outside the list.
    static const BookStoreInfo* categoryAt(const Categories& categories, std::int32_t index);
    // A left swipe advances while the index is at most 1 (never past 2, however many categories
    // there are), a right swipe goes back while above 0; otherwise none.
    static std::optional<std::int32_t> categoryAfterSwipe(std::int32_t index,
                                                          ui::SwipeGestureRecognizer::Direction direction);
};

}  // namespace parlivo
