/*
 * Hashes the bytes with MD5 and writes each digest byte as two digits, high half first: 0x3F
 * becomes "3F".
 */
#include "messaging/util/NSDataKOVA.h"

#include "foundation/text/Md5.h"

namespace parlivo::NSDataKOVA {

std::string MD5String(const Data& data) {
    static constexpr char kDigits[] = "0123456789ABCDEF";
    std::string text;
    for (const auto byte : md5::digest(data.data(), data.size())) {
        text += kDigits[byte >> 4];
        text += kDigits[byte & 0x0F];
    }
    return text;
}

}  // namespace parlivo::NSDataKOVA
