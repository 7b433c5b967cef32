/*
 * Formats an index path as text and streams that same text: section 2, row 5 gives "[2, 5]".
 */
#include "platform/ui/IndexPath.h"

#include <ostream>

namespace parlivo::ui {

std::string toString(const IndexPath& indexPath) {
    return "[" + std::to_string(indexPath.section) + ", " + std::to_string(indexPath.row) + "]";
}

std::ostream& operator<<(std::ostream& stream, const IndexPath& indexPath) {
    return stream << toString(indexPath);
}

}  // namespace parlivo::ui
