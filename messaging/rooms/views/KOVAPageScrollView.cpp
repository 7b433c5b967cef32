#include "messaging/rooms/views/KOVAPageScrollView.h"

#include <memory>

#include "platform/ui/GestureRecognizer.h"
#include "platform/ui/TableView.h"

namespace parlivo {

bool KOVAPageScrollView::gestureRecognizer_shouldRequireFailureOfGestureRecognizer(
    ui::GestureRecognizer&, ui::GestureRecognizer& otherGestureRecognizer) {
    const auto view = otherGestureRecognizer.view();
    const auto parent = view ? view->superview() : nullptr;
    return std::dynamic_pointer_cast<ui::TableView>(parent) != nullptr;
}

}  // namespace parlivo
