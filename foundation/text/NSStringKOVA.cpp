#include "foundation/text/NSStringKOVA.h"

#include <string_view>

#include "foundation/text/NSStringAES.h"
#include "platform/core/Text.h"
#include "platform/im/ImClient.h"

namespace parlivo::NSStringKOVA {

std::string MD5String(const std::string& text) {
    return NSStringAES::MD5String(text);
}

std::string tokenByPassword(const std::string& text) {
    return ImClient::instance()->isUsingDemoAppKey() ? MD5String(text) : text;
}

ui::Size stringSizeWithFont(const std::string& text, const ui::Font& font) {
    return font.sizeOfText(text);
}

std::size_t getBytesLength(const std::string& text) {
    return text::gb18030ByteLength(text);
}

std::string stringByDeletingPictureResolution(const std::string& text) {
    // The extension is what follows the last dot of the last path component, unless that dot
    // starts the component (a hidden file's name has no extension).
    const std::size_t slash = text.rfind('/');
    const std::size_t componentStart = slash == std::string::npos ? 0 : slash + 1;
    std::size_t dot = text.rfind('.');
    if (dot == std::string::npos || dot <= componentStart) {
        dot = text.size();
    }
    const std::string_view stem = std::string_view(text).substr(0, dot);
    if (!stem.ends_with("@2x") && !stem.ends_with("@3x")) {
        return text;
    }
    return std::string(stem.substr(0, stem.size() - 3)) + text.substr(dot);
}

}  // namespace parlivo::NSStringKOVA
