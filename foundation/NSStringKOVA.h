#pragma once

#include <cstddef>
#include <string>

namespace parlivo::NSStringKOVA {

// The same digest text as NSStringAES::MD5String.
std::string MD5String(const std::string& text);
// Number of bytes of the text in the GB18030 encoding.
std::size_t getBytesLength(const std::string& text);
// The picture file name without its "@2x" or "@3x" resolution mark ("bg@2x.png" -> "bg.png",
// "bg@3x" -> "bg"); any other name comes back unchanged.
std::string stringByDeletingPictureResolution(const std::string& text);

}  // namespace parlivo::NSStringKOVA
