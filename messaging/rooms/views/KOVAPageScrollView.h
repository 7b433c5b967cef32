#pragma once

#include <memory>
#include <string>

#include "platform/ui/ScrollView.h"

namespace parlivo {

namespace ui {
class GestureRecognizer;
}

// The scroll view of a page view. Its gestures give way to those of a table's rows: a page
// scroll waits for the failure of any recogniser on a view that sits directly in a table view.
class KOVAPageScrollView : public ui::ScrollView {
  public:
    using ui::ScrollView::ScrollView;
    std::string kindName() const override { return "KOVAPageScrollView"; }

    // Whether this view's `gestureRecognizer` waits for `otherGestureRecognizer` to fail.
    bool gestureRecognizer_shouldRequireFailureOfGestureRecognizer(
        ui::GestureRecognizer& gestureRecognizer, ui::GestureRecognizer& otherGestureRecognizer);

  protected:
    void setUp() override;

  private:
    class PanRule;
    std::shared_ptr<PanRule> panRule_;
};

}  // namespace parlivo
