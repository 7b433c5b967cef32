/*
 * Provides digests, hex text and AES over byte buffers. MD5 uses the local implementation, while
 * SHA1 and AES call the cryptography library through its function table. For AES, key and
 * initialisation vector arrive as hex text and are converted to the fixed lengths the cipher
 * reads; a rejected argument or a failed library call gives none.
 */
#include "foundation/text/NSDataAES.h"

#include <climits>
#include <memory>

#include "foundation/text/Md5.h"
#include "platform/core/CryptoLibrary.h"

namespace parlivo::NSDataAES {

namespace {

// The buffer starts at the largest digest size the library can write and is cut to the length it
// reports. A failure gives empty data, which no successful digest does.
Data digest(const EVP_MD* algorithm, const Data& data) {
    Data result(EVP_MAX_MD_SIZE);
    unsigned int length = 0;
    if (cryptoLibrary().EVP_Digest(data.data(), data.size(), result.data(), &length, algorithm, nullptr) !=
        1) {
        return {};
    }
    result.resize(length);
    return result;
}

// Accepts both letter cases. A character that is no hex digit counts as 15, so the conversion has
// no failure result.
int hexDigitValue(char character) {
    if (character >= '0' && character <= '9') {
        return character - '0';
    }
    if (character >= 'a' && character <= 'f') {
        return character - 'a' + 10;
    }
    if (character >= 'A' && character <= 'F') {
        return character - 'A' + 10;
    }
    return 0xF;
}

// `length` bytes read from hex text: missing bytes are zero, bytes beyond are ignored.
Data bytesFromHexText(const std::string& hex, std::size_t length) {
    Data bytes(length, 0);
    // A byte is read only when both of its digits are present, so an odd last digit is dropped:
    // "0a1" gives 0x0a and then zeros.
    for (std::size_t index = 0; index < length && 2 * index + 1 < hex.size(); ++index) {
        bytes[index] =
            static_cast<std::uint8_t>(hexDigitValue(hex[2 * index]) << 4 | hexDigitValue(hex[2 * index + 1]));
    }
    return bytes;
}

// An unknown mode gives null, which the caller must check before using the cipher.
const EVP_CIPHER* aesCipher(int mode, bool longKey) {
    const auto& crypto = cryptoLibrary();
    switch (mode) {
        case kAesModeECB:
            return longKey ? crypto.EVP_aes_256_ecb() : crypto.EVP_aes_128_ecb();
        case kAesModeCBC:
            return longKey ? crypto.EVP_aes_256_cbc() : crypto.EVP_aes_128_cbc();
        case kAesModeCFB:
            return longKey ? crypto.EVP_aes_256_cfb128() : crypto.EVP_aes_128_cfb128();
        case kAesModeCTR:
            return longKey ? crypto.EVP_aes_256_ctr() : crypto.EVP_aes_128_ctr();
        case kAesModeOFB:
            return longKey ? crypto.EVP_aes_256_ofb() : crypto.EVP_aes_128_ofb();
        case kAesModeCFB8:
            return longKey ? crypto.EVP_aes_256_cfb8() : crypto.EVP_aes_128_cfb8();
        default:
            return nullptr;
    }
}

}  // namespace

Data MD5(const Data& data) {
    const auto result = md5::digest(data.data(), data.size());
    return Data(result.begin(), result.end());
}

Data SHA1(const Data& data) {
    return digest(cryptoLibrary().EVP_sha1(), data);
}

std::string toHexString(const Data& data) {
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string hex(data.size() * 2, '0');
    for (std::size_t index = 0; index < data.size(); ++index) {
        // High half first, so the byte 0x0f becomes "0f" and the text always has two digits per
        // byte.
        hex[2 * index] = kDigits[data[index] >> 4];
        hex[2 * index + 1] = kDigits[data[index] & 0xF];
    }
    return hex;
}

std::optional<Data> AESUseMode_padding_WithKey_keyLength_IV_isEncrypt(const Data& data, int mode, int padding,
                                                                      const std::string& key, int keyLength,
                                                                      const std::optional<std::string>& iv,
                                                                      bool isEncrypt) {
    // The cipher takes lengths as int; leave room for the padding block.
    if (data.empty() || data.size() > INT_MAX - EVP_MAX_BLOCK_LENGTH ||
        (keyLength != kAesKeyLength128 && keyLength != kAesKeyLength256) ||
        (padding != kAesPaddingNone && padding != kAesPaddingPKCS7)) {
        return std::nullopt;
    }
    const EVP_CIPHER* cipher = aesCipher(mode, keyLength == kAesKeyLength256);
    if (cipher == nullptr) {
        return std::nullopt;
    }
    // The length must match the cipher chosen above, because the library gets a bare pointer and
    // reads as many bytes as that cipher's key needs.
    const Data keyBytes = bytesFromHexText(key, keyLength == kAesKeyLength256 ? 32 : 16);
    const Data ivBytes = bytesFromHexText(iv.value_or(""), 16);

    const auto& crypto = cryptoLibrary();
    // The context is released through the library's own function on every return path, including
    // the failures below.
    std::unique_ptr<EVP_CIPHER_CTX, decltype(crypto.EVP_CIPHER_CTX_free)> context(crypto.EVP_CIPHER_CTX_new(),
                                                                                  crypto.EVP_CIPHER_CTX_free);
    // Padding is set after initialisation, which prepares the context it applies to. With padding
    // off, ECB and CBC accept only whole 16-byte blocks; for other lengths the final call fails
    // and the result is none.
    if (!context ||
        crypto.EVP_CipherInit_ex(context.get(), cipher, nullptr, keyBytes.data(), ivBytes.data(),
                                 isEncrypt ? 1 : 0) != 1 ||
        crypto.EVP_CIPHER_CTX_set_padding(context.get(), padding == kAesPaddingPKCS7 ? 1 : 0) != 1) {
        return std::nullopt;
    }
    // The extra block holds what padding can add: encrypting 16 bytes in CBC with PKCS7 yields 32.
    Data output(data.size() + static_cast<std::size_t>(crypto.EVP_CIPHER_get_block_size(cipher)));
    int written = 0;
    int finalWritten = 0;
    // The final call continues right behind the bytes already written. When decrypting with PKCS7
    // it also checks the padding, and a mismatch discards the whole output, including what the
    // update produced.
    if (crypto.EVP_CipherUpdate(context.get(), output.data(), &written, data.data(),
                                static_cast<int>(data.size())) != 1 ||
        crypto.EVP_CipherFinal_ex(context.get(), output.data() + written, &finalWritten) != 1) {
        return std::nullopt;
    }
    // Cuts off the unused room; after decryption with PKCS7 the result is shorter than the input.
    output.resize(static_cast<std::size_t>(written + finalWritten));
    return output;
}

}  // namespace parlivo::NSDataAES
