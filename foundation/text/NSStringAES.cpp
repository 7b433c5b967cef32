#include "foundation/text/NSStringAES.h"

#include <array>
#include <cstdint>
#include <cstring>

#include "foundation/text/Md5.h"
#include "foundation/text/NSDataAES.h"

namespace parlivo::NSStringAES {
namespace {

// Every book file's name is one of these: the digest is taken straight from the text's bytes.
std::array<std::uint8_t, 16> digestOfText(const std::string& text) {
    // The bytes end at the first zero byte, as the platform's C string of the text did.
    return md5::digest(reinterpret_cast<const std::uint8_t*>(text.c_str()), std::strlen(text.c_str()));
}

}  // namespace

std::string MD5String(const std::string& text) {
    const auto digest = digestOfText(text);
    return NSDataAES::toHexString(Data(digest.begin(), digest.end()));
}

std::string MD5String16(const std::string& text) {
    const auto digest = digestOfText(text);
    return NSDataAES::toHexString(Data(digest.begin() + 4, digest.begin() + 12));
}

}  // namespace parlivo::NSStringAES
