#include "study/ResourceDataUtil.h"

#include <initializer_list>

#include "foundation/text/MarkupDictParser.h"
#include "foundation/text/MarkupNodes.h"
#include "library/BookPackageFiles.h"
#include "platform/core/TextOccurrences.h"

namespace parlivo {
namespace {

constexpr const char* kNoData = "no data";

// The layout file's dictionary with only the backgrounds under its document element: opening a
// book reads every layout for them, and the rest of a layout is most of it.
std::optional<Value> backgrounds(const std::string& bookId, const std::string& layout) {
    const auto path = BookPackageFiles::bookFilePath(bookId, layout);
    const auto contents = path ? BookPackageFiles::readText(*path) : std::nullopt;
    return contents
               ? MarkupDictParser::dictionaryForXMLString_keepingRootChildrenNamed(*contents, "background")
               : std::nullopt;
}

// The background of the page's layout file under the first of the root elements that has
// one; the empty name for a background without "file", none without a background.
std::optional<std::string> backgroundName(const std::string& bookId, const std::string& layout,
                                          std::initializer_list<std::string_view> roots) {
    const auto dictionary = backgrounds(bookId, layout);
    if (!dictionary) {
        return std::nullopt;
    }
    for (const auto root : roots) {
        if (const Value* background = markup::elementPath(&*dictionary, {root, "background"})) {
            return markup::safeText(background, "file");
        }
    }
    return std::nullopt;
}

// The "file" attribute of root > background as written; none when it is missing.
std::optional<std::string> backgroundFile(const std::string& bookId, const std::string& layout,
                                          std::string_view root) {
    const auto dictionary = backgrounds(bookId, layout);
    return dictionary ? markup::attribute(markup::elementPath(&*dictionary, {root, "background"}), "file")
                      : std::nullopt;
}

std::optional<std::string> picturePath(const std::string& bookId, const std::string& name) {
    return BookPackageFiles::bookFilePath(bookId, "jpgPage/" + name);
}

// The pictures of pages first ... last whose layout names one, as written (no "swf" swap).
template <typename Layout>
std::vector<std::string> namedPictures(std::int32_t last, std::int32_t first, const std::string& bookId,
                                       Layout layout) {
    std::vector<std::string> paths;
    for (std::int64_t number = first; number <= last; ++number) {
        const auto name = backgroundFile(bookId, layout(static_cast<std::int32_t>(number)), "page");
        if (auto path = name ? picturePath(bookId, *name) : std::nullopt) {
            paths.push_back(std::move(*path));
        }
    }
    return paths;
}

// Where the last `units` UTF-16 units of the text begin; a character the window would cut in
// half stays outside it.
std::size_t startOfLastUnits(const std::string& text, std::size_t units) {
    std::size_t offset = text.size();
    std::size_t counted = 0;
    while (offset > 0 && counted < units) {
        std::size_t start = offset - 1;
        while (start > 0 && (static_cast<unsigned char>(text[start]) & 0xC0) == 0x80) {
            --start;
        }
        const std::size_t width = static_cast<unsigned char>(text[start]) >= 0xF0 ? 2 : 1;
        if (counted + width > units) {
            break;
        }
        counted += width;
        offset = start;
    }
    return offset;
}

void eraseFrom(std::string& text, std::size_t from, char removed) {
    std::string tail = text.substr(from);
    std::erase(tail, removed);
    text.resize(from);
    text += tail;
}

}  // namespace

std::vector<std::string> ResourceDataUtil::getImageFilePathWithBookDataXml_withBookId(
    const ModelBookDataXml& bookDataXml, const std::string& bookId) {
    // 64-bit arithmetic: the counts are whatever book.xml says.
    const std::int64_t total = bookDataXml.totalpages();
    const std::int64_t covers = bookDataXml.coverpages();
    const std::int64_t contents = bookDataXml.contentpages();
    std::vector<std::string> paths;
    for (std::int64_t h = 0; h <= total + 2; ++h) {
        std::optional<std::string> name;
        if (h == 0) {
            name = backgroundName(bookId, BookPackageFiles::mainCoverLayout(), {"layout"});
        } else if (h <= covers) {
            name = backgroundName(bookId, BookPackageFiles::coverLayout(static_cast<std::int32_t>(h)),
                                  {"page", "layout"});
        } else if (h <= covers + contents + 1 || h >= total + 2) {
            if (h == total + 2) {
                name = backgroundName(bookId, BookPackageFiles::backCoverLayout(), {"layout"});
            } else if (h - covers >= 2) {
                const auto page = static_cast<std::int32_t>(h - 1 - covers);
                name = backgroundName(bookId, BookPackageFiles::contentPageLayout(page), {"page"});
            } else {
                continue;  // this position of the counter stands for no page
            }
        } else {
            const auto append = static_cast<std::int32_t>(h - 1 - covers - contents);
            name = backgroundName(bookId, BookPackageFiles::appendLayout(append), {"page"});
        }
        auto path =
            name ? picturePath(bookId, text::replacingOccurrences(*name, "swf", "jpg")) : std::nullopt;
        paths.push_back(path ? std::move(*path) : kNoData);
    }
    return paths;
}

std::optional<std::string> ResourceDataUtil::getMainCoverFilePathWithBookId(const std::string& bookId) {
    const auto name = backgroundFile(bookId, BookPackageFiles::mainCoverLayout(), "layout");
    return name ? picturePath(bookId, *name) : std::nullopt;
}

std::optional<std::string> ResourceDataUtil::getBackCoverFilePathWithBookId(const std::string& bookId) {
    const auto name = backgroundFile(bookId, BookPackageFiles::backCoverLayout(), "layout");
    return name ? picturePath(bookId, *name) : std::nullopt;
}

std::vector<std::string> ResourceDataUtil::getCoversFileNameWithCount_startIndex_bookId(
    std::int32_t count, std::int32_t startIndex, const std::string& bookId) {
    return namedPictures(count, startIndex, bookId, BookPackageFiles::coverLayout);
}

std::vector<std::string> ResourceDataUtil::getContentsFileNameWithCount_startIndex_bookId(
    std::int32_t count, std::int32_t startIndex, const std::string& bookId) {
    return namedPictures(count, startIndex, bookId, BookPackageFiles::contentPageLayout);
}

std::string ResourceDataUtil::trimPrefixSpace(const std::string& text) {
    std::string result = text;
    while (!result.empty() && (result.front() == ' ' || result.front() == '\n')) {
        if (result.front() == '\n') {
            result.erase(0, 1);
        }
        if (!result.empty() && result.front() == ' ') {
            result.erase(0, 1);
        }
    }
    return result;
}

std::string ResourceDataUtil::trimSuffixSpace(const std::string& text) {
    std::string result = text;
    while (!result.empty() && (result.back() == ' ' || result.back() == '\n')) {
        eraseFrom(result, startOfLastUnits(result, 3), '\n');
        eraseFrom(result, startOfLastUnits(result, 2), ' ');
    }
    return result;
}

std::string ResourceDataUtil::trimLineWithSpace(const std::string& text) {
    if (text.find("\n ") == std::string::npos) {
        return text;
    }
    std::string result = text;
    while (result.find("\n ") != std::string::npos) {
        result = text::replacingOccurrences(result, "\n ", "\n");
    }
    return text::replacingOccurrences(result, "\n", " ");
}

}  // namespace parlivo
