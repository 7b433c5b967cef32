/*
 * Exercises the XML tree from its sources, a text, bytes and a file, down to the names, attributes
 * and texts of single nodes. Many tests parse one sample and walk from the root through
 * firstChild, dereferencing its optional result where the sample is known to hold the element.
 * Input that cannot be read gives an empty optional. The last test counts the attempts to load
 * external resources and expects none.
 */
#include "platform/xml/XmlDocument.h"

#include <filesystem>
#include <fstream>

#include <gtest/gtest.h>

#include "tests/platform/xml/RefusedLoads.h"
#include "tests/support/SandboxTest.h"

namespace parlivo {
namespace {

// Shaped like a word file: features, mixed-content definitions and an example.
constexpr const char* kWordFile = R"(<?xml version="1.0" encoding="UTF-8"?>
<word id="7" lang="en">
  <features><entry>ap##183;ple</entry><frequency>^^+</frequency></features>
  <features><entry>ignored</entry></features>
  <definitions>
    <definitionList>
      <pos>n.</pos>
      <definition>a <b class="k">round</b> fruit &amp; <i>tree</i><![CDATA[ raw<b> ]]></definition>
    </definitionList>
  </definitions>
  <entry_examples>An <b>apple</b> a day &lt;3</entry_examples>
</word>)";

// Keeps order and repeated names, so one comparison checks which nodes came, how many and in what
// sequence.
std::vector<std::string> namesOf(const std::vector<XmlNode>& nodes) {
    std::vector<std::string> names;
    for (const XmlNode& node : nodes) {
        names.push_back(node.name());
    }
    return names;
}

TEST(XmlDocumentTest, GivesElementsAttributesAndTexts) {
    const std::optional<XmlDocument> document = XmlDocument::fromText(kWordFile);
    ASSERT_TRUE(document);
    const XmlNode root = document->rootElement();
    EXPECT_TRUE(root.isElement());
    EXPECT_EQ(root.name(), "word");
    EXPECT_EQ(root.attribute("lang"), "en");
    EXPECT_EQ(root.attribute("missing"), std::nullopt);
    EXPECT_EQ(root.attributes(),
              (std::vector<std::pair<std::string, std::string>>{{"id", "7"}, {"lang", "en"}}));
    // The blanks between the elements of the sample do not show up here: children() gives elements
    // only, in document order and with the repeated name twice.
    EXPECT_EQ(namesOf(root.children()),
              (std::vector<std::string>{"features", "features", "definitions", "entry_examples"}));
    EXPECT_EQ(root.children("features").size(), 2u);
    // A name that does not occur is no error: the list is empty, and firstChild gives an empty
    // optional.
    EXPECT_TRUE(root.children("exampleList").empty());
    EXPECT_FALSE(root.firstChild("exampleList"));

    const std::optional<XmlNode> features = root.firstChild("features");
    ASSERT_TRUE(features);
    // "##183;" has no ampersand and so is no character reference; it must come through unchanged.
    EXPECT_EQ(features->firstChild("entry")->textContent(), "ap##183;ple");
    // textContent joins the texts of all descendants without a separator, here "ap##183;ple" and
    // "^^+". immediateText takes only the element's own text, and here both texts belong to child
    // elements.
    EXPECT_EQ(features->textContent(), "ap##183;ple^^+");
    EXPECT_EQ(features->immediateText(), "");

    const XmlNode definition =
        *root.firstChild("definitions")->firstChild("definitionList")->firstChild("definition");
    EXPECT_EQ(definition.textContent(), "a round fruit & tree raw<b> ");
    // Without the words of "b" and "i", the pieces "a ", " fruit & " and " raw<b> " meet directly,
    // which gives the double spaces. The CDATA section counts as the element's own text.
    EXPECT_EQ(definition.immediateText(), "a  fruit &  raw<b> ");
}

TEST(XmlDocumentTest, ChildNodesIncludeTextsWithTheirXml) {
    // The document is a temporary that ends with this statement. The node stays usable because it
    // keeps the document alive.
    const XmlNode definition = *XmlDocument::fromText(kWordFile)
                                    ->rootElement()
                                    .firstChild("definitions")
                                    ->firstChild("definitionList")
                                    ->firstChild("definition");
    const std::vector<XmlNode> nodes = definition.childNodes();
    // The CDATA section has an empty name, unlike the other texts, which are called "text";
    // isText() holds for both kinds.
    EXPECT_EQ(namesOf(nodes), (std::vector<std::string>{"text", "b", "text", "i", ""}));
    ASSERT_EQ(nodes.size(), 5u);
    EXPECT_TRUE(nodes[0].isText());
    EXPECT_EQ(nodes[0].name(), "text");
    EXPECT_EQ(nodes[1].name(), "b");
    EXPECT_EQ(nodes[1].attribute("class"), "k");
    // xmlString gives markup, so the ampersand is escaped again, while textContent gives the
    // decoded character.
    EXPECT_EQ(nodes[2].xmlString(), " fruit &amp; ");
    EXPECT_EQ(nodes[2].textContent(), " fruit & ");
    EXPECT_EQ(nodes[3].xmlString(), "<i>tree</i>");
    EXPECT_TRUE(nodes[4].isText());  // the CDATA section
    EXPECT_EQ(nodes[4].textContent(), " raw<b> ");

    const XmlNode example = *XmlDocument::fromText(kWordFile)->rootElement().firstChild("entry_examples");
    EXPECT_EQ(example.xmlString(), "<entry_examples>An <b>apple</b> a day &lt;3</entry_examples>");
}

TEST(XmlDocumentTest, NamesKeepTheirPrefixes) {
    const std::optional<XmlDocument> document = XmlDocument::fromText(
        R"(<r:root xmlns:r="urn:r" r:id="1"><r:item>x</r:item><item>y</item></r:root>)");
    ASSERT_TRUE(document);
    const XmlNode root = document->rootElement();
    EXPECT_EQ(root.name(), "r:root");
    EXPECT_EQ(root.attribute("r:id"), "1");
    EXPECT_EQ(root.firstChild("r:item")->textContent(), "x");
    // The prefix is part of the name in a lookup: "item" passes over "r:item", although that one
    // comes first.
    EXPECT_EQ(root.firstChild("item")->textContent(), "y");
}

TEST(XmlDocumentTest, ANodeKeepsItsDocumentAlive) {
    std::optional<XmlNode> entry;
    {
        std::optional<XmlDocument> document = XmlDocument::fromText(kWordFile);
        // The document ends with this block, so the node alone has to hold on to the tree from
        // here on.
        entry = document->rootElement().firstChild("features")->firstChild("entry");
    }
    EXPECT_EQ(entry->textContent(), "ap##183;ple");
}

TEST(XmlDocumentTest, ADocumentThatIsNotWellFormedGivesNone) {
    // One flaw anywhere gives no document at all, not the part read before it. In the last entry
    // the square brackets are plain text; the missing end tag of "b" is what fails.
    const std::string cases[] = {
        "",         "  ",          "<word><features><entry>cut", "<a><b></a></b>", "<a>&nbsp;</a>",
        "<a/><b/>", "<a>\xff</a>", "<root>a [br/] <b>b</root>",
    };
    for (const std::string& xml : cases) {
        EXPECT_FALSE(XmlDocument::fromText(xml)) << xml;
    }
    // The counterpart to the refusals above: text and bytes that are well-formed do give a
    // document.
    EXPECT_TRUE(XmlDocument::fromText("<root>plain text</root>"));
    EXPECT_TRUE(XmlDocument::fromData(Data{'<', 'a', '/', '>'}));
}

class XmlDocumentFileTest : public testing::SandboxTest {};

TEST_F(XmlDocumentFileTest, ReadsAFileAndGivesNoneForOneThatCannotBeRead) {
    const std::string path = home() + "/word.xml";
    // The stream is a temporary, so the file is written out and closed at the end of this
    // statement, before it is read.
    std::ofstream(path) << kWordFile;
    const std::optional<XmlDocument> document = XmlDocument::fromFile(path);
    ASSERT_TRUE(document);
    EXPECT_EQ(document->rootElement().attribute("id"), "7");

    EXPECT_FALSE(XmlDocument::fromFile(home() + "/missing.xml"));
    // The folder does exist, so finding something at the path is not enough to get a document.
    EXPECT_FALSE(XmlDocument::fromFile(home()));  // a folder
}

TEST_F(XmlDocumentFileTest, RefusesEntityBombsAndExternalEntities) {
    const std::string secret = home() + "/secret.txt";
    std::ofstream(secret) << "TOP-SECRET";
    // Has to stand before the first parse, since it counts only while alive; it puts the former
    // loader back when the test ends.
    testing::RefusedLoads loads;

    EXPECT_FALSE(
        XmlDocument::fromText("<!DOCTYPE a [<!ENTITY s SYSTEM \"file://" + secret + "\">]><a>&s;</a>"));
    // Expanded in full, this would be just 7 × 8 = 56 copies of "lol", or 168 letters; the
    // document is refused even at that size.
    EXPECT_FALSE(XmlDocument::fromText(
        R"(<!DOCTYPE a [<!ENTITY l "lol"><!ENTITY l1 "&l;&l;&l;&l;&l;&l;&l;&l;"><!ENTITY l2 "&l1;&l1;&l1;&l1;&l1;&l1;&l1;">]><a>&l2;</a>)"));

    // With an external DTD an unknown entity is only skipped; the DTD itself is not read.
    const std::optional<XmlDocument> document =
        XmlDocument::fromText("<!DOCTYPE a SYSTEM \"file://" + secret + "\"><a>before &s; after</a>");
    ASSERT_TRUE(document);
    // The skipped entity leaves nothing behind, so the spaces on either side of it stand together.
    EXPECT_EQ(document->rootElement().textContent(), "before  after");
    EXPECT_EQ(loads.count(), 0);
}

}  // namespace
}  // namespace parlivo
