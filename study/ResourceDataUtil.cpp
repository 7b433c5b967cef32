/*
 * Finds the picture files behind a book's pages and strips spaces and line ends from texts. For
 * pictures, the page counts are turned into a list of positions, each position leads to its layout
 * file, and the background named there is looked up in the "jpgPage" folder. Other methods fetch
 * single covers or a range of pages and take the name as written. The text helpers are independent
 * of this and return a changed copy.
 */
#include "study/ResourceDataUtil.h"

#include <initializer_list>

#include "foundation/text/MarkupDictParser.h"
#include "foundation/text/MarkupNodes.h"
#include "library/BookFileCache.h"
#include "library/BookPackageFiles.h"
#include "platform/core/TextOccurrences.h"

namespace parlivo {
namespace {

constexpr const char* kNoData = "no data";

// The layout file's dictionary for its backgrounds. A page's readers parse the layout whole
// through the cache in scope, so the background comes from that one parse; alone, only the
// backgrounds under the document element are built, the rest of a layout being most of it.
SharedDictionary backgrounds(const std::string& bookId, const std::string& layout) {
    if (BookFileCache::current() != nullptr) {
        return BookPackageFiles::readBookDictionary(bookId, layout);
    }
    const auto path = BookPackageFiles::bookFilePath(bookId, layout);
    const auto contents = path ? BookPackageFiles::readText(*path) : std::nullopt;
    // A missing file and a failed parse both end as a null dictionary, which the callers turn into
    // "no name".
    auto dictionary =
        contents ? MarkupDictParser::dictionaryForXMLString_keepingRootChildrenNamed(*contents, "background")
                 : std::nullopt;
    return dictionary ? std::make_shared<const Value>(std::move(*dictionary)) : nullptr;
}

// The background of the page's layout file under the first of the root elements that has
// one; the empty name for a background without "file", none without a background.
std::optional<std::string> backgroundName(const std::string& bookId, const std::string& layout,
                                          std::initializer_list<std::string_view> roots) {
    const auto dictionary = backgrounds(bookId, layout);
    if (!dictionary) {
        return std::nullopt;
    }
    // The order of the roots matters: the first with a background wins, even if that background
    // has no file name.
    for (const auto root : roots) {
        if (const Value* background = markup::elementPath(dictionary.get(), {root, "background"})) {
            return markup::safeText(background, "file");
        }
    }
    return std::nullopt;
}

// The "file" attribute of root > background as written; none when it is missing.
std::optional<std::string> backgroundFile(const std::string& bookId, const std::string& layout,
                                          std::string_view root) {
    const auto dictionary = backgrounds(bookId, layout);
    return dictionary ? markup::attribute(markup::elementPath(dictionary.get(), {root, "background"}), "file")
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
    // A 64-bit counter can pass the largest 32-bit value; a 32-bit one would overflow when last is
    // that value. Pages without a name are left out, so an index in the result does not tell the
    // page number.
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
        // Steps back over UTF-8 continuation bytes, whose top bits are 10, to the first byte of
        // the character.
        while (start > 0 && (static_cast<unsigned char>(text[start]) & 0xC0) == 0x80) {
            --start;
        }
        // A first byte from 0xF0 up starts a four-byte character, which takes two units in UTF-16.
        // In "x😀 " with two units wanted, the space counts one and the emoji would make three, so
        // the result is 5, just before the space.
        const std::size_t width = static_cast<unsigned char>(text[start]) >= 0xF0 ? 2 : 1;
        if (counted + width > units) {
            break;
        }
        counted += width;
        offset = start;
    }
    return offset;
}

// Removes each occurrence of the character from the given offset on and leaves what stands before
// it untouched.
void eraseFrom(std::string& text, std::size_t from, char removed) {
    std::string tail = text.substr(from);
    std::erase(tail, removed);
    text.resize(from);
    text += tail;
}

}  // namespace

std::vector<std::string> ResourceDataUtil::getImageFilePathWithBookDataXml_withBookId(
    const ModelBookDataXml& bookDataXml, const std::string& bookId) {
    std::vector<std::string> paths;
    // Pages without a picture still get an entry, the "no data" text, so the result lines up with
    // pagesOfPositions.
    for (const auto& page : pagesOfPositions(bookDataXml)) {
        paths.push_back(pictureOfPage(page, bookId));
    }
    return paths;
}

