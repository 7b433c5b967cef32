/*
 * Passes a text on to the MD5 helpers of NSStringAES only when it is present and not blank; it
 * goes on untrimmed, with any surrounding spaces.
 */
#include "foundation/text/EncryptUtil.h"

#include "foundation/text/NSStringAES.h"
#include "platform/core/Text.h"

namespace parlivo {

std::optional<std::string> EncryptUtil::md5_32(const std::optional<std::string>& text) {
    if (!text || text::isBlank(*text)) {
        return std::nullopt;
    }
    return NSStringAES::MD5String(*text);
}

std::optional<std::string> EncryptUtil::md5_16(const std::optional<std::string>& text) {
    if (!text || text::isBlank(*text)) {
        return std::nullopt;
    }
    return NSStringAES::MD5String16(*text);
}

}  // namespace parlivo
