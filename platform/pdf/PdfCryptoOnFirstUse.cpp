// qpdf decrypts and digests through GnuTLS. Linked, GnuTLS and the nine libraries it needs were
// loaded and relocated at every start (about 4 M instructions, two thirds of opening the sample
// book), although only an encrypted PDF calls them. The executables that take the C libraries
// from their archives link these definitions instead of the shared library: the first call loads
// GnuTLS and each call hands over to the library's function of the same name.
#include <gnutls/crypto.h>
#include <gnutls/gnutls.h>

#include "platform/core/LoadedLibrary.h"

namespace parlivo {
namespace {

constexpr const char* kRole = "PDF decryption library";

#define PARLIVO_GNUTLS_FUNCTIONS(X) \
    X(gnutls_cipher_init)           \
    X(gnutls_cipher_decrypt2)       \
    X(gnutls_cipher_encrypt2)       \
    X(gnutls_cipher_deinit)         \
    X(gnutls_cipher_get_key_size)   \
    X(gnutls_hash_init)             \
    X(gnutls_hash)                  \
    X(gnutls_hash_deinit)           \
    X(gnutls_rnd)                   \
    X(gnutls_strerror)

struct GnutlsLibrary {
#define PARLIVO_GNUTLS_MEMBER(name) decltype(&::name) name;
    PARLIVO_GNUTLS_FUNCTIONS(PARLIVO_GNUTLS_MEMBER)
#undef PARLIVO_GNUTLS_MEMBER
};

const GnutlsLibrary& gnutlsLibrary() {
    // Never unloaded: the library keeps state of its own until the process ends.
    static const GnutlsLibrary library = [] {
        void* handle = loaded_library::openOrAbort("libgnutls.so.30", kRole);
        GnutlsLibrary bound{};
#define PARLIVO_GNUTLS_BIND(name) loaded_library::bind(handle, #name, kRole, bound.name);
        PARLIVO_GNUTLS_FUNCTIONS(PARLIVO_GNUTLS_BIND)
#undef PARLIVO_GNUTLS_BIND
        return bound;
    }();
    return library;
}

}  // namespace
}  // namespace parlivo

using parlivo::gnutlsLibrary;

extern "C" {

int gnutls_cipher_init(gnutls_cipher_hd_t* handle, gnutls_cipher_algorithm_t cipher,
                       const gnutls_datum_t* key, const gnutls_datum_t* iv) {
    return gnutlsLibrary().gnutls_cipher_init(handle, cipher, key, iv);
}

int gnutls_cipher_decrypt2(gnutls_cipher_hd_t handle, const void* ciphertext, size_t ciphertextlen,
                           void* text, size_t textlen) {
    return gnutlsLibrary().gnutls_cipher_decrypt2(handle, ciphertext, ciphertextlen, text, textlen);
}

int gnutls_cipher_encrypt2(gnutls_cipher_hd_t handle, const void* text, size_t textlen, void* ciphertext,
                           size_t ciphertextlen) {
    return gnutlsLibrary().gnutls_cipher_encrypt2(handle, text, textlen, ciphertext, ciphertextlen);
}

void gnutls_cipher_deinit(gnutls_cipher_hd_t handle) {
    gnutlsLibrary().gnutls_cipher_deinit(handle);
}

size_t gnutls_cipher_get_key_size(gnutls_cipher_algorithm_t algorithm) {
    return gnutlsLibrary().gnutls_cipher_get_key_size(algorithm);
}

int gnutls_hash_init(gnutls_hash_hd_t* digest, gnutls_digest_algorithm_t algorithm) {
    return gnutlsLibrary().gnutls_hash_init(digest, algorithm);
}

int gnutls_hash(gnutls_hash_hd_t handle, const void* text, size_t textlen) {
    return gnutlsLibrary().gnutls_hash(handle, text, textlen);
}

void gnutls_hash_deinit(gnutls_hash_hd_t handle, void* digest) {
    gnutlsLibrary().gnutls_hash_deinit(handle, digest);
}

int gnutls_rnd(gnutls_rnd_level_t level, void* data, size_t len) {
    return gnutlsLibrary().gnutls_rnd(level, data, len);
}

const char* gnutls_strerror(int error) {
    return gnutlsLibrary().gnutls_strerror(error);
}

}  // extern "C"
