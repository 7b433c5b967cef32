// The page cache: a layout read both with and without namespace processing.
#include "library/BookFileCache.h"

#include <memory>

#include <gtest/gtest.h>

#include "foundation/text/MarkupDictParser.h"

namespace parlivo {
namespace {

constexpr unsigned kNamespaces = MarkupDictParser::kOptionProcessNamespaces;

TEST(BookFileCacheTest, ALayoutWithoutNamespacesIsParsedOnceForBothWaysOfReadingIt) {
    struct Case {
        const char* what;
        const char* xml;
        int parses;
    };
    // The colon in the text a:b of the first case is content, not a prefix, so it must not cost a
    // second parse.
    const Case cases[] = {
        {"no namespace", R"(<page><area x="1"><text>a:b</text></area><area x="2"/></page>)", 1},
        {"a default namespace", R"(<page xmlns="urn:p"><area/></page>)", 2},
        {"a prefixed element", R"(<p:page xmlns:p="urn:p"><p:area/></p:page>)", 2},
        {"a prefixed attribute", R"(<page xmlns:p="urn:p"><area p:x="1"/></page>)", 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        BookFileCache cache;
        int parses = 0;
        // Builds the callback that the cache runs when it needs a parse, and each run is counted.
        // The options are captured by copy because the outer lambda has returned, and its
        // parameter is gone, by the time the cache runs the inner one.
        const auto parse = [&](unsigned options) {
            return [&, options] {
                ++parses;
                return std::make_shared<const Value>(
                    *MarkupDictParser::dictionaryForXMLString_options_error(c.xml, options, nullptr));
            };
        };
        // Both requests use one file name on a fresh cache. For the first case the second request
        // is answered without parsing, so the count stays at 1; a declared namespace brings it to
        // 2.
        const auto plain = cache.dictionary("layout.xml", 0, parse(0));
        const auto withNamespaces = cache.dictionary("layout.xml", kNamespaces, parse(kNamespaces));
        EXPECT_EQ(parses, c.parses);
        EXPECT_EQ(*plain, MarkupDictParser::dictionaryForXMLString_options_error(c.xml, 0, nullptr));
        EXPECT_EQ(*withNamespaces,
                  MarkupDictParser::dictionaryForXMLString_options_error(c.xml, kNamespaces, nullptr));
    }
}

}  // namespace
}  // namespace parlivo
