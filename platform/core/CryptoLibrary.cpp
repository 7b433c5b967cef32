#include "platform/core/CryptoLibrary.h"

#include "platform/core/LoadedLibrary.h"

namespace parlivo {

namespace {

constexpr const char* kRole = "cryptography library";

CryptoLibrary load() {
    void* library = loaded_library::openOrAbort("libcrypto.so.3", kRole);
    CryptoLibrary crypto{};
#define PARLIVO_CRYPTO_BIND(name) loaded_library::bind(library, #name, kRole, crypto.name);
    PARLIVO_CRYPTO_FUNCTIONS(PARLIVO_CRYPTO_BIND)
#undef PARLIVO_CRYPTO_BIND
    return crypto;
}

}  // namespace

const CryptoLibrary& cryptoLibrary() {
    // Never unloaded: the library keeps state of its own until the process ends.
    static const CryptoLibrary library = load();
    return library;
}

}  // namespace parlivo
