/*
 * Picks the number of zeros by range instead of counting digits: 9 takes two, 10 takes one.
 */
#include "foundation/text/ZeroPadPageNumber.h"

#include <string>

namespace parlivo {

std::string zeroPadPageNumber(std::int32_t pageNumber) {
    if (pageNumber <= 9) {
        return "00" + std::to_string(pageNumber);
    }
    if (pageNumber <= 99) {
        return "0" + std::to_string(pageNumber);
    }
    return std::to_string(pageNumber);
}

}  // namespace parlivo
