#pragma once

#include <cstddef>
#include <string>

#include "platform/ui/Font.h"
#include "platform/ui/Geometry.h"

namespace parlivo::NSStringKOVA {

// The same digest text as NSStringAES::MD5String.
std::string MD5String(const std::string& text);
// The size of the text in the font without wrapping (only its own line breaks start new lines).
ui::Size stringSizeWithFont(const std::string& text, const ui::Font& font);
// The token with which the messaging service is signed in to for a typed password: its
// MD5String while the messaging client runs on one of the service's sample application keys,
// else the text unchanged.
std::string tokenByPassword(const std::string& text);
// Number of bytes of the text in the GB18030 encoding.
std::size_t getBytesLength(const std::string& text);
// The picture file name without its "@2x" or "@3x" resolution mark ("bg@2x.png" -> "bg.png",
// "bg@3x" -> "bg"); any other name comes back unchanged.
std::string stringByDeletingPictureResolution(const std::string& text);

}  // namespace parlivo::NSStringKOVA
