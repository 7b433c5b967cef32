#pragma once

#include <curl/curl.h>

namespace parlivo {

// libcurl, loaded when the first transfer needs it instead of by the dynamic loader at start:
// it and the libraries it brings are two thirds of what the loader would place before main, and
// a launch shows its first screen before any transfer. The members are the library's functions
// of the same names.
struct CurlLibrary {
    decltype(&::curl_global_init) curl_global_init;
    decltype(&::curl_easy_init) curl_easy_init;
    decltype(&::curl_easy_setopt) curl_easy_setopt;
    decltype(&::curl_easy_getinfo) curl_easy_getinfo;
    decltype(&::curl_easy_reset) curl_easy_reset;
    decltype(&::curl_easy_cleanup) curl_easy_cleanup;
    decltype(&::curl_easy_strerror) curl_easy_strerror;
    decltype(&::curl_multi_init) curl_multi_init;
    decltype(&::curl_multi_add_handle) curl_multi_add_handle;
    decltype(&::curl_multi_remove_handle) curl_multi_remove_handle;
    decltype(&::curl_multi_perform) curl_multi_perform;
    decltype(&::curl_multi_poll) curl_multi_poll;
    decltype(&::curl_multi_wakeup) curl_multi_wakeup;
    decltype(&::curl_multi_info_read) curl_multi_info_read;
    decltype(&::curl_multi_cleanup) curl_multi_cleanup;
    decltype(&::curl_slist_append) curl_slist_append;
    decltype(&::curl_slist_free_all) curl_slist_free_all;
    decltype(&::curl_mime_init) curl_mime_init;
    decltype(&::curl_mime_addpart) curl_mime_addpart;
    decltype(&::curl_mime_name) curl_mime_name;
    decltype(&::curl_mime_filename) curl_mime_filename;
    decltype(&::curl_mime_type) curl_mime_type;
    decltype(&::curl_mime_data) curl_mime_data;
    decltype(&::curl_mime_free) curl_mime_free;
};

// The library, loaded on the first call (from any thread). The process stops with a message
// when it cannot be loaded, as it did at start when libcurl was linked.
const CurlLibrary& curlLibrary();

}  // namespace parlivo
