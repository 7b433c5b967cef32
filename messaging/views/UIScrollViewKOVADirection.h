#pragma once

#include <memory>
#include <string>

#include "platform/ui/ScrollView.h"

namespace parlivo::UIScrollViewKOVADirection {

// Horizontal: 1 towards larger x, 2 towards smaller x; vertical: 4 towards larger y, 3 towards
// smaller y; 0 when the last move left that axis alone, and before any move.
void startObservingDirection(ui::ScrollView& scrollView);
void stopObservingDirection(ui::ScrollView& scrollView);
// Records the directions of a move of the offset; any other key path is ignored.
void observeValueForKeyPath_ofObject_change_context(const std::string& keyPath, ui::ScrollView& scrollView,
                                                    ui::Point oldOffset, ui::Point newOffset);

int horizontalScrollingDirection(const ui::ScrollView& scrollView);
void setHorizontalScrollingDirection(const ui::ScrollView& scrollView, int direction);
int verticalScrollingDirection(const ui::ScrollView& scrollView);
void setVerticalScrollingDirection(const ui::ScrollView& scrollView, int direction);

}  // namespace parlivo::UIScrollViewKOVADirection
