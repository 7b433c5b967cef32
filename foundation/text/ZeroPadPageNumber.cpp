#include "foundation/text/ZeroPadPageNumber.h"

#include "platform/core/Text.h"

namespace parlivo {

std::string zeroPadPageNumber(std::int32_t pageNumber) {
    if (pageNumber <= 9) {
        return text::format("00%d", pageNumber);
    }
    if (pageNumber <= 99) {
        return text::format("0%d", pageNumber);
    }
    return text::format("%d", pageNumber);
}

}  // namespace parlivo
