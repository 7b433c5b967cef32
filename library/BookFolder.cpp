/*
 * Names are checked before they are joined to ConfigGlobal::cachePathBooks(), so a refused name
 * gives none or an empty string instead of a path. Removal works the other way round: it takes a
 * finished path and compares it with the same root.
 */
#include "library/BookFolder.h"

#include <filesystem>

#include "foundation/ConfigGlobal.h"

namespace parlivo::bookfolder {

bool isSafePathComponent(std::string_view name) {
    // The length 3 keeps the NUL in the set, since a plain literal would end before it.
    return !name.empty() && name != "." && name != ".." &&
           name.find_first_of(std::string_view("/\\\0", 3)) == std::string_view::npos;
}

std::optional<std::string> pathInBooksFolder(std::string_view name) {
    if (!isSafePathComponent(name)) {
        return std::nullopt;
    }
    return ConfigGlobal::cachePathBooks() + "/" + std::string(name);
}

std::optional<std::string> booksFolder() {
    namespace fs = std::filesystem;
    const std::string folder = ConfigGlobal::cachePathBooks();
    std::error_code error;
    if (!fs::is_directory(folder, error)) {
        fs::create_directories(folder, error);
    }
    if (!fs::is_directory(folder, error)) {
        return std::nullopt;
    }
    return folder;
}

std::string entryInBooksFolder(std::string_view name, std::string_view suffix) {
    if (!isSafePathComponent(name) || !booksFolder()) {
        return {};
    }
    return *pathInBooksFolder(name) + std::string(suffix);
}

void removeInBooksFolder(const std::string& path) {
    namespace fs = std::filesystem;
    if (path.empty()) {
        return;
    }
    // Normalising first resolves dots: "<books>/a/../../x" comes out as "../x" and is left alone.
    const fs::path relative = fs::path(path).lexically_normal().lexically_relative(
        fs::path(ConfigGlobal::cachePathBooks()).lexically_normal());
    if (relative.empty() || relative == "." || *relative.begin() == "..") {
        return;
    }
    std::error_code ignored;
    fs::remove_all(path, ignored);
}

}  // namespace parlivo::bookfolder
