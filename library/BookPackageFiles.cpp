/*
 * Turns book codes, unit names and logical paths into hashed file paths, and reads the files there
 * as UTF-8 text or parsed dictionaries. The path makers build on bookFolder, so a refused code
 * gives none at each step and readBookDictionary answers null without a read. Book file paths,
 * unit folder paths, texts and dictionaries go through BookFileCache::current() when there is one
 * and are made directly otherwise.
 */
#include "library/BookPackageFiles.h"

#include <cstring>
#include <functional>
#include <system_error>

#include <unicode/utf8.h>

#include "foundation/ConfigGlobal.h"
#include "foundation/text/MarkupDictParser.h"
#include "foundation/text/NSStringAES.h"
#include "foundation/text/ZeroPadPageNumber.h"
#include "library/BookFileCache.h"
#include "platform/core/FileIo.h"

namespace parlivo {
namespace {

// The book code comes from the shelf and the server, not from the package's own hashing, so
// it must not be able to name anything outside the books folder.
bool isPlainFolderName(const std::string& name) {
    // The search covers the string's full length, so a NUL in the middle is found; a C file call
    // would cut the path there and name another folder.
    return !name.empty() && name != "." && name != ".." && name.find('/') == std::string::npos &&
           name.find('\0') == std::string::npos;
}

bool isUtf8(std::string_view text) {
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(text.data());
    const auto length = static_cast<std::int64_t>(text.size());
    // The top bit of each of the eight bytes. ASCII bytes leave it clear, so one test covers all
    // eight, whatever the byte order.
    constexpr std::uint64_t kHighBits = 0x8080808080808080;
    std::int64_t index = 0;
    while (index < length) {
        // Runs of ASCII, most of a package's XML, are passed eight bytes at a time.
        std::uint64_t eight = 0;
        // Eight bytes must remain for the copy to stay inside the text. For 11 ASCII bytes, one
        // step passes eight and the last three go singly through U8_NEXT.
        if (index + 8 <= length) {
            std::memcpy(&eight, bytes + index, sizeof eight);
            if ((eight & kHighBits) == 0) {
                index += 8;
                continue;
            }
        }
        UChar32 codePoint;
        // Moves index past one whole sequence and gives a negative code point for an ill-formed
        // one, including one cut off by the end of the text. The eight-byte test then resumes from
        // wherever index stands.
        U8_NEXT(bytes, index, length, codePoint);
        if (codePoint < 0) {
            return false;
        }
    }
    return true;
}

std::optional<std::string> readUtf8File(const std::string& path) {
    std::optional<std::string> contents;
    try {
        contents = fileio::readFile(path);
    } catch (const std::system_error&) {
        return std::nullopt;  // a folder, no permission ...: the same as a missing file
    }
    // Empty contents pass the check, so an empty file gives an empty text and not none.
    if (contents && !isUtf8(*contents)) {
        return std::nullopt;
    }
    return contents;
}

// A path made once per cache in scope, if any: the page's readers each name the same files.
std::optional<std::string> rememberedPath(BookFileCache::PathKind kind, const std::string& bookCode,
                                          std::string_view name,
                                          const std::function<std::optional<std::string>()>& make) {
    auto* cache = BookFileCache::current();
    // The kind goes along with the name because one name makes different paths as a book file and
    // as a unit folder.
    return cache ? cache->path(kind, bookCode, name, make) : make();
}

}  // namespace

std::optional<std::string> BookPackageFiles::bookFolder(const std::string& bookCode) {
    if (!isPlainFolderName(bookCode)) {
        return std::nullopt;
    }
    return ConfigGlobal::cachePathBooks() + "/" + bookCode;
}

std::optional<std::string> BookPackageFiles::bookFilePath(const std::string& bookCode,
                                                          std::string_view logicalPath) {
    return rememberedPath(BookFileCache::PathKind::bookFile, bookCode, logicalPath,
                          [&]() -> std::optional<std::string> {
                              auto folder = bookFolder(bookCode);
                              if (!folder) {
                                  return std::nullopt;
                              }
                              // The slashes of the logical path are hashed with the rest, so
                              // "page&xml/cover/layout.xml" becomes one file directly in the
                              // book's folder, with no subfolders.
                              return *folder + "/" + NSStringAES::MD5String(std::string(logicalPath));
                          });
}

std::optional<std::string> BookPackageFiles::unitFolderPath(const std::string& bookCode,
                                                            const std::string& unitName) {
    return rememberedPath(BookFileCache::PathKind::unitFolder, bookCode, unitName,
                          [&]() -> std::optional<std::string> {
                              auto folder = bookFolder(bookCode);
                              if (!folder) {
                                  return std::nullopt;
                              }
                              // The closing slash belongs to the result: unitFilePath appends the
                              // hashed file name straight to it.
                              return *folder + "/" + NSStringAES::MD5String16(unitName) + "/";
                          });
}

std::optional<std::string> BookPackageFiles::unitFilePath(const std::string& bookCode,
                                                          const std::string& unitName,
                                                          std::string_view logicalPath) {
    auto folder = unitFolderPath(bookCode, unitName);
    if (!folder) {
        return std::nullopt;
    }
    return *folder + NSStringAES::MD5String(std::string(logicalPath));
}

std::string BookPackageFiles::mainCoverLayout() {
    return "page&xml/cover/layout.xml";
}

std::string BookPackageFiles::coverLayout(std::int32_t cover) {
    return "page&xml/cover" + zeroPadPageNumber(cover) + "/layout.xml";
}

std::string BookPackageFiles::contentPageLayout(std::int32_t page) {
    // Page 7 gives "page&xml/page007/layout.xml". This is a logical path, to be hashed by
    // bookFilePath or unitFilePath before anything is read.
    return "page&xml/page" + zeroPadPageNumber(page) + "/layout.xml";
}

std::string BookPackageFiles::appendLayout(std::int32_t append) {
    return "page&xml/append" + zeroPadPageNumber(append) + "/layout.xml";
}

std::string BookPackageFiles::backCoverLayout() {
    return "page&xml/backcover/layout.xml";
}

std::optional<std::string> BookPackageFiles::readText(const std::string& path) {
    auto* cache = BookFileCache::current();
    return cache ? cache->text(path, [&] { return readUtf8File(path); }) : readUtf8File(path);
}

SharedDictionary BookPackageFiles::readDictionary(const std::string& path, unsigned options) {
    // Goes through readText, so a cache in scope is asked for the text too. Null stands for an
    // unreadable file and for malformed XML alike; the parser's error is not asked for.
    const auto parse = [&]() -> SharedDictionary {
        const auto contents = readText(path);
        auto dictionary =
            contents ? MarkupDictParser::dictionaryForXMLString_options_error(*contents, options, nullptr)
                     : std::nullopt;
        return dictionary ? std::make_shared<const Value>(std::move(*dictionary)) : nullptr;
    };
    auto* cache = BookFileCache::current();
    // The options are passed with the path, as the same file can parse to a different dictionary
    // under other options.
    return cache ? cache->dictionary(path, options, parse) : parse();
}

SharedDictionary BookPackageFiles::readBookDictionary(const std::string& bookCode,
                                                      std::string_view logicalPath, unsigned options) {
    const auto path = bookFilePath(bookCode, logicalPath);
    return path ? readDictionary(*path, options) : nullptr;
}

}  // namespace parlivo
