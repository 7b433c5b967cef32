#include "account/AccountText.h"

#include "platform/core/Text.h"

namespace parlivo::AccountText {

std::string normalised(std::string_view text) {
    return text == "null" ? std::string() : text::trimmed(text);
}

}  // namespace parlivo::AccountText
