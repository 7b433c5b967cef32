/*
 * Escapes the message first, so the one raw line break is the one added at the end.
 */
#include "device/ErrorLine.h"

#include "platform/core/VisibleControls.h"

namespace parlivo {

std::string errorLine(std::string_view message) {
    return "parlivo: " + text::withVisibleControls(message) + "\n";
}

}  // namespace parlivo
