#pragma once

namespace parlivo::loaded_library {

// Opens a shared library by file name, or stops the process with a message naming `role`: the
// libraries opened this way were linked before, and a process without them could not start.
void* openOrAbort(const char* file, const char* role);

// The address of `name` in `library`, or stops the process as openOrAbort does.
void* symbolOrAbort(void* library, const char* name, const char* role);

// Binds `function` to the library's function of that name.
template <typename Function>
void bind(void* library, const char* name, const char* role, Function& function) {
    function = reinterpret_cast<Function>(symbolOrAbort(library, name, role));
}

}  // namespace parlivo::loaded_library
