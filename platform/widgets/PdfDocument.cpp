#include "platform/widgets/PdfDocument.h"

#include <cctype>
#include <charconv>
#include <filesystem>
#include <fstream>
#include <optional>
#include <system_error>

namespace parlivo {
namespace {

// The end of a file holds "startxref", its offset and "%%EOF" within this many bytes.
constexpr std::size_t kTrailerWindow = 1024;

bool isNameCharacter(char c) {
    return std::isalnum(static_cast<unsigned char>(c)) != 0;
}

bool isWhiteSpace(char c) {
    return c == ' ' || c == '\n' || c == '\r' || c == '\t' || c == '\f' || c == '\0';
}

// The file's bytes, or none when it is missing, unreadable or larger than the limit.
std::optional<std::string> readBounded(const std::string& path) {
    std::error_code failed;
    if (!std::filesystem::is_regular_file(path, failed) ||
        std::filesystem::file_size(path, failed) > PdfDocument::kMaxBytes || failed) {
        return std::nullopt;
    }
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        return std::nullopt;
    }
    std::string bytes;
    char buffer[64 * 1024];
    while (in) {
        in.read(buffer, sizeof buffer);
        bytes.append(buffer, static_cast<std::size_t>(in.gcount()));
        // Checked while reading, so a file growing meanwhile is cut off too.
        if (bytes.size() > PdfDocument::kMaxBytes) {
            return std::nullopt;
        }
    }
    if (in.bad()) {
        return std::nullopt;
    }
    return bytes;
}

// Whether `name` (with its slash) occurs as a whole name, not as the start of a longer one.
bool hasName(std::string_view bytes, std::string_view name) {
    for (auto at = bytes.find(name); at != std::string_view::npos; at = bytes.find(name, at + 1)) {
        const auto end = at + name.size();
        if (end == bytes.size() || !isNameCharacter(bytes[end])) {
            return true;
        }
    }
    return false;
}

// Page objects: "/Type /Page" with or without white space between, never "/Pages".
std::size_t countPages(std::string_view bytes) {
    std::size_t pages = 0;
    constexpr std::string_view type = "/Type";
    for (auto at = bytes.find(type); at != std::string_view::npos; at = bytes.find(type, at + 1)) {
        auto next = at + type.size();
        while (next < bytes.size() && isWhiteSpace(bytes[next])) {
            ++next;
        }
        if (bytes.substr(next, 5) == "/Page" &&
            (next + 5 == bytes.size() || !isNameCharacter(bytes[next + 5]))) {
            ++pages;
        }
    }
    return pages;
}

// "startxref", a decimal offset inside the file, then "%%EOF", at the end of the file.
bool hasTrailer(std::string_view bytes) {
    const auto tail = bytes.substr(bytes.size() > kTrailerWindow ? bytes.size() - kTrailerWindow : 0);
    const auto start = tail.rfind("startxref");
    if (start == std::string_view::npos) {
        return false;
    }
    auto next = start + 9;
    while (next < tail.size() && isWhiteSpace(tail[next])) {
        ++next;
    }
    std::size_t offset = 0;
    const auto [end, error] = std::from_chars(tail.data() + next, tail.data() + tail.size(), offset);
    if (error != std::errc{} || offset >= bytes.size()) {
        return false;
    }
    return std::string_view(end, static_cast<std::size_t>(tail.data() + tail.size() - end)).find("%%EOF") !=
           std::string_view::npos;
}

}  // namespace

std::shared_ptr<PdfDocument> PdfDocument::open(const std::string& path) {
    const auto bytes = readBounded(path);
    return bytes ? fromBytes(*bytes) : nullptr;
}

std::shared_ptr<PdfDocument> PdfDocument::fromBytes(std::string_view bytes) {
    if (bytes.size() > kMaxBytes || !bytes.starts_with("%PDF-") || !hasTrailer(bytes) ||
        hasName(bytes, "/Encrypt")) {
        return nullptr;
    }
    const auto pages = countPages(bytes);
    if (pages == 0) {
        return nullptr;
    }
    return std::shared_ptr<PdfDocument>(new PdfDocument(pages));
}

}  // namespace parlivo
