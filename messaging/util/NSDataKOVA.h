#pragma once

#include <string>

#include "platform/core/Data.h"

namespace parlivo::NSDataKOVA {

// The MD5 digest of the bytes as 32 upper-case hexadecimal digits (unlike the lower-case
// digest texts of the string helpers).
std::string MD5String(const Data& data);

}  // namespace parlivo::NSDataKOVA
