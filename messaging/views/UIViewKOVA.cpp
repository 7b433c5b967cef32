/*
 * Reads and sets a view's centre one axis at a time, writing the other coordinate back unchanged,
 * and finds the view controller that owns a view.
 */
#include "messaging/views/UIViewKOVA.h"

namespace parlivo::UIViewKOVA {

double centerX(const ui::View& view) {
    return view.center().x;
}

void setCenterX(ui::View& view, double x) {
    view.setCenter({x, view.center().y});
}

double centerY(const ui::View& view) {
    return view.center().y;
}

void setCenterY(ui::View& view, double y) {
    view.setCenter({view.center().x, y});
}

std::shared_ptr<ui::ViewController> viewController(const ui::View& view) {
    return ui::owningViewController(view);
}

}  // namespace parlivo::UIViewKOVA
