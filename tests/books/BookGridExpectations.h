#pragma once

#include <gtest/gtest.h>

#include "platform/ui/CollectionView.h"

namespace parlivo::testing {

// The grid's first item has that size at that left margin, and its third stands in the same
// row. The window keeps the phone's size, so the grid is read from its layout.
inline void expectFirstRowOfThree(ui::CollectionView& grid, ui::Size item, double left) {
    const auto firstItem = grid.layoutAttributesForItemAtIndexPath({0, 0});
    const auto thirdItem = grid.layoutAttributesForItemAtIndexPath({0, 2});
    ASSERT_TRUE(firstItem && thirdItem);
    EXPECT_EQ(firstItem->frame.size, item);
    EXPECT_DOUBLE_EQ(firstItem->frame.minX(), left);
    EXPECT_DOUBLE_EQ(thirdItem->frame.minY(), firstItem->frame.minY());
}

}  // namespace parlivo::testing
