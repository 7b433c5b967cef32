#include "foundation/text/NSStringAES.h"

#include <cstring>

#include "foundation/text/NSDataAES.h"

namespace parlivo::NSStringAES {

std::string MD5String(const std::string& text) {
    // The bytes end at the first zero byte, as the platform's C string of the text did.
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(text.c_str());
    return NSDataAES::toHexString(NSDataAES::MD5(Data(bytes, bytes + std::strlen(text.c_str()))));
}

std::string MD5String16(const std::string& text) {
    return MD5String(text).substr(8, 16);
}

}  // namespace parlivo::NSStringAES
