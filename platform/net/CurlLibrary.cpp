#include "platform/net/CurlLibrary.h"

#include <cstdio>
#include <cstdlib>

#include <dlfcn.h>

namespace parlivo {

namespace {

[[noreturn]] void cannotLoad(const char* what) {
    const char* reason = dlerror();
    std::fprintf(stderr, "parlivo: the network library cannot be loaded (%s): %s\n", what,
                 reason ? reason : "unknown reason");
    std::abort();
}

template <typename Function>
void bind(void* library, const char* name, Function& function) {
    function = reinterpret_cast<Function>(dlsym(library, name));
    if (!function) {
        cannotLoad(name);
    }
}

CurlLibrary load() {
    void* library = dlopen("libcurl.so.4", RTLD_NOW | RTLD_LOCAL);
    if (!library) {
        cannotLoad("libcurl.so.4");
    }
    CurlLibrary curl{};
#define PARLIVO_CURL_BIND(name) bind(library, #name, curl.name);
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
