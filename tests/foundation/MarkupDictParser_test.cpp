/*
 * Pins how MarkupDictParser turns XML into a dictionary: attributes and child elements become keys
 * of their element, a name that occurs more than once becomes a list, and trimmed characters go
 * under "text". Most tests run tables of input and expected result through the static entry
 * points, comparing either the dictionary or the error's domain and code. The rest cover the
 * variant that keeps one kind of root child, a reader instance used twice, and parsing on several
 * threads.
 */
#include "foundation/text/MarkupDictParser.h"

#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

namespace parlivo {
namespace {

constexpr unsigned kNamespaces = MarkupDictParser::kOptionProcessNamespaces;

// The label is printed when a case fails. The expected text is parsed before it is compared, so
// its spacing plays no part.
struct Case {
    const char* what;
    std::string xml;
    unsigned options;
    const char* expected;  // the dictionary as JSON
};

TEST(MarkupDictParserTest, BuildsTheDictionaryShape) {
    // The text cases follow from characters being gathered across start tags and handed to the
    // next element that ends. In <a>x<b>y</b>z</a>, "x" is still pending when b ends, so b gets
    // "xy" and a gets just "z". Pending blanks trim to an empty text, whereas no characters at all
    // give no "text" key. A non-blank text replaces a "text" attribute or child, a blank one does
    // not. Where an attribute and children share a name, the attribute comes first in the list as
    // a plain string.
    const Case cases[] = {
        {"attributes and repeated children", R"(<a x="1"><b>t</b><b>u</b></a>)", 0,
         R"({"a": {"x": "1", "b": [{"text": "t"}, {"text": "u"}]}})"},
        {"a single child is no list", "<a><b>t</b></a>", 0, R"({"a": {"b": {"text": "t"}}})"},
        {"three of a name in order", "<a><b>1</b><c/><b>2</b><b>3</b></a>", 0,
         R"({"a": {"b": [{"text": "1"}, {"text": "2"}, {"text": "3"}], "c": {}}})"},
        {"no characters, no text", "<a><b/></a>", 0, R"({"a": {"b": {}}})"},
        {"mixed content: the text before a child joins the child's", "<a>x<b>y</b>z</a>", 0,
         R"({"a": {"b": {"text": "xy"}, "text": "z"}})"},
        {"blanks between children give the parent an empty text", "<a>\n  <b>t</b>\n  <b> u </b>\n</a>", 0,
         R"({"a": {"b": [{"text": "t"}, {"text": "u"}], "text": ""}})"},
        {"an empty element after blanks gets an empty text", "<a><b>t</b>\n <c/></a>", 0,
         R"({"a": {"b": {"text": "t"}, "c": {"text": ""}}})"},
        {"Unicode blanks are trimmed", "<a>\xe3\x80\x80 hi \xc2\xa0\r\n</a>", 0, R"({"a": {"text": "hi"}})"},
        {"a text attribute survives a blank body", R"(<a text="T">  </a>)", 0, R"({"a": {"text": "T"}})"},
        {"a text attribute survives no body", R"(<a text="T"/>)", 0, R"({"a": {"text": "T"}})"},
        {"element text replaces a text attribute", R"(<a text="T" k="v">U</a>)", 0,
         R"({"a": {"text": "U", "k": "v"}})"},
        {"an empty text attribute gives way to an empty body", R"(<a text="">  </a>)", 0,
         R"({"a": {"text": ""}})"},
        {"an attribute and a child share a name", R"(<a x="1"><x>c</x><x>d</x></a>)", 0,
         R"({"a": {"x": ["1", {"text": "c"}, {"text": "d"}]}})"},
        {"an attribute and one child share a name", R"(<a x="1"><x/></a>)", 0, R"({"a": {"x": ["1", {}]}})"},
        {"CDATA is lost", "<a>v<![CDATA[hidden]]>w<b><![CDATA[gone]]></b></a>", 0,
         R"({"a": {"b": {"text": "vw"}}})"},
        {"entities and character references are decoded",
         R"(<a t="x &amp; y">&lt;b&gt; &amp; &#20320;&#x597D;</a>)", 0,
         R"({"a": {"t": "x & y", "text": "<b> & 你好"}})"},
        {"prefixed names stay whole without namespaces", R"(<r:a xmlns:r="urn:r" r:k="v"><r:b>t</r:b></r:a>)",
         0, R"({"r:a": {"xmlns:r": "urn:r", "r:k": "v", "r:b": {"text": "t"}}})"},
        {"options 1 gives local names", R"(<r:a xmlns:r="urn:r" r:k="v"><r:b>t</r:b><b>u</b></r:a>)",
         kNamespaces, R"({"a": {"r:k": "v", "b": [{"text": "t"}, {"text": "u"}]}})"},
        {"options 2 and 4 keep the shape", R"(<r:a xmlns:r="urn:r"><r:b>t</r:b></r:a>)", 6,
         R"({"r:a": {"xmlns:r": "urn:r", "r:b": {"text": "t"}}})"},
        // A scratch key inside the node would clobber a real "TextTemp" attribute.
        {"an attribute named TextTemp is kept", R"(<a TextTemp="keep"><b TextTemp="too">body</b></a>)", 0,
         R"({"a": {"TextTemp": "keep", "b": {"TextTemp": "too", "text": "body"}}})"},
        {"a child named text survives a blank tail", "<a><text>hi</text> </a>", 0,
         R"({"a": {"text": {"text": "hi"}}})"},
        {"a child named text gives way to the parent's text", "<a><text>hi</text>tail</a>", 0,
         R"({"a": {"text": "tail"}})"},
    };
    for (const Case& item : cases) {
        XmlParseError error;
        const std::optional<Value> dictionary =
            MarkupDictParser::dictionaryForXMLString_options_error(item.xml, item.options, &error);
        ASSERT_TRUE(dictionary) << item.what << ": " << error.message;
        EXPECT_EQ(*dictionary, Value::parse(item.expected)) << item.what << ": " << dictionary->dump();
        // A successful parse must leave the caller's error without a domain.
        EXPECT_TRUE(error.domain.empty()) << item.what;
    }
}

TEST(MarkupDictParserTest, ABookDescriptionReadsAsItsReaderExpects) {
    const std::optional<Value> dictionary = MarkupDictParser::dictionaryForXMLString_error(
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<book>\n  <name> English 7A </name>\n"
        "  <totalpages>12</totalpages>\n  <unit id=\"1\">Hello</unit>\n  <unit id=\"2\"/>\n</book>\n",
        nullptr);
    ASSERT_TRUE(dictionary);
    const Value& book = (*dictionary)["book"];
    EXPECT_EQ(book["name"]["text"], "English 7A");
    EXPECT_EQ(book["totalpages"]["text"], "12");
    EXPECT_EQ(book["unit"][0], Value::parse(R"({"id": "1", "text": "Hello"})"));
    // This unit has no body, yet it gets an empty text: the line break and blanks after the first
    // unit's end are still pending when it ends.
    EXPECT_EQ(book["unit"][1], Value::parse(R"({"id": "2", "text": ""})"));
    // The line break before the closing tag gives the book its own empty text.
    EXPECT_EQ(book["text"], "");
}

TEST(MarkupDictParserTest, ADocumentThatDoesNotParseGivesNoneAndItsError) {
    // The codes are compared as exact numbers, so a change that still fails but reports another
    // code breaks these cases.
    const std::pair<std::string, int> cases[] = {
        {"", 4},                          // empty
        {"<a x=\"1\"><b>t</b><b>u", 77},  // cut off
        {"<a><b></a>", 76},               // tags do not match
        {"<a>&undefined;</a>", 26},       // an entity nobody declared
        {"<!DOCTYPE a [<!ENTITY e \"&f;&f;\"><!ENTITY f \"x\">]><a>&e;</a>",
         26},                    // declared entities stay out
        {"<a>\xc3\x28</a>", 9},  // not UTF-8
    };
    for (const auto& [xml, code] : cases) {
        XmlParseError error;
        EXPECT_FALSE(MarkupDictParser::dictionaryForXMLString_error(xml, &error)) << xml;
        EXPECT_EQ(error.domain, kXmlParserErrorDomain) << xml;
        EXPECT_EQ(error.code, code) << xml << ": " << error.message;
        // The same bytes go through the data entry point with namespaces on and a null error, so
        // the missing result alone has to tell of the failure.
        EXPECT_FALSE(MarkupDictParser::dictionaryForXMLData_options_error(Data(xml.begin(), xml.end()),
                                                                          kNamespaces, nullptr))
            << xml;
    }
}

TEST(MarkupDictParserTest, KeepingOneKindOfRootChildBuildsItAsTheWholeDictionaryDoes) {
    // In the second case "leadin" belongs to the skipped area and must go with it. If skipping
    // left those characters pending, background would get "leadintail" instead of "tail". In the
    // third, the root's attribute named background stays at the head of the list, since attributes
    // of the root are kept and just its other children are dropped.
    const std::pair<std::string, const char*> cases[] = {
        {R"(<page n="1"><area x="1"><b/></area><background file="a.swf"/><area/></page>)",
         R"({"page": {"n": "1", "background": {"file": "a.swf"}}})"},
        // The text before a skipped child's end is its own, as it is when the child is built.
        {"<page>lead<area>in</area>tail<background file=\"b\"/> </page>",
         R"({"page": {"background": {"file": "b", "text": "tail"}, "text": ""}})"},
        {R"(<page background="x"><background file="1"/><area/><background><file>f</file></background></page>)",
         R"({"page": {"background": ["x", {"file": "1"}, {"file": {"text": "f"}}]}})"},
        {R"(<layout><background file="c"/></layout>)", R"({"layout": {"background": {"file": "c"}}})"},
    };
    for (const auto& [xml, expected] : cases) {
        const auto kept =
            MarkupDictParser::dictionaryForXMLString_keepingRootChildrenNamed(xml, "background");
        ASSERT_TRUE(kept) << xml;
        EXPECT_EQ(*kept, Value::parse(expected)) << xml;
        // Besides the hand-written expectation, the kept part must equal the same part of a whole
        // parse, so the two ways of building cannot drift apart.
        const auto whole = MarkupDictParser::dictionaryForXMLString_error(xml, nullptr);
        // An XML document has one root element, so the first key is the root's name whatever it is
        // called.
        const auto& root = whole->begin().key();
        EXPECT_EQ((*kept)[root]["background"], (*whole)[root]["background"]) << xml;
    }
    // What follows the kept part is still parsed.
    EXPECT_FALSE(MarkupDictParser::dictionaryForXMLString_keepingRootChildrenNamed(
        "<page><background file=\"a\"/><area></page>", "background"));
}

TEST(MarkupDictParserTest, AReaderInstanceStartsEachParseAfresh) {
    // The reader gets the address of this error and fills it in a later call, so the error is
    // declared first and outlives the reader.
    XmlParseError error;
    MarkupDictParser reader(&error);
    // The input stops with two elements open and text pending. If any of that stayed in the
    // reader, the second parse would give more than the single "c" with "fresh".
    const std::string cutOff = "<a>left over text<b>";
    EXPECT_FALSE(reader.objectWithData_options(Data(cutOff.begin(), cutOff.end()), 0));
    EXPECT_EQ(error.code, 77);

    const std::string whole = "<c>fresh</c>";
    EXPECT_EQ(reader.objectWithData_options(Data(whole.begin(), whole.end()), 0),
              Value::parse(R"({"c": {"text": "fresh"}})"));
}

TEST(MarkupDictParserTest, ParsesOnSeveralThreadsAtOnce) {
    const std::string xml = R"(<a x="1"><b>t</b><b>u</b>tail</a>)";
    const std::optional<Value> expected = MarkupDictParser::dictionaryForXMLString_error(xml, nullptr);
    // One counter per thread, in a vector that is not resized while they run, so the threads need
    // no lock.
    std::vector<int> matches(4, 0);
    std::vector<std::thread> threads;
    for (std::size_t t = 0; t < matches.size(); ++t) {
        // The index is captured by value because the loop changes it while the threads run. The
        // references captured with it stay valid until the joins below.
        threads.emplace_back([&, t] {
            for (int i = 0; i < 200; ++i) {
                matches[t] +=
                    MarkupDictParser::dictionaryForXMLString_error(xml, nullptr) == expected ? 1 : 0;
            }
        });
    }
    // The counters may be read only after the joins.
    for (std::thread& thread : threads) {
        thread.join();
    }
    // Four counters of 200 each: every parse on every thread gave the expected dictionary.
    EXPECT_EQ(matches, std::vector<int>(4, 200));
}

}  // namespace
}  // namespace parlivo