std::vector<ResourceDataUtil::PageOfPosition> ResourceDataUtil::pagesOfPositions(
    const ModelBookDataXml& bookDataXml) {
    using enum PageOfPosition::Kind;
    // 64-bit arithmetic: the counts are whatever book.xml says.
    const std::int64_t total = bookDataXml.totalpages();
    const std::int64_t covers = bookDataXml.coverpages();
    const std::int64_t contents = bookDataXml.contentpages();
    std::vector<PageOfPosition> pages;
    // With 6 pages in total, 1 cover and 2 content pages, h runs from 0 to 8: main cover, cover 1,
    // nothing at 2, content pages 1 and 2, append pages 1 to 3, back cover. That makes eight
    // entries for nine values of h.
    for (std::int64_t h = 0; h <= total + 2; ++h) {
        if (h == 0) {
            pages.push_back({mainCover, 0});
        } else if (h <= covers) {
            pages.push_back({cover, static_cast<std::int32_t>(h)});
        } else if (h <= covers + contents + 1 || h >= total + 2) {
            // Tested before the content pages, so the last position is the back cover even where
            // the content range reaches that far.
            if (h == total + 2) {
                pages.push_back({backCover, 0});
            } else if (h - covers >= 2) {
                pages.push_back({contentPage, static_cast<std::int32_t>(h - 1 - covers)});
            }
            // else this position of the counter stands for no page
        } else {
            pages.push_back({append, static_cast<std::int32_t>(h - 1 - covers - contents)});
        }
    }
    return pages;
}

std::string ResourceDataUtil::pictureOfPage(const PageOfPosition& page, const std::string& bookId) {
    std::optional<std::string> name;
    switch (page.kind) {
        case PageOfPosition::Kind::mainCover:
            name = backgroundName(bookId, BookPackageFiles::mainCoverLayout(), {"layout"});
            break;
        case PageOfPosition::Kind::cover:
            name = backgroundName(bookId, BookPackageFiles::coverLayout(page.number), {"page", "layout"});
            break;
        case PageOfPosition::Kind::contentPage:
            name = backgroundName(bookId, BookPackageFiles::contentPageLayout(page.number), {"page"});
            break;
        case PageOfPosition::Kind::append:
            name = backgroundName(bookId, BookPackageFiles::appendLayout(page.number), {"page"});
            break;
        case PageOfPosition::Kind::backCover:
            name = backgroundName(bookId, BookPackageFiles::backCoverLayout(), {"layout"});
            break;
    }
    // The layout may name a Flash file while the folder holds the picture, so "page3.swf" is
    // looked up as "page3.jpg".
    auto path = name ? picturePath(bookId, text::replacingOccurrences(*name, "swf", "jpg")) : std::nullopt;
    return path ? std::move(*path) : kNoData;
}

std::optional<std::string> ResourceDataUtil::getMainCoverFilePathWithBookId(const std::string& bookId) {
    // Unlike pictureOfPage, this keeps the name as written and returns none when the attribute is
    // missing.
    const auto name = backgroundFile(bookId, BookPackageFiles::mainCoverLayout(), "layout");
    return name ? picturePath(bookId, *name) : std::nullopt;
}

std::optional<std::string> ResourceDataUtil::getBackCoverFilePathWithBookId(const std::string& bookId) {
    const auto name = backgroundFile(bookId, BookPackageFiles::backCoverLayout(), "layout");
    return name ? picturePath(bookId, *name) : std::nullopt;
}

// The count is used as the last page number, not as a length: count 3 with start 2 gives covers 2
// and 3, and a start above the count gives an empty list.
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
    // Each pass removes at least the first character, so the loop ends for any mix of the two. "\n
    // \nA" loses two characters in the first pass and one in the second; tabs stay.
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
        // Each pass clears line ends from the last three UTF-16 units, then spaces from the last
        // two. The final character lies in both windows, so a pass always shortens the text. "Hi
        // \n" becomes "Hi " and then "Hi" within one pass.
        eraseFrom(result, startOfLastUnits(result, 3), '\n');
        eraseFrom(result, startOfLastUnits(result, 2), ' ');
    }
    return result;
}

std::string ResourceDataUtil::trimLineWithSpace(const std::string& text) {
    // Without a line end followed by a space the text is returned as it is, so "a\nb" keeps its
    // line end.
    if (text.find("\n ") == std::string::npos) {
        return text;
    }
    std::string result = text;
    // One replacement takes a single space off each line start, so deeper indents need more
    // passes. "a\n  b\nc" becomes "a\nb\nc" after two, and then every line end turns into a space,
    // giving "a b c".
    while (result.find("\n ") != std::string::npos) {
        result = text::replacingOccurrences(result, "\n ", "\n");
    }
    return text::replacingOccurrences(result, "\n", " ");
}

}  // namespace parlivo
