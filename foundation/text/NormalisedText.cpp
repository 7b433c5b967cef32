/*
 * Maps only the exact text "null" to empty, testing before it trims.
 */
#include "foundation/text/NormalisedText.h"

#include "platform/core/Text.h"

namespace parlivo::NormalisedText {

std::string normalised(std::string_view text) {
    return text == "null" ? std::string() : text::trimmed(text);
}

}  // namespace parlivo::NormalisedText
