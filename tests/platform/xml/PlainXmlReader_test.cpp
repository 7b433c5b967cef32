/*
 * Holds a reader for a restricted form of XML to the events that libxml2 gives for the same text.
 * Each text goes through both, with a fresh recorder each time and with namespace processing off
 * and on. Where the text is plain, the two event lists must be equal. Where it is not plain or not
 * well-formed, the reader must answer false, and libxml2's own answer tells the two kinds apart.
 */
#include "platform/xml/PlainXmlReader.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/xml/XmlEventParser.h"
#include "tests/platform/xml/XmlEventRecorder.h"

namespace parlivo {
namespace {

// The outcome of one pass: whether the document was read to its end, and the events in the order
// they were reported.
struct Reading {
    bool read;
    std::vector<std::string> events;
};

// The parser is never told to parse here. It carries the namespace setting into readPlainXml, and
// the recorder goes in as an argument instead of as the parser's delegate.
Reading readPlain(const std::string& xml, bool namespaces) {
    testing::XmlEventRecorder recorder;
    XmlEventParser parser(xml);
    parser.setShouldProcessNamespaces(namespaces);
    const bool read = xml::readPlainXml(xml, parser, recorder);
    return {read, recorder.events};
}

// Gives the reference to compare with: the same setting and the same kind of recorder, but the
// parser reads the text itself. The delegate has to be set before parse(), or the events would go
// nowhere.
Reading readWithLibxml2(const std::string& xml, bool namespaces) {
    testing::XmlEventRecorder recorder;
    XmlEventParser parser(xml);
    parser.setDelegate(&recorder);
    parser.setShouldProcessNamespaces(namespaces);
    const bool read = parser.parse();
    return {read, recorder.events};
}

TEST(PlainXmlReaderTest, ReportsWhatLibxml2ReportsForAPlainDocument) {
    // An entry here must lie wholly within the plain form; a text that the reader declines belongs
    // in the table of the next test. References are decoded once: "&amp;#38;" gives the text
    // "&#38;", which must not turn into "&".
    const std::string cases[] = {
        // A page layout as packages write it.
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<page>\n<background file=\"p012.swf\"/>\n"
        "<clickRead cid=\"c1\" x=\"80\" y=\"120\" width=\"400\" height=\"60\">a1</clickRead>\n"
        "<translate cid=\"t1\" text=\"译文 1\"/>\n<sql><tranSql cid=\"t1\" des=\"语法\"/></sql>\n</page>\n",
        // Declarations, comments and blanks wherever they may stand.
        "<?xml version='1.0' encoding='utf-8' standalone='yes' ?><!-- before --> \n<a\n x = '1'\ty=\"2\" >"
        "<!---->one<!-- in - text -->two<b  /></a  >\n<!-- after -->\n",
        "<?xml version=\"1.0\" standalone=\"no\"?><a/>",
        " \n<a/>",
        // References in text and in attribute values; tabs and line feeds in values are blanks,
        // the same characters given by reference are not.
        "<a t=\"x &amp; y &lt; &#38; &#x4F60; &quot;&apos;&gt;\" u='\t&#9;\n&#10;&#xD;'>&lt;b&gt; "
        "&amp;&#20320;"
        "&#x597D;&#x1F600;&#13;&apos;&quot;</a>",
        "<a t=\"&amp;#38;\">&amp;#38;</a>",
        // Characters beyond ASCII, of every length, in text, values and comments.
        "<a t=\"\xc3\xa9\xe4\xbd\xa0\xf0\x9f\x98\x80\">\xc3\xa9\xe4\xbd\xa0\xf0\x9f\x98\x80<!-- \xe4\xbd\xa0 "
        "--></a>",
        // Mixed content, repeated names, markup characters allowed where they stand.
        "<r>lead<x>in</x>tail<x/><y.z-w_1 k=\"a>b\"/> ]] > ] </r>",
        "<Name_1.2-3 _a=\"\" b-c=''></Name_1.2-3>",
    };
    for (const std::string& xml : cases) {
        for (const bool namespaces : {false, true}) {
            const Reading plain = readPlain(xml, namespaces);
            const Reading libxml2 = readWithLibxml2(xml, namespaces);
            // Stops the test if libxml2 refuses an entry, since its events would then be no
            // measure for the reader.
            ASSERT_TRUE(libxml2.read) << xml;
            EXPECT_TRUE(plain.read) << xml;
            EXPECT_EQ(plain.events, libxml2.events) << xml << (namespaces ? " (namespaces)" : "");
        }
    }
}

TEST(PlainXmlReaderTest, LeavesToLibxml2WhatIsNotPlainOrNotWellFormed) {
    std::string deep;
    // The depth of 129 lies beyond what the plain reader takes, while libxml2 still reads it; the
    // table lists this text as well-formed.
    for (int i = 0; i < 129; ++i) {
        deep += "<n>";
    }
    // As many end tags as start tags keep the text well-formed, so its depth is the only reason to
    // decline it.
    for (int i = 0; i < 129; ++i) {
        deep += "</n>";
    }
    // The flag is the answer expected from libxml2; the plain reader must answer false for every
    // entry. The entry with a NUL byte gives its length, 3 + 1 + 4 = 8, because a string built
    // from the literal alone would end at that byte.
    const std::pair<bool, std::string> cases[] = {
        // Well-formed, but not in the plain form.
        {true, "<a><![CDATA[c]]></a>"},
        {true, "<a><?pi x?></a>"},
        {true, "<?xml-stylesheet href=\"s\"?><a/>"},
        {true, "<!DOCTYPE a><a/>"},
        {true, "<p:a xmlns:p=\"urn:p\"/>"},
        {true, "<a xmlns=\"urn:d\"/>"},
        {true, "<a p:k=\"v\"/>"},
        {true, "<a>\r\n</a>"},
        {true, "<a k=\"\r\n\"/>"},
        {true, "\xef\xbb\xbf<a/>"},
        {true, "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><a>\xe9</a>"},
        {true, "<?xml version=\"1.0\" encoding=\"UTF8\"?><a/>"},
        {true, "<\xc3\xa9/>"},
        {true, "<a>&#00000065;</a>"},
        {true, deep},
        {true, "<" + std::string(1001, 'n') + "/>"},
        // Not well-formed.
        {false, ""},
        {false, "  "},
        {false, "<a><b>t</b>"},
        {false, "<a><b></a>"},
        {false, "<a/><b/>"},
        {false, "<a/>text"},
        {false, "<a k='1' k='2'/>"},
        {false, "<a k='1'j='2'/>"},
        {false, "<a k=1/>"},
        {false, "<a k='<'/>"},
        {false, "<a k='&nbsp;'/>"},
        {false, "<a>&nbsp;</a>"},
        {false, "<a>&#0;</a>"},
        {false, "<a>&#xFFFE;</a>"},
        {false, "<a>&#x110000;</a>"},
        {false, "<a>&amp</a>"},
        {false, "<a>]]></a>"},
        {false, "<a><!-- a -- b --></a>"},
        {false, "<a><!-- a ---></a>"},
        {false, "<a>\xc3\x28</a>"},
        {false, "<a>\xe0\x80\x80</a>"},  // an overlong form
        {false, "<a>\xed\xa0\x80</a>"},  // a surrogate
        {false, "<a>\x01</a>"},
        {false, std::string("<a>\0</a>", 8)},
        {false, "<?xml version=\"1.0\"?><?xml version=\"1.0\"?><a/>"},
        {false, " <?xml version=\"1.0\"?><a/>"},
        {false, "<a></ a>"},
    };
    for (const auto& [wellFormed, xml] : cases) {
        for (const bool namespaces : {false, true}) {
            EXPECT_FALSE(readPlain(xml, namespaces).read) << xml;
            // The flag holds for both namespace settings, so the undeclared prefix of p:k does not
            // make the parse fail even when namespaces are processed.
            EXPECT_EQ(readWithLibxml2(xml, namespaces).read, wellFormed) << xml;
        }
    }
}

}  // namespace
}  // namespace parlivo
