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
    bind(library, "curl_global_init", curl.curl_global_init);
    bind(library, "curl_easy_init", curl.curl_easy_init);
    bind(library, "curl_easy_setopt", curl.curl_easy_setopt);
    bind(library, "curl_easy_getinfo", curl.curl_easy_getinfo);
    bind(library, "curl_easy_reset", curl.curl_easy_reset);
    bind(library, "curl_easy_cleanup", curl.curl_easy_cleanup);
    bind(library, "curl_easy_strerror", curl.curl_easy_strerror);
    bind(library, "curl_multi_init", curl.curl_multi_init);
    bind(library, "curl_multi_add_handle", curl.curl_multi_add_handle);
    bind(library, "curl_multi_remove_handle", curl.curl_multi_remove_handle);
    bind(library, "curl_multi_perform", curl.curl_multi_perform);
    bind(library, "curl_multi_poll", curl.curl_multi_poll);
    bind(library, "curl_multi_wakeup", curl.curl_multi_wakeup);
    bind(library, "curl_multi_info_read", curl.curl_multi_info_read);
    bind(library, "curl_multi_cleanup", curl.curl_multi_cleanup);
    bind(library, "curl_slist_append", curl.curl_slist_append);
    bind(library, "curl_slist_free_all", curl.curl_slist_free_all);
    bind(library, "curl_mime_init", curl.curl_mime_init);
    bind(library, "curl_mime_addpart", curl.curl_mime_addpart);
    bind(library, "curl_mime_name", curl.curl_mime_name);
    bind(library, "curl_mime_filename", curl.curl_mime_filename);
    bind(library, "curl_mime_type", curl.curl_mime_type);
    bind(library, "curl_mime_data", curl.curl_mime_data);
    bind(library, "curl_mime_free", curl.curl_mime_free);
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
