/*
 * Opens shared libraries and looks up their symbols at run time, ending the process at the first
 * failure so that callers never receive a null pointer.
 */
#include "platform/core/LoadedLibrary.h"

#include <cstdio>
#include <cstdlib>

#include <dlfcn.h>

#include "platform/core/VisibleControls.h"

namespace parlivo::loaded_library {

namespace {

[[noreturn]] void cannotLoad(const char* role, const char* what) {
    // Fetched first, since a later dl call could replace or clear the pending message.
    const char* reason = dlerror();
    std::fprintf(stderr, "parlivo: the %s cannot be loaded (%s): %s\n", role, what,
                 text::withVisibleControls(reason ? reason : "unknown reason").c_str());
    std::abort();
}

}  // namespace

void* openOrAbort(const char* file, const char* role) {
    // RTLD_NOW makes unresolved functions fail here instead of at their first call.
    void* library = dlopen(file, RTLD_NOW | RTLD_LOCAL);
    if (!library) {
        cannotLoad(role, file);
    }
    return library;
}

void* symbolOrAbort(void* library, const char* name, const char* role) {
    void* symbol = dlsym(library, name);
    if (!symbol) {
        cannotLoad(role, name);
    }
    return symbol;
}

}  // namespace parlivo::loaded_library
