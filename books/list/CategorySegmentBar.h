#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "library/BookStoreInfo.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/View.h"

namespace parlivo {

// The catalogue's bar of category buttons (tags from 1000, at most three in view, the bar does
// not scroll to the rest) with the marker under the chosen one; both catalogue views draw it.
// It lives inside its host view.
struct CategorySegmentBar {
    static constexpr int kFirstButtonTag = 1000;

    std::shared_ptr<ui::ScrollView> viewSegment;
    std::shared_ptr<ui::View> viewSegmentSelectedLine;
    std::int32_t selectedIndex = 0;

    static double height();
    // Replaces the bar drawn earlier on `host`, marking `selectedIndex`; an empty list leaves
    // none. A tapped button is marked, then reports its index.
    void draw(ui::View& host, const std::vector<std::shared_ptr<BookStoreInfo>>& categories,
              std::function<void(std::int32_t)> tapped);
    // Marks the index's button, and no button when the index has none.
    void select(std::int32_t index);
};

}  // namespace parlivo
