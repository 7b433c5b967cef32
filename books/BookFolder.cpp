/*
 * Joins one name to the books cache directory, and gives no path when the name fails the check.
 */
#include "books/BookFolder.h"

#include "foundation/ConfigGlobal.h"

namespace parlivo::bookfolder {

bool isSafePathComponent(std::string_view name) {
    // Length 3 keeps the NUL byte in the searched set.
    return !name.empty() && name != "." && name != ".." &&
           name.find_first_of(std::string_view("/\\\0", 3)) == std::string_view::npos;
}

std::optional<std::string> pathInBooksFolder(std::string_view name) {
    if (!isSafePathComponent(name)) {
        return std::nullopt;
    }
    return ConfigGlobal::cachePathBooks() + "/" + std::string(name);
}

}  // namespace parlivo::bookfolder
