#pragma once

#include <optional>
#include <string>

#include "platform/core/Data.h"

namespace parlivo::NSDataAES {

// Cipher modes, paddings and key length codes of the AES call, with the numbers the platform's
// cipher library gave them (callers pass these numbers).
inline constexpr int kAesModeECB = 1;
inline constexpr int kAesModeCBC = 2;
inline constexpr int kAesModeCFB = 3;
inline constexpr int kAesModeCTR = 4;
inline constexpr int kAesModeOFB = 7;
inline constexpr int kAesModeCFB8 = 10;

inline constexpr int kAesPaddingNone = 0;
inline constexpr int kAesPaddingPKCS7 = 1;

inline constexpr int kAesKeyLength128 = 0;  // a 16-byte key
inline constexpr int kAesKeyLength256 = 1;  // a 32-byte key

Data MD5(const Data& data);   // the 16 raw digest bytes
Data SHA1(const Data& data);  // the 20 raw digest bytes
// The bytes as lower-case hex, two characters a byte.
std::string toHexString(const Data& data);

// AES encryption (isEncrypt) or decryption of the data. Key and IV are hex texts: two
// characters a byte, any character that is not a hex digit counting as F, an odd last character
// ignored. The key is cut or zero-filled to the length its code names; the IV to 16 bytes (no
// IV: zeros). None for an empty input, an unknown mode, padding or key length code, or when
// the cipher fails (a wrong key or padding on decryption, a partial block without padding).
std::optional<Data> AESUseMode_padding_WithKey_keyLength_IV_isEncrypt(const Data& data, int mode, int padding,
                                                                      const std::string& key, int keyLength,
                                                                      const std::optional<std::string>& iv,
                                                                      bool isEncrypt);

}  // namespace parlivo::NSDataAES
