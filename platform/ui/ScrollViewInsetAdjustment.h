#pragma once

#include <memory>

namespace parlivo::ui {

class ScrollView;
class View;

// What the platform does by default for a screen whose view lies under translucent bars
// (automaticallyAdjustsScrollViewInsets): the screen's content scroll view, its root view or
// else the first scroll view down the chain of first subviews, gets the height the bars cover
// as more top inset (content and indicators), and its offset moves up by as much, so that its
// content starts below the bars, where a finger reaches it. What was added is remembered, so a
// later height changes only the difference.
class ScrollViewInsetAdjustment {
  public:
    void apply(View& root, double coveredTop);

  private:
    std::weak_ptr<ScrollView> scrollView_;
    double appliedTop_ = 0;
};

}  // namespace parlivo::ui
