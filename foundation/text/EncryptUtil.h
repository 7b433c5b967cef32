#pragma once

#include <optional>
#include <string>

namespace parlivo {

// MD5 digests of a text that may be absent.
class EncryptUtil {
  public:
    // NSStringAES::MD5String of the text; none when the text is absent or blank.
    static std::optional<std::string> md5_32(const std::optional<std::string>& text);
    // The 16-character form (hex of digest bytes 4 to 11); none in the same cases.
    static std::optional<std::string> md5_16(const std::optional<std::string>& text);
};

}  // namespace parlivo
