#include "platform/zip/ZipEntryPath.h"

#include <algorithm>

namespace parlivo::zipentry {

namespace {

bool isSeparator(char c) {
    return c == '/' || c == '\\';
}

bool startsWithDriveLetter(std::string_view name) {
    return name.size() >= 2 && name[1] == ':' &&
           ((name[0] >= 'A' && name[0] <= 'Z') || (name[0] >= 'a' && name[0] <= 'z'));
}

}  // namespace

std::optional<std::string> safeRelativePath(std::string_view name, std::string& refusal) {
    if (name.find('\0') != std::string_view::npos) {
        refusal = "the name holds a NUL byte";
        return std::nullopt;
    }
    if (!name.empty() && isSeparator(name.front())) {
        refusal = "absolute path";
        return std::nullopt;
    }
    if (startsWithDriveLetter(name)) {
        refusal = "drive letter";
        return std::nullopt;
    }
    std::string relative;
    relative.reserve(name.size());
    std::size_t start = 0;
    while (start <= name.size()) {
        std::size_t end = start;
        while (end < name.size() && !isSeparator(name[end])) {
            ++end;
        }
        const std::string_view segment = name.substr(start, end - start);
        if (segment == "..") {
            refusal = "\"..\" in the path";
            return std::nullopt;
        }
        if (!segment.empty() && segment != ".") {
            if (!relative.empty()) {
                relative += '/';
            }
            relative += segment;
        }
        start = end + 1;
    }
    return relative;
}

bool namesFolder(std::string_view name) {
    return !name.empty() && isSeparator(name.back());
}

std::size_t folderDepth(std::string_view relative, bool folder) {
    const auto above = static_cast<std::size_t>(std::count(relative.begin(), relative.end(), '/'));
    return above + (folder && !relative.empty() ? 1 : 0);
}

}  // namespace parlivo::zipentry
