/*
 * Pins down what the event parser built on libxml2 reports, in which order, and how a parse ends.
 * Many tests use run(), which parses a text with a recording delegate and returns the result, the
 * events as strings and the errors. After a fatal error or an abort no further event may come. The
 * later tests cover entities, external resources, which must not be loaded, and threads, where an
 * earlier parse must not change what a later one reads.
 */
#include "platform/xml/XmlEventParser.h"

#include <fstream>
#include <functional>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <libxml/parser.h>

#include "platform/core/Text.h"
#include "tests/platform/xml/RefusedLoads.h"
#include "tests/platform/xml/XmlEventRecorder.h"
#include "tests/support/SandboxTest.h"

namespace parlivo {
namespace {

// Copies by length and not up to a terminator, so a NUL byte inside the text reaches the parser.
Data bytes(std::string_view xml) {
    return Data(xml.begin(), xml.end());
}

// errors holds what the delegate was told, parserError what the parser keeps afterwards. They
// differ after an abort, which sets only the second.
struct ParseRun {
    bool success;
    std::vector<std::string> events;
    std::vector<XmlParseError> errors;
    std::optional<XmlParseError> parserError;
};

// The recorder and the parser end with this call, so all that a test looks at is copied into the
// result. The recorder aborts at the start tag of the element named by abortAtStartOf, after
// recording that start.
ParseRun run(std::string_view xml, bool processNamespaces = false, bool reportPrefixes = false,
             const std::string& abortAtStartOf = "") {
    testing::XmlEventRecorder recorder;
    recorder.abortAtStartOf = abortAtStartOf;
    XmlEventParser parser(bytes(xml));
    parser.setDelegate(&recorder);
    parser.setShouldProcessNamespaces(processNamespaces);
    parser.setShouldReportNamespacePrefixes(reportPrefixes);
    const bool success = parser.parse();
    return {success, recorder.events, recorder.errors, parser.parserError()};
}

using Events = std::vector<std::string>;

TEST(XmlEventParserTest, ReportsEventsInDocumentOrderWithCdataApart) {
    const ParseRun result =
        run("<?xml version=\"1.0\"?>\n<a y=\"2\" x=\"1\">hi<b/>there <![CDATA[<raw> & ]]>!</a>");
    EXPECT_TRUE(result.success);
    EXPECT_FALSE(result.parserError);
    EXPECT_TRUE(result.errors.empty());
    // The brackets hold the namespace URI and the qualified name, both empty while namespaces are
    // not processed. Attributes keep the order of the text, y before x, and the CDATA section
    // splits the text around it into separate events.
    EXPECT_EQ(result.events, (Events{"start a [|] y=2 x=1", "chars hi", "start b [|]", "end b [|]",
                                     "chars there ", "cdata <raw> & ", "chars !", "end a [|]"}));
}

TEST(XmlEventParserTest, WhiteSpaceBetweenElementsIsReportedAsCharacters) {
    // Nothing is trimmed or dropped: the line feed and the indent arrive just as they stand in the
    // text.
    EXPECT_EQ(run("<a>\n  <b/>\n</a>").events,
              (Events{"start a [|]", "chars \n  ", "start b [|]", "end b [|]", "chars \n", "end a [|]"}));
}

TEST(XmlEventParserTest, DecodesPredefinedEntitiesAndCharacterReferencesOnly) {
    // "&amp;#38;" is the text "&#38;" and must not be decoded twice.
    const ParseRun result =
        run("<a t=\"&amp;&lt;&#38;&#x41;&quot;&apos; &amp;#38;\">&amp;&#65;&gt;&#x4F60;</a>");
    EXPECT_TRUE(result.success);
    EXPECT_EQ(result.events, (Events{"start a [|] t=&<&A\"' &#38;", "chars &A>你", "end a [|]"}));
}

TEST(XmlEventParserTest, NamespaceProcessingChoosesNamesAndDeclarations) {
    const std::string xml = "<p:a xmlns:p=\"urn:p\" xmlns=\"urn:d\" p:k=\"v\"><b/></p:a>";
    // Without namespace processing a declaration is an attribute like any other, and names keep
    // their prefixes.
    EXPECT_EQ(run(xml).events, (Events{"start p:a [|] xmlns:p=urn:p xmlns=urn:d p:k=v", "start b [|]",
                                       "end b [|]", "end p:a [|]"}));
    // With processing on, the declarations leave the attributes and elements go by their local
    // names. "b" has no prefix and so falls under the default namespace urn:d, while the attribute
    // keeps its name p:k.
    EXPECT_EQ(run(xml, true).events, (Events{"start a [urn:p|p:a] p:k=v", "start b [urn:d|b]",
                                             "end b [urn:d|b]", "end a [urn:p|p:a]"}));
    // The mappings are reported before the start of the element that declares them and withdrawn
    // after its end, both times in the order of declaration. "b" declares nothing and causes none.
    EXPECT_EQ(run(xml, true, true).events,
              (Events{"map p=urn:p", "map =urn:d", "start a [urn:p|p:a] p:k=v", "start b [urn:d|b]",
                      "end b [urn:d|b]", "end a [urn:p|p:a]", "unmap p", "unmap "}));
}

TEST(XmlEventParserTest, AnUndeclaredPrefixIsNoErrorWithoutNamespaceProcessing) {
    // The prefix "p" is declared nowhere; here it is simply part of the name.
    const ParseRun result = run("<p:a><p:b/></p:a>");
    EXPECT_TRUE(result.success);
    EXPECT_EQ(result.events, (Events{"start p:a [|]", "start p:b [|]", "end p:b [|]", "end p:a [|]"}));
}

TEST(XmlEventParserTest, EveryEncodingReadsToItsEnd) {
    // Long enough that the parser nears the end of its buffer several times on the way.
    const std::string filler(2000, 'x');
    const std::string utf16Body = "<a>\xe4\xbd\xa0" + filler + "</a>";
    std::string utf16 = "\xff\xfe";  // little-endian, with its byte order mark
    // An ASCII character in little-endian UTF-16 is its own byte followed by a zero byte.
    // Appending the two as a list keeps the zero, which a C string would take as its end.
    for (const char ascii : std::string("<a>")) {
        utf16 += {ascii, '\0'};
    }
    // The character is U+4F60, so the low byte 60 comes before 4F.
    utf16 += "\x60\x4f";  // 你
    for (const char ascii : filler + "</a>") {
        utf16 += {ascii, '\0'};
    }
    const std::pair<const char*, std::string> cases[] = {
        {"no declaration", "<a>\xe4\xbd\xa0" + filler + "</a>"},
        {"UTF-8 with a byte order mark", "\xef\xbb\xbf<a>\xe4\xbd\xa0" + filler + "</a>"},
        {"UTF-8 declared", "<?xml version=\"1.0\" encoding = 'utf-8'?><a>\xe4\xbd\xa0" + filler + "</a>"},
        {"GBK declared", "<?xml version=\"1.0\" encoding=\"GBK\"?><a>\xc4\xe3" + filler + "</a>"},
        {"ISO-8859-1 declared", "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><a>\xe9" + filler + "</a>"},
        {"UTF-16", utf16},
    };
    for (const auto& [what, xml] : cases) {
        const ParseRun result = run(xml);
        EXPECT_TRUE(result.success) << what << ": "
                                    << (result.parserError ? result.parserError->message : "");
        // One start, one text and one end: the 2000 letters must be recorded as a single text
        // event, however the input was buffered.
        ASSERT_EQ(result.events.size(), 3u) << what;
        // Events are in UTF-8 whatever the input was. The byte E9 in ISO-8859-1 becomes C3 A9, and
        // the GBK bytes C4 E3 become the same E4 BD A0 as in the other cases.
        const std::string expected = std::string(what) == "ISO-8859-1 declared" ? "\xc3\xa9" : "\xe4\xbd\xa0";
        EXPECT_EQ(result.events[1], "chars " + expected + filler) << what;
    }
}

TEST(XmlEventParserTest, AbortingStopsEveryFurtherEvent) {
    const ParseRun result = run("<a><b>text<c/></b><d/></a>", false, false, "b");
    EXPECT_FALSE(result.success);
    // Not even the end tags of the two open elements are reported after the abort.
    EXPECT_EQ(result.events, (Events{"start a [|]", "start b [|]"}));
    EXPECT_TRUE(result.errors.empty()) << "an abort is not a parse error";
    ASSERT_TRUE(result.parserError);
    EXPECT_EQ(result.parserError->code, XmlParseError::kDelegateAbortedParse);
}

TEST(XmlEventParserTest, ADelegateExceptionLeavesParseWithoutLaterEvents) {
    struct Thrower : testing::XmlEventRecorder {
        // Throws in place of recording, so the text itself leaves no event behind.
        void parser_foundCharacters(XmlEventParser&, const std::string&) override {
            throw std::runtime_error("delegate failed");
        }
    } thrower;
    XmlEventParser parser(bytes("<a>text<b/></a>"));
    parser.setDelegate(&thrower);
    // The exception has to come out of parse() to its caller with its type intact, not end up as a
    // parse error.
    EXPECT_THROW(parser.parse(), std::runtime_error);
    EXPECT_EQ(thrower.events, (Events{"start a [|]"}));
}

TEST(XmlEventParserTest, MalformedDocumentsFailWithTheFirstFatalErrorOnce) {
    struct Case {
        std::string xml;
        int code;
        int line;
    };
    const Case cases[] = {
        {"", 4, 1},                            // empty
        {"   \n", 4, 2},                       // nothing but blanks
        {"<a><b>text</b>", 77, 1},             // cut off
        {"<a>\n\n<b></a>", 76, 3},             // tags do not match
        {"<a b='1' b='2'/>", 42, 1},           // attribute twice
        {"<a/><b/>", 5, 1},                    // two document elements
        {"<a>\xff\xfe</a>", 9, 1},             // not UTF-8
        {"<a>&nbsp;</a>", 26, 1},              // an entity nobody declared
        {std::string("<a>\0</a>", 8), 77, 1},  // a NUL byte ends the input
    };
    for (const Case& item : cases) {
        const ParseRun result = run(item.xml);
        EXPECT_FALSE(result.success) << item.xml;
        // One error per document, even where more could be found, as with the two bad bytes FF and
        // FE. It also guards the call to front() below.
        ASSERT_EQ(result.errors.size(), 1u) << item.xml;
        const XmlParseError& error = result.errors.front();
        EXPECT_EQ(error.domain, kXmlParserErrorDomain);
        EXPECT_EQ(error.code, item.code) << item.xml << ": " << error.message;
        EXPECT_EQ(error.line, item.line) << item.xml << ": " << error.message;
        EXPECT_FALSE(error.message.empty());
        ASSERT_TRUE(result.parserError);
        // The error kept by the parser must be the one the delegate was told about.
        EXPECT_EQ(result.parserError->code, error.code);
    }
}

TEST(XmlEventParserTest, NoEventFollowsAFatalError) {
    const ParseRun result = run("<a>ok</b>more<c/></a>");
    EXPECT_FALSE(result.success);
    // The end tag of "b" does not match the open "a", so the text "more", the element "c" and the
    // later end of "a" all go unreported.
    EXPECT_EQ(result.events, (Events{"start a [|]", "chars ok"}));
    EXPECT_EQ(result.errors.size(), 1u);
}

TEST(XmlEventParserTest, DeepNestingIsCutOffByTheDepthLimit) {
    std::string deep;
    for (int i = 0; i < 100000; ++i) {
        deep += "<n>";
    }
    const ParseRun result = run(deep);
    EXPECT_FALSE(result.success);
    EXPECT_EQ(result.errors.size(), 1u);
    // Each start tag read gives an event, so fewer than 300 events from 100000 tags show that the
    // depth stopped the parse long before the missing end tags could.
    EXPECT_LT(result.events.size(), 300u);
}

TEST(XmlEventParserTest, EntityBombIsRefused) {
    std::string xml = "<?xml version=\"1.0\"?><!DOCTYPE lolz [<!ENTITY lol \"lol\">";
    // Each level refers ten times to the one below it, so lol9 would expand to 10 to the power of
    // 9 copies of "lol", three billion letters.
    for (int level = 1; level <= 9; ++level) {
        xml += text::format("<!ENTITY lol%d \"", level);
        for (int i = 0; i < 10; ++i) {
            xml += level == 1 ? "&lol;" : text::format("&lol%d;", level - 1);
        }
        xml += "\">";
    }
    // The entity is used in text, in an attribute value and, last, in its smallest form. Even a
    // single "&lol;" is refused, so the refusal does not depend on how large the expansion would
    // be. The "]>" added below closes the declarations.
    for (const std::string body : {"<lolz>&lol9;</lolz>", "<lolz a=\"&lol9;\"/>", "<lolz>&lol;</lolz>"}) {
        const ParseRun result = run(xml + "]>" + body);
        EXPECT_FALSE(result.success) << body;
        ASSERT_EQ(result.errors.size(), 1u) << body;
        EXPECT_EQ(result.errors.front().code, 26) << body;  // not defined: declarations are never kept
        // No text at all may reach the delegate, not even the first part of an expansion.
        for (const std::string& event : result.events) {
            EXPECT_FALSE(event.starts_with("chars")) << event;
        }
    }
}

TEST(XmlEventParserTest, AnEntityTheDocumentDeclaresIsRefusedAsADeclaration) {
    const std::string declaringE = "<!DOCTYPE a [<!ENTITY e \"x\">]>";
    struct Case {
        std::string xml;
        const char* message;
    };
    // General and parameter entities have separate names: declaring %e does not declare &e;, nor
    // the other way round. The last entry cuts the closing "]>" off declaringE so that " %e;"
    // still stands among the declarations.
    const Case cases[] = {
        {declaringE + "<a>&e;</a>",
         "Entity 'e' is declared in the document's DTD: entity declarations are not supported"},
        {declaringE + "<a t=\"&e;\"/>", "Entity 'e' is declared"},
        {declaringE + "<a>&f;</a>", "Entity 'f' not defined"},
        {"<!DOCTYPE a [<!ENTITY % e \"x\">]><a>&e;</a>",
         "Entity 'e' not defined"},  // only a parameter entity
        {"<!DOCTYPE a [<!ENTITY % p \"<!ENTITY e 'x'>\"> %p;]><a>&e;</a>",
         "Parameter entity '%p' is declared in the document's DTD: entity declarations are not supported"},
        {"<!DOCTYPE a [<!ENTITY % p SYSTEM \"x.dtd\"> %p;]><a/>", "Parameter entity '%p' is declared"},
        {declaringE.substr(0, declaringE.size() - 2) + " %e;]><a/>",
         "PEReference: %e; not found"},  // only a general one
    };
    for (const Case& item : cases) {
        SCOPED_TRACE(item.xml);
        const ParseRun result = run(item.xml);
        EXPECT_FALSE(result.success);
        ASSERT_EQ(result.errors.size(), 1u);
        const XmlParseError& error = result.errors.front();
        // The code is the same for an entity that is declared and one that is not; only the
        // message tells them apart. The table may give just a part of it.
        EXPECT_EQ(error.code, 26);
        EXPECT_THAT(error.message, ::testing::HasSubstr(item.message));
    }
}

class XmlEventParserSandboxTest : public testing::SandboxTest {
  protected:
    // A file that no parse may read.
    std::string writeSecret() {
        const std::string path = home() + "/secret.txt";
        // The temporary stream closes the file at the end of this statement, so the content is on
        // disk before any parse.
        std::ofstream(path) << "TOP-SECRET";
        return path;
    }
};

TEST_F(XmlEventParserSandboxTest, ExternalEntitiesAndDtdsAreNeverLoaded) {
    const std::string secret = writeSecret();
    const std::string dtd = home() + "/evil.dtd";
    // This DTD is the only place that declares the entity for the two documents that refer to it,
    // so the secret could reach them only if the DTD were loaded.
    std::ofstream(dtd) << "<!ENTITY secret SYSTEM \"file://" << secret << "\">";

    const std::string documents[] = {
        "<!DOCTYPE a [<!ENTITY secret SYSTEM \"file://" + secret + "\">]><a>&secret;</a>",
        "<!DOCTYPE a [<!ENTITY secret SYSTEM \"file://" + secret + "\">]><a t=\"&secret;\"/>",
        "<!DOCTYPE a SYSTEM \"file://" + dtd + "\"><a>&secret;</a>",
        "<!DOCTYPE a [<!ENTITY % remote SYSTEM \"file://" + dtd + "\"> %remote;]><a>&secret;</a>",
        "<!DOCTYPE a [<!ENTITY secret SYSTEM \"http://127.0.0.1:9/secret\">]><a>&secret;</a>",
    };
    testing::RefusedLoads loads;
    for (const std::string& xml : documents) {
        // Asking for external entities must make no difference: both settings are held to the same
        // expectations.
        for (const bool resolveExternalEntities : {false, true}) {
            testing::XmlEventRecorder recorder;
            XmlEventParser parser(bytes(xml));
            parser.setDelegate(&recorder);
            parser.setShouldResolveExternalEntities(resolveExternalEntities);
            // The result is left aside on purpose: what counts is that no event carries the
            // content of the file and that no load is tried.
            parser.parse();
            for (const std::string& event : recorder.events) {
                EXPECT_EQ(event.find("TOP-SECRET"), std::string::npos) << xml;
            }
        }
    }
    // Covers all ten parses, five documents with two settings each. It must come before the
    // control below, which raises the count.
    EXPECT_EQ(loads.count(), 0);

    // The counting loader does see loads when a parser asks for them.
    xmlFreeDoc(xmlReadMemory(documents[0].data(), static_cast<int>(documents[0].size()), nullptr, nullptr,
                             XML_PARSE_NOENT | XML_PARSE_DTDLOAD | XML_PARSE_NOERROR | XML_PARSE_NOWARNING));
    EXPECT_GT(loads.count(), 0);
}

TEST(XmlEventParserTest, ADocumentWithAnInternalSubsetButNoEntityUseParses) {
    // Declaring an entity is no error in itself; only its use is refused. The predefined "&amp;"
    // is still decoded.
    const ParseRun result =
        run("<!DOCTYPE a [<!ELEMENT a (#PCDATA)><!ENTITY e \"x\">]><a>plain &amp; simple</a>");
    EXPECT_TRUE(result.success);
    EXPECT_EQ(result.events, (Events{"start a [|]", "chars plain & simple", "end a [|]"}));
}

// A thread's parses share what libxml2 needs to read a document: whatever the earlier parse on
// the thread was (failed, aborted, thrown out of, in another encoding, declaring entities), a
// later one reads exactly as the first parse of a thread does.
TEST(XmlEventParserTest, AParseReadsTheSameWhateverTheThreadParsedBefore) {
    const std::string probe =
        "<?xml version=\"1.0\"?>\n<p:a xmlns:p=\"urn:p\" k=\"x&amp;y\">\n<p:b>t&lt;</p:b>\n<c>&e;</c></p:a>";
    struct Probe {
        ParseRun plain;
        ParseRun namespaced;
    };
    // Each call starts a new thread, so only the given earlier parse can have left anything on it.
    // Joining before the return ensures that the result is complete and that the locals captured
    // by reference outlive the thread.
    const auto probeAfter = [&probe](const std::function<void()>& earlier) {
        Probe result;
        std::thread([&] {
            earlier();
            result.plain = run(probe);
            result.namespaced = run(probe, true, true);
        }).join();
        return result;
    };
    // The measure for all that follows: both probes on a thread that has parsed nothing before.
    const Probe first = probeAfter([] {});
    ASSERT_FALSE(first.plain.success);
    ASSERT_EQ(first.plain.errors.size(), 1u);
    EXPECT_EQ(first.plain.errors.front().code, 26) << "the entity is declared by no document";
    // The code would be the same for a declared entity, so the message has to show that this one
    // counts as unknown.
    EXPECT_NE(first.plain.errors.front().message.find("not defined"), std::string::npos);
    EXPECT_EQ(first.plain.errors.front().line, 4);

    std::string utf16 = "\xff\xfe";
    // Followed by a zero byte, E9 is the UTF-16 unit 00E9, the letter é.
    for (const char ascii : std::string("<e>\xe9</e>")) {
        utf16 += {ascii, '\0'};
    }
    const std::pair<const char*, std::function<void()>> earlier[] = {
        {"an entity declared", [] { run("<!DOCTYPE a [<!ENTITY e \"x\">]><a>&e;</a>"); }},
        {"a fatal error", [] { run("<e>\n\n<f></e>"); }},
        {"an abort", [] { run("<e><f/></e>", false, false, "f"); }},
        {"a delegate exception",
         [] {
             struct Thrower : testing::XmlEventRecorder {
                 void parser_foundCharacters(XmlEventParser&, const std::string&) override {
                     throw std::runtime_error("delegate failed");
                 }
             } thrower;
             XmlEventParser parser(bytes("<e>text</e>"));
             parser.setDelegate(&thrower);
             // The exception has to be caught here, since one that leaves a thread's function ends
             // the whole program.
             EXPECT_THROW(parser.parse(), std::runtime_error);
         }},
        {"UTF-16", [&utf16] { run(utf16); }},
        {"ISO-8859-1", [] { run("<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><e>\xe9</e>"); }},
        {"other namespaces",
         [] { run("<q:e xmlns:q=\"urn:q\" xmlns=\"urn:d\"><p:f xmlns:p=\"urn:x\"/></q:e>", true, true); }},
        {"the depth limit",
         [] {
             std::string deep;
             for (int i = 0; i < 100000; ++i) {
                 deep += "<n>";
             }
             // No end tags are needed, because the parse stops at the depth limit before it could
             // miss them.
             run(deep);
         }},
    };
    // Compares errors by code, line and message. The sizes are compared first, so the index below
    // is valid in both lists.
    const auto same = [](const ParseRun& a, const ParseRun& b) {
        if (a.success != b.success || a.events != b.events || a.errors.size() != b.errors.size()) {
            return false;
        }
        for (std::size_t index = 0; index < a.errors.size(); ++index) {
            if (a.errors[index].code != b.errors[index].code ||
                a.errors[index].line != b.errors[index].line ||
                a.errors[index].message != b.errors[index].message) {
                return false;
            }
        }
        return true;
    };
    for (const auto& [what, parse] : earlier) {
        // A new thread for each entry keeps the earlier parses from adding up, so a failure points
        // to the one named in the message.
        const Probe after = probeAfter(parse);
        EXPECT_TRUE(same(after.plain, first.plain)) << "after " << what;
        EXPECT_TRUE(same(after.namespaced, first.namespaced)) << "after " << what;
    }
}

}  // namespace
}  // namespace parlivo
