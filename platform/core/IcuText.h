#pragma once

#include <string>

#include <unicode/unistr.h>

namespace parlivo {

// ICU's texts are UTF-16; the system's are UTF-8.
inline std::string toUtf8(const icu::UnicodeString& text) {
    std::string result;
    text.toUTF8String(result);
    return result;
}

}  // namespace parlivo
