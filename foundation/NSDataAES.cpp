/*
 * Computes MD5 and SHA-1 digests, writes bytes as lowercase hex and runs AES in either direction
 * through OpenSSL's EVP interface. The AES path checks its arguments, picks a cipher from the mode
 * and key length, turns the hex key and IV into bytes of fixed size, then feeds the whole input
 * through one context. Failures come back as values, an empty digest or nullopt, and no state is
 * kept between calls.
 */
#include "foundation/NSDataAES.h"

#include <climits>
#include <memory>

#include <openssl/evp.h>

namespace parlivo::NSDataAES {

namespace {

Data digest(const EVP_MD* algorithm, const Data& data) {
    Data result(EVP_MAX_MD_SIZE);
    unsigned int length = 0;
    if (EVP_Digest(data.data(), data.size(), result.data(), &length, algorithm, nullptr) != 1) {
        return {};
    }
    // The buffer starts at OpenSSL's largest digest size and is cut to what was written: 16 bytes
    // for MD5, 20 for SHA-1.
    result.resize(length);
    return result;
}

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
    // Any other character counts as 15, so "g1" reads as 0xF1 and is not rejected.
    return 0xF;
}

// `length` bytes read from hex text: missing bytes are zero, bytes beyond are ignored.
Data bytesFromHexText(const std::string& hex, std::size_t length) {
    Data bytes(length, 0);
    // A byte is read only when both its digits are there: "abc" with length 2 gives AB 00, and the
    // lone c is dropped.
    for (std::size_t index = 0; index < length && 2 * index + 1 < hex.size(); ++index) {
        bytes[index] =
            static_cast<std::uint8_t>(hexDigitValue(hex[2 * index]) << 4 | hexDigitValue(hex[2 * index + 1]));
    }
    return bytes;
}

const EVP_CIPHER* aesCipher(int mode, bool longKey) {
    switch (mode) {
        case kAesModeECB:
            return longKey ? EVP_aes_256_ecb() : EVP_aes_128_ecb();
        case kAesModeCBC:
            return longKey ? EVP_aes_256_cbc() : EVP_aes_128_cbc();
        case kAesModeCFB:
            return longKey ? EVP_aes_256_cfb128() : EVP_aes_128_cfb128();
        case kAesModeCTR:
            return longKey ? EVP_aes_256_ctr() : EVP_aes_128_ctr();
        case kAesModeOFB:
            return longKey ? EVP_aes_256_ofb() : EVP_aes_128_ofb();
        case kAesModeCFB8:
            return longKey ? EVP_aes_256_cfb8() : EVP_aes_128_cfb8();
        default:
            // An unknown mode has no cipher; the caller turns this into nullopt.
            return nullptr;
    }
}

}  // namespace

Data MD5(const Data& data) {
    return digest(EVP_md5(), data);
}

Data SHA1(const Data& data) {
    return digest(EVP_sha1(), data);
}

std::string toHexString(const Data& data) {
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string hex;
    hex.reserve(data.size() * 2);
    for (std::uint8_t byte : data) {
        hex.push_back(kDigits[byte >> 4]);
        hex.push_back(kDigits[byte & 0xF]);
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
    const Data keyBytes = bytesFromHexText(key, keyLength == kAesKeyLength256 ? 32 : 16);
    // A missing IV becomes 16 zero bytes; ECB uses no IV and ignores them.
    const Data ivBytes = bytesFromHexText(iv.value_or(""), 16);

    std::unique_ptr<EVP_CIPHER_CTX, decltype(&EVP_CIPHER_CTX_free)> context(EVP_CIPHER_CTX_new(),
                                                                            &EVP_CIPHER_CTX_free);
    if (!context ||
        EVP_CipherInit_ex(context.get(), cipher, nullptr, keyBytes.data(), ivBytes.data(),
                          isEncrypt ? 1 : 0) != 1 ||
        EVP_CIPHER_CTX_set_padding(context.get(), padding == kAesPaddingPKCS7 ? 1 : 0) != 1) {
        return std::nullopt;
    }
    // Padding adds at most one block: in CBC with PKCS7, 16 bytes encrypt to 32, and so do 20.
    // CFB, OFB and CTR report a block size of 1 and keep the input's length.
    Data output(data.size() + static_cast<std::size_t>(EVP_CIPHER_block_size(cipher)));
    int written = 0;
    int finalWritten = 0;
    // The final step appends after what the update wrote. Without padding, ECB and CBC need a
    // multiple of 16 bytes or it fails; decrypting with PKCS7, it also fails on malformed padding.
    if (EVP_CipherUpdate(context.get(), output.data(), &written, data.data(),
                         static_cast<int>(data.size())) != 1 ||
        EVP_CipherFinal_ex(context.get(), output.data() + written, &finalWritten) != 1) {
        return std::nullopt;
    }
    output.resize(static_cast<std::size_t>(written + finalWritten));
    return output;
}

}  // namespace parlivo::NSDataAES
