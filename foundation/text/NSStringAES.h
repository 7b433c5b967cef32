#pragma once

#include <string>

namespace parlivo::NSStringAES {

// MD5 of the text's UTF-8 bytes as 32 lower-case hex characters. Book package file names and
// content-request signatures are built from it.
std::string MD5String(const std::string& text);
// Characters 8 to 23 of MD5String: the hex of digest bytes 4 to 11.
std::string MD5String16(const std::string& text);

}  // namespace parlivo::NSStringAES
