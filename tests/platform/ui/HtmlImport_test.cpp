// Reading the books' markup into styled text.
#include "platform/ui/HtmlImport.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace parlivo::ui {
namespace {

const Font kBase = Font::systemFontOfSize(15);

TEST(HtmlImportTest, TheTextKeepsWhatTheMarkupSaysAndDropsTheRest) {
    struct Case {
        const char* html;
        const char* text;
    };
    // The end of a paragraph becomes a break only when more follows, so "two" has none after it.
    // What does not read as a tag or a known entity stays as typed, while unknown elements lose
    // their tags and keep their text. Runs of white space shrink to one space, but a break written
    // as &#xA; survives.
    for (const auto& [html, text] : std::vector<Case>{
             {"a<br>b<BR/>c", "a\nb\nc"},
             {"<P>one</P><P>two</P>", "one\ntwo"},
             {"<TEXTFORMAT LEADING=\"2\"><P>one</P></TEXTFORMAT><TEXTFORMAT><P>two</P></TEXTFORMAT>",
              "one\ntwo"},
             {"a&nbsp;b&nbspc", "a\u00a0b\u00a0c"},
             {"&lt;&amp;&gt;&quot;&#65;&#x42;&#xA;", "<&>\"AB\n"},
             {"  many \n  spaces  ", "many spaces "},
             {"<span class=x>kept</span><script>alert(1)</script>", "keptalert(1)"},
             {"<img src=\"file:///etc/passwd\">x", "x"},
             {"a < b and <b", "a < b and <b"},
             {"&unknown; & &#;", "&unknown; & &#;"},
             {"<FONT FACE=\"Arial\"><B>Tony:</B> Hi</FONT>", "Tony: Hi"},
             {"<p unterminated=\"x>text", "<p unterminated=\"x>text"},
         }) {
        // Names the markup in a failure, since the cases share one assertion.
        SCOPED_TRACE(html);
        EXPECT_EQ(attributedStringWithHtml(html, kBase).string(), text);
    }
}

TEST(HtmlImportTest, TagsStyleTheirTextAndEndWithTheirElement) {
    const auto text = attributedStringWithHtml(
        "plain<B>bold<I>both</I></B><i>slant</i><U>under</U>"
        "<FONT FACE=\"Arial,宋体\" COLOR=\"#FF0000\" SIZE=\"5\" KERNING=\"1\">big</FONT><font "
        "size=\"+1\">up</font>",
        kBase);
    // Looks up the attributes where the part first occurs, so a part must not appear earlier in
    // the text. The byte offset from find serves as the index because the text is plain ASCII.
    const auto at = [&](const std::string& part) { return text.attributesAtIndex(text.string().find(part)); };
    EXPECT_EQ(at("plain").font, kBase);
    EXPECT_TRUE(at("bold").font->isBold());
    EXPECT_EQ(at("bold").font->pointSize(), 15);
    // Nested tags add up: the italic inside the bold keeps the bold.
    EXPECT_EQ(at("both").font->fontName(), ".SystemFont-BoldItalic");
    EXPECT_EQ(at("slant").font->fontName(), Font::kItalicSystemFontName);
    EXPECT_TRUE(at("under").underline);
    EXPECT_FALSE(at("slant").underline);
    const auto big = at("big");
    // Only the first name of the FACE list is taken.
    EXPECT_EQ(big.font->fontName(), "Arial");
    // SIZE is a step and not a point size: 5 gives 24 points, and +1 on the 15 point base gives
    // 18.
    EXPECT_EQ(big.font->pointSize(), 24);
    EXPECT_EQ(big.foregroundColor, Color::colorWithRed_green_blue_alpha(1, 0, 0, 1));
    EXPECT_EQ(big.kern, 0);
    EXPECT_EQ(at("up").font->pointSize(), 18);
}

TEST(HtmlImportTest, UnbalancedMarkupNeverReadsOutsideTheText) {
    for (const char* html :
         {"<B>open", "</B>close", "<FONT SIZE=\"99\">x", "<FONT SIZE=\"-9\">x</FONT></FONT>",
          "&#xFFFFFFFFFF;", "&#55296;", "<", "&", "<a b='", "<P ALIGN=\"RIGHT\">r"}) {
        SCOPED_TRACE(html);
        const auto text = attributedStringWithHtml(html, kBase);
        // A loose bound: a result may be at most one longer than the markup, so a runaway read
        // would show.
        EXPECT_LE(text.length(), std::string(html).size() + 1);
    }
    EXPECT_EQ(attributedStringWithHtml("<FONT SIZE=\"99\">x", kBase).attributesAtIndex(0).font->pointSize(),
              48);
    // 55296 is 0xD800, half of a surrogate pair and no character by itself, so the replacement
    // character stands in.
    EXPECT_EQ(attributedStringWithHtml("&#55296;", kBase).string(), "\uFFFD");
}

}  // namespace
}  // namespace parlivo::ui
