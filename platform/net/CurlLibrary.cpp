#include "platform/net/CurlLibrary.h"

#include "platform/core/LoadedLibrary.h"

namespace parlivo {

namespace {

constexpr const char* kRole = "network library";

CurlLibrary load() {
    void* library = loaded_library::openOrAbort("libcurl.so.4", kRole);
    CurlLibrary curl{};
#define PARLIVO_CURL_BIND(name) loaded_library::bind(library, #name, kRole, curl.name);
    PARLIVO_CURL_FUNCTIONS(PARLIVO_CURL_BIND)
#undef PARLIVO_CURL_BIND
    // Once, before any transfer: libcurl's own set-up is not safe to run twice or concurrently.
    curl.curl_global_init(CURL_GLOBAL_DEFAULT);
    return curl;
}

}  // namespace

const CurlLibrary& curlLibrary() {
    // Never unloaded: transfers may run until the process ends.
    static const CurlLibrary library = load();
    return library;
}

}  // namespace parlivo
