/*
 * Makes gradient layers with plain new, as std::make_shared cannot reach the protected
 * constructor.
 */
#include "platform/ui/GradientLayer.h"

namespace parlivo::ui {

std::shared_ptr<GradientLayer> GradientLayer::layer() {
    return std::shared_ptr<GradientLayer>(new GradientLayer());
}

}  // namespace parlivo::ui
