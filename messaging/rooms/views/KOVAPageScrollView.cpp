/*
 * Makes a paging scroll yield to gestures on table rows. setUp adds a pan recogniser whose
 * delegate, a small PanRule object, passes the question on to the scroll view, which decides by
 * where the other recogniser's view sits. The rule points back weakly, so the view can own it
 * without a cycle, and it answers false once the view is gone.
 */
#include "messaging/rooms/views/KOVAPageScrollView.h"

#include <memory>

#include "platform/ui/GestureRecognizer.h"
#include "platform/ui/ScrollPanGestureRecognizer.h"
#include "platform/ui/TableView.h"

namespace parlivo {

// Puts the page scroll's own pan under the view's gesture rule.
class KOVAPageScrollView::PanRule : public ui::ScrollPanGestureRecognizerDelegate {
  public:
    explicit PanRule(std::weak_ptr<KOVAPageScrollView> scrollView) : scrollView_(std::move(scrollView)) {}
    bool gestureRecognizer_shouldRequireFailureOfGestureRecognizer(
        ui::GestureRecognizer& recognizer, ui::GestureRecognizer& otherGestureRecognizer) override {
        const auto scrollView = scrollView_.lock();
        return scrollView && scrollView->gestureRecognizer_shouldRequireFailureOfGestureRecognizer(
                                 recognizer, otherGestureRecognizer);
    }

  private:
    std::weak_ptr<KOVAPageScrollView> scrollView_;
};

void KOVAPageScrollView::setUp() {
    ui::ScrollView::setUp();
    // Held in a member so that the rule lives as long as the view, whatever the recogniser itself
    // keeps.
    panRule_ = std::make_shared<PanRule>(sharedAs<KOVAPageScrollView>());
    const auto pan = std::make_shared<ui::ScrollPanGestureRecognizer>();
    pan->setDelegate(panRule_);
    addGestureRecognizer(pan);
}

bool KOVAPageScrollView::gestureRecognizer_shouldRequireFailureOfGestureRecognizer(
    ui::GestureRecognizer&, ui::GestureRecognizer& otherGestureRecognizer) {
    // A recogniser without a view, or on a view without a parent, gives a null parent; the cast
    // then yields null and nothing is waited for.
    const auto view = otherGestureRecognizer.view();
    const auto parent = view ? view->superview() : nullptr;
    return std::dynamic_pointer_cast<ui::TableView>(parent) != nullptr;
}

}  // namespace parlivo
