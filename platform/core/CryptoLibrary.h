#pragma once

#include <openssl/evp.h>

namespace parlivo {

// The library functions the ciphers, the SHA-1 digest and Base64 call, each
// listed once.
#define PARLIVO_CRYPTO_FUNCTIONS(X) \
    X(EVP_CIPHER_CTX_new)           \
    X(EVP_CIPHER_CTX_free)          \
    X(EVP_CIPHER_CTX_set_padding)   \
    X(EVP_CIPHER_get_block_size)    \
    X(EVP_CipherInit_ex)            \
    X(EVP_CipherUpdate)             \
    X(EVP_CipherFinal_ex)           \
    X(EVP_aes_128_ecb)              \
    X(EVP_aes_256_ecb)              \
    X(EVP_aes_128_cbc)              \
    X(EVP_aes_256_cbc)              \
    X(EVP_aes_128_cfb128)           \
    X(EVP_aes_256_cfb128)           \
    X(EVP_aes_128_ctr)              \
    X(EVP_aes_256_ctr)              \
    X(EVP_aes_128_ofb)              \
    X(EVP_aes_256_ofb)              \
    X(EVP_aes_128_cfb8)             \
    X(EVP_aes_256_cfb8)             \
    X(EVP_Digest)                   \
    X(EVP_sha1)                     \
    X(EVP_EncodeBlock)              \
    X(EVP_DecodeBlock)

// libcrypto, loaded when first needed instead of by the dynamic loader at start: its
// relocations were the largest share of the page faults before main, and opening a book or
// showing the first screen needs none of it. The members are the library's functions of the
// same names.
struct CryptoLibrary {
#define PARLIVO_CRYPTO_MEMBER(name) decltype(&::name) name;
    PARLIVO_CRYPTO_FUNCTIONS(PARLIVO_CRYPTO_MEMBER)
#undef PARLIVO_CRYPTO_MEMBER
};

// The library, loaded on the first call (from any thread); the process stops with a message
// when it cannot be loaded, as it did at start when libcrypto was linked.
const CryptoLibrary& cryptoLibrary();

}  // namespace parlivo
