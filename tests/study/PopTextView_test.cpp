// The text pop-up: the books' markup into rows of two cells, and the box over the study screen.
#include "study/PopTextView.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "study/BookStudyNotifications.h"
#include "tests/study/StudyPageEventsTest.h"

namespace parlivo {
namespace {

using testing::BookPackageBuilder;
using testing::Menu;

// Compares the rows that PopTextView builds from the books' markup, first on the view alone and
// then on the running study screen. The table test sends each text through rows(), which calls
// changeHtmlStr and reads the two label columns back as pairs. The pop-up tests write the text
// into a book's menu, open it with taps and check size, scrolling and closing. In the first part
// the labels still hold tags and entities; on screen they hold plain text.
struct Row {
    bool paragraph;
    std::string left;
    std::string right;
    bool operator==(const Row&) const = default;
};

// GoogleTest finds this by its name and the namespace of Row, so a failed comparison prints the
// cells rather than raw bytes.
void PrintTo(const Row& row, std::ostream* out) {
    *out << (row.paragraph ? "paragraph " : "") << "[" << row.left << "] [" << row.right << "]";
}

std::vector<Row> rows(const std::string& text) {
    const auto view = ui::make<PopTextView>(ui::Rect{0, 0, 534, 512});
    view->changeHtmlStr(text);
    std::vector<Row> result;
    // The two label lists run in parallel, one pair for each row. A hidden left label marks a
    // paragraph that takes the full width.
    for (std::size_t index = 0; index < view->leftLabels().size(); ++index) {
        result.push_back({view->leftLabels()[index]->isHidden(), view->leftLabels()[index]->text(),
                          view->rightLabels()[index]->text()});
    }
    return result;
}

// Spelled as entities because the rows are compared before they are decoded.
const std::string kNbsp5 = "&nbsp;&nbsp;&nbsp;&nbsp;&nbsp;";

TEST(PopTextViewTest, TheMarkupBecomesRows) {
    struct Case {
        const char* name;
        std::string text;
        std::vector<Row> rows;
    };
    // A text that starts with "1|" is split as a dialogue, with the speaker on the left and the
    // words on the right; the prefix itself appears in no cell. Texts without it become full-width
    // paragraphs, and an empty text still gives one empty row.
    const std::vector<Case> cases{
        {"prose: one full-width row a block, an answer line indented",
         "<TEXTFORMAT><P ALIGN=\"JUSTIFY\">[b]One[/b].</P></TEXTFORMAT>"
         "<TEXTFORMAT><P ALIGN=\"JUSTIFY\">－ Five blue birds.</P></TEXTFORMAT>Three[s]&#xA;<I>|</I>",
         {{true, "", "<b>One</b>.<br>"},
          {true, "", kNbsp5 + "— Five blue birds.<br>"},
          {true, "", "Three<br/><br/>."}}},
        {"a bold speaker with the colon in the bold",
         "1|<FONT FACE=\"Arial\">7 <B> Tom: </B> Hello!\n</FONT></TEXTFORMAT>",
         {{false, "<B>Tom&nbsp;:&nbsp;</B>", "Hello!"}, {false, "", ""}}},
        {"a bold speaker without a colon",
         "1|<FONT><B>Tom</B> Hello</FONT>",
         {{false, "<B>Tom</B>", "Hello"}}},
        {"two colons without bold keep the first and the last piece",
         "1|Time: nine: sharp",
         {{false, "Time&nbsp;:&nbsp;", " sharp"}}},
        {"an empty bold run counts as none", "1|<B></B>Ann: hi", {{false, "<B></B>Ann&nbsp;:&nbsp;", " hi"}}},
        {"the colon flag stays set after a [s] block with a colon",
         "1|Q[s]Time: 9:00</TEXTFORMAT><FONT><B>Ann:</B> Hi</FONT></TEXTFORMAT><FONT><B>Bo</B> Yo</FONT>",
         {{false, "Q&nbsp", "Time: 9:00"},
          {false, "", "<FONT><B>Ann:</B> Hi</FONT>"},
          {false, "<B>Bo</B>", "Yo"}}},
        {"[none] in a dialogue is a paragraph row",
         "1|<B>A:</B> x</FONT></TEXTFORMAT>[none]<B>Tom:</B> free",
         {{false, "<B>A&nbsp;:&nbsp;</B>", "x"}, {true, "", "<B>Tom:</B> free"}}},
        {"the line-numbered Tony line",
         "1|x</TEXTFORMAT><FONT FACE=\"Arial\"><FONT KERNING=\"1\">1<B>Tony:</B> Where’s the "
         "museum?</FONT></FONT></P>",
         {{false, "", "x"},
          {false, "", "<FONT FACE=\"Arial\">1</FONT><br>"},
          {false, "<B>Tony&nbsp;:&nbsp;</B>", "Where’s the museum?"}}},
        {"Zive Dadi with the colon after the bold",
         "1|<FONT FACE=\"Arial\"><B>Zive Dadi</B>: Good <I>morning</I>!</FONT></P>",
         {{false, "<B>Zive Dadi&nbsp;:&nbsp;</B>", "Good morning!"}}},
        {"a colon in bold opening the utterance",
         "1|<FONT><B>Tom</B><FONT KERNING=\"1\"><B>:</B> hi</FONT></FONT>",
         {{false, "<B>Tom&nbsp;:&nbsp;</B>", "<FONT KERNING=\"1\"> hi</FONT>"}}},
        {"an unclosed bold ends at the block's end",
         "1|<FONT><B>Tom Hello",
         {{false, "<B>Tom Hello</B>", ""}}},
        {"no </FONT> after the speaker", "1|<B>Tom</B>: hi", {{false, "<B>Tom&nbsp;:&nbsp;</B>", ": hi"}}},
        {"empty text", "", {{true, "", ""}}},
    };
    // The binding is called "expected" because the name "rows" would hide the function called in
    // the loop.
    for (const auto& [name, text, expected] : cases) {
        SCOPED_TRACE(name);
        EXPECT_EQ(rows(text), expected);
    }
}

class TextPopupTest : public testing::StudyPageEventsTest {
  protected:
    // The book has to be written before the study screen opens it. The pop-up is then reached as a
    // user would reach it, through the icon of the page's first menu and its "课文" entry.
    void openWithText(const std::string& text) {
        BookPackageBuilder book("X1");
        book.grade("jh").covers(1).contentPages(3);
        book.module("MODULE 1", 1, 3);
        book.page(2)
            .clickRead("c1", {80, 120, 400, 60}, "one")
            .menu(Menu("m1", 900, 80).showText("课文", text));
        book.write();
        openAtPageTwo("X1", "点读模式");
        driver.tap(pages()->getDisplayCenterView()->menuLayer()->arrCtrlsSource().at(0));
        driver.tap("课文");
    }
    // Returns null when no pop-up is on screen, so the tests use it to check both opening and
    // closing.
    std::shared_ptr<PopTextView> popup() const {
        const auto shown = driver.findAllByKind<PopTextView>();
        return shown.empty() ? nullptr : shown.front();
    }
};

TEST_F(TextPopupTest, TheBoxShrinksAroundItsRowsAndDropsTrailingEmptyOnes) {
    // The doubled </TEXTFORMAT> at the end leaves an empty last block. The table test shows such a
    // row being kept by changeHtmlStr; the displayed box drops it and has two rows.
    openWithText(
        "1|<FONT><B>Tom:</B> Hi&#xA;there</FONT></TEXTFORMAT><FONT><B>Ann:</B> "
        "Yo</FONT></TEXTFORMAT></TEXTFORMAT>");
    const auto shown = popup();
    ASSERT_TRUE(shown);
    ASSERT_EQ(shown->rightLabels().size(), 2u);
    // A single &#xA; in the markup shows as two line breaks.
    EXPECT_EQ(shown->rightLabels()[0]->text(), "Hi\n\nthere");
    EXPECT_EQ(shown->leftLabels()[1]->text(), "Ann\u00a0:\u00a0");
    // The speakers' column is as wide as the widest speaker; the utterances start after it.
    const double Q = shown->leftLabels()[0]->frame().size.width;
    // The 10 is the left margin in front of the speakers' column.
    EXPECT_EQ(shown->rightLabels()[1]->frame().origin.x, 10 + Q);
    EXPECT_EQ(shown->rightLabels()[1]->frame().origin.y, shown->rightLabels()[0]->frame().maxY());
    const double bottom = shown->rightLabels()[1]->frame().maxY();
    EXPECT_EQ(shown->scrollContent()->frame().size.height, bottom + 10);
    // The height adds a margin of 10 below the last row and 18 for the box around the scrolling
    // part. The width stays 534, so with its middle at 384 the box runs from 117 to 651.
    EXPECT_EQ(shown->frame().size, (ui::Size{534, bottom + 10 + 18}));
    EXPECT_EQ(shown->frame().midX(), 384);
}

TEST_F(TextPopupTest, ALongTextScrollsAndTheCloseButtonRemovesIt) {
    std::string text;
    // Eighty lines are enough to pass the height limit of the scrolling part, 1024 * 235 / 512 =
    // 470.
    for (int line = 0; line < 80; ++line) {
        text += "<P ALIGN=\"JUSTIFY\">Line " + std::to_string(line) + "</P></TEXTFORMAT>";
    }
    openWithText(text);
    const auto shown = popup();
    ASSERT_TRUE(shown);
    EXPECT_EQ(shown->scrollContent()->frame().size.height, 1024.0 * 235 / 512);
    // The frame stops at the limit while the content keeps its full height, and the difference is
    // what can be scrolled.
    EXPECT_GT(shown->scrollContent()->contentSize().height, 1024.0 * 235 / 512);
    // The close button is hit 13 points in from the top right corner, measured from the box's
    // actual width.
    driver.tapAt(shown, {shown->frame().size.width - 13, 13});
    EXPECT_FALSE(popup());
}

TEST_F(TextPopupTest, ASentenceClosesTheTextButTheWordsSoundButtonDoesNot) {
    openWithText("hello");
    ASSERT_TRUE(popup());
    // Posted directly, in place of tapping a word's sound button; the text stays open.
    NotificationCenter::defaultCenter().post(kNotifPlayWordListenword, std::string("/nowhere.mp3"));
    EXPECT_TRUE(popup());
    // Tapping a click-read area starts a sentence, and that closes the text.
    driver.tap(pages()->getDisplayCenterView()->listenLayer()->arrCtrlsSource().at(0));
    EXPECT_FALSE(popup());
}

}  // namespace
}  // namespace parlivo
