/*
 * Creates layers with new, since make_shared cannot reach the protected constructor.
 */
#include "platform/ui/ShapeLayer.h"

namespace parlivo::ui {

std::shared_ptr<ShapeLayer> ShapeLayer::layer() {
    return std::shared_ptr<ShapeLayer>(new ShapeLayer());
}

}  // namespace parlivo::ui
