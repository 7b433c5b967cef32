#pragma once

#include <curl/curl.h>

namespace parlivo {

// The library functions the engine calls, each listed once.
#define PARLIVO_CURL_FUNCTIONS(X) \
    X(curl_global_init)           \
    X(curl_easy_init)             \
    X(curl_easy_setopt)           \
    X(curl_easy_getinfo)          \
    X(curl_easy_reset)            \
    X(curl_easy_cleanup)          \
    X(curl_easy_strerror)         \
    X(curl_multi_init)            \
    X(curl_multi_add_handle)      \
    X(curl_multi_remove_handle)   \
    X(curl_multi_perform)         \
    X(curl_multi_poll)            \
    X(curl_multi_wakeup)          \
    X(curl_multi_info_read)       \
    X(curl_multi_cleanup)         \
    X(curl_slist_append)          \
    X(curl_slist_free_all)        \
    X(curl_mime_init)             \
    X(curl_mime_addpart)          \
    X(curl_mime_name)             \
    X(curl_mime_filename)         \
    X(curl_mime_type)             \
    X(curl_mime_data)             \
    X(curl_mime_free)             \
    X(curl_url)                   \
    X(curl_url_set)               \
    X(curl_url_get)               \
    X(curl_url_cleanup)           \
    X(curl_free)

// libcurl, loaded when the first transfer needs it instead of by the dynamic loader at start:
// it and the libraries it brings are two thirds of what the loader would place before main, and
// a launch shows its first screen before any transfer. The members are the library's functions
// of the same names.
struct CurlLibrary {
#define PARLIVO_CURL_MEMBER(name) decltype(&::name) name;
    PARLIVO_CURL_FUNCTIONS(PARLIVO_CURL_MEMBER)
#undef PARLIVO_CURL_MEMBER
};

// The library, loaded on the first call (from any thread). The process stops with a message
// when it cannot be loaded, as it did at start when libcurl was linked.
const CurlLibrary& curlLibrary();

}  // namespace parlivo
