/*
 * Turns a text entry's markup into rows of two labels and lays them out in a scrolling box that
 * shrinks to fit. layoutView drives it: it builds the box, has changeHtmlStr split the content
 * into rows, renders each cell, drops empty rows at the end, places the rest and then resizes the
 * view around its old centre. The left and right label lists are shared by these steps and must
 * stay the same length, since a row is an index into both. Content, bounds and centre have to be
 * set before layoutView runs.
 */
#include "study/PopTextView.h"

#include <algorithm>
#include <limits>

#include "foundation/views/UIColorHex.h"
#include "platform/core/TextOccurrences.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Screen.h"
#include "study/HtmlLabel.h"

namespace parlivo {
namespace {

using text::componentsSeparatedByString;
using text::replacingOccurrences;

bool contains(const std::string& text, std::string_view part) {
    return text.find(part) != std::string::npos;
}

// Strips spaces, tabs and line ends only; a "<br>" at either end counts as text and stays.
std::string trimmedOfBreaks(std::string_view text) {
    const auto isSpace = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; };
    std::size_t first = 0;
    std::size_t last = text.size();
    while (first < last && isSpace(text[first])) {
        ++first;
    }
    while (last > first && isSpace(text[last - 1])) {
        --last;
    }
    return std::string(text.substr(first, last - first));
}

// The cast to unsigned char matters because std::tolower is undefined for negative values, which
// UTF-8 bytes can be. The text keeps its byte length, so positions found in the result also hold
// in the original.
std::string lowered(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

bool endsWithBreak(const std::string& text) {
    const std::string low = lowered(text);
    return low.ends_with("<br>") || low.ends_with("<br/>") || low.ends_with("\n");
}

// Removes `tag` when it lies within the last `window` characters (any case).
void removeNearEnd(std::string& text, std::string_view tag, std::size_t window) {
    // The search runs on a lowered copy, so the tag must be given in lower case. With "Hi<BR>" and
    // a window of 4 the search starts at 2, finds the tag at 0 and erases four characters, leaving
    // "Hi".
    const std::size_t from = text.size() > window ? text.size() - window : 0;
    const std::size_t at = lowered(text.substr(from)).find(tag);
    if (at != std::string::npos) {
        text.erase(from + at, tag.size());
    }
}

// A "<" without its ">" drops the rest of the text, while a ">" outside a tag is kept.
std::string withoutMarkup(std::string_view text) {
    std::string result;
    bool inTag = false;
    for (const char c : text) {
        if (c == '<') {
            inTag = true;
        } else if (c == '>' && inTag) {
            inTag = false;
        } else if (!inTag) {
            result += c;
        }
    }
    return result;
}

// Compared with a whole block, so it has to be spelled as the block looks after "</P>" has become
// "<br>".
constexpr std::string_view kTonyLine =
    "<FONT FACE=\"Arial\"><FONT KERNING=\"1\">1<B>Tony:</B> Where’s the museum?</FONT></FONT><br>";
constexpr std::string_view kZiveDadi = "<B>Zive Dadi</B>:";
constexpr std::string_view kColonInBold = "<FONT KERNING=\"1\"><B>:</B>";

}  // namespace

// Pushes to both lists at once, which keeps them in step. Hiding the left label is also the mark
// by which placeRows later recognises a prose row.
void PopTextView::addRow(std::string left, std::string right, bool paragraph) {
    auto leftLabel = ui::Label::create();
    leftLabel->setText(std::move(left));
    leftLabel->setHidden(paragraph);
    auto rightLabel = ui::Label::create();
    rightLabel->setText(std::move(right));
    leftLabels_.push_back(std::move(leftLabel));
    rightLabels_.push_back(std::move(rightLabel));
}

void PopTextView::changeHtmlStr(const std::string& input) {
    leftLabels_.clear();
    rightLabels_.clear();
    std::string text = input;
    // Bracket codes become tags first, so the tests below meet one spelling only. The opening
    // TEXTFORMAT tag is dropped because its closing tag alone separates the blocks. The dash is
    // replaced here so that the answer lines further down can match.
    for (const auto& [from, to] : {std::pair{"[u]", "<u>"},
                                   {"[/u]", "</u>"},
                                   {"[i]", "<i>"},
                                   {"[/i]", "</i>"},
                                   {"[b]", "<b>"},
                                   {"[/b]", "</b>"},
                                   {"[br/]", ""},
                                   {"<TEXTFORMAT>", ""},
                                   {"－", "—"}}) {
        text = replacingOccurrences(text, from, to);
    }
    auto blocks = componentsSeparatedByString(text, "</TEXTFORMAT>");
    // "1|" in the first block makes the entire text a dialogue; without it every block becomes
    // prose. The first block is read unchecked, so the split must return at least one piece.
    const bool dialogue = contains(blocks[0], "1|");
    if (dialogue) {
        blocks[0] = replacingOccurrences(blocks[0], "1|", "");
    }
    // Set by a "[s]" block with a colon in its last piece, and it stays set for the blocks that
    // follow. From then on a bold-speaker block containing a colon goes whole into the right cell.
    bool colonFlag = false;
    for (std::string block : blocks) {
        block = replacingOccurrences(block, "<P ALIGN=\"JUSTIFY\">", "");
        block = replacingOccurrences(block, "</P>", "<br>");
        // "[none]" makes a single block prose inside a dialogue.
        if (!dialogue || contains(block, "[none]")) {
            block = replacingOccurrences(block, "[none]", "");
            block = replacingOccurrences(block, "&#xA;", "<br/><br/>");
            block = replacingOccurrences(block, "<I>|</I>", ".");
            block = replacingOccurrences(block, "[s]", "");
            // These answers are indented by five hard spaces. The loop stops at the first match so
            // that the indent is added once.
            for (const char* answer :
                 {"— Five blue birds.", "— Three white dogs.", "— Seven black dogs.", "— Nine red birds."}) {
                if (contains(block, answer)) {
                    block = "&nbsp;&nbsp;&nbsp;&nbsp;&nbsp;" + block;
                    break;
                }
            }
            addRow("", block, true);
            continue;
        }
        // "[s]" marks the border between the cells explicitly, so it is tried before guessing from
        // bold text or a colon.
        if (contains(block, "[s]")) {
            const auto pieces = componentsSeparatedByString(block, "[s]");
            if (contains(block, ":") && contains(pieces.back(), ":")) {
                colonFlag = true;
            }
            addRow(pieces.front() + "&nbsp", pieces.back());
            continue;
        }
        const std::size_t boldOpen = block.find("<B>");
        const std::size_t boldClose = block.find("</B>");
        // The second test catches an empty bold, "<B></B>", whose closing tag starts three
        // characters after the opening one. It names no speaker, so a colon decides the split
        // instead.
        if (boldOpen == std::string::npos || boldClose == boldOpen + 3) {
            if (contains(block, ":")) {
                const auto pieces = componentsSeparatedByString(block, ":");
                addRow(pieces.front() + "&nbsp;:&nbsp;", pieces.back());
            } else {
                addRow("", block);
            }
            continue;
        }
        // The line number 1 stands before the bold name, and the general speaker case below uses
        // nothing before "<B>". A row of its own keeps the number on screen.
        if (block == kTonyLine) {
            addRow("", "<FONT FACE=\"Arial\">1</FONT><br>");
            addRow("<B>Tony&nbsp;:&nbsp;</B>", "Where’s the museum?");
            continue;
        }
        // Here the colon follows the bold name. It is skipped as part of the searched text, and
        // the remaining tags go, including a final "<br>".
        if (const std::size_t zive = block.find(kZiveDadi); zive != std::string::npos) {
            addRow("<B>Zive Dadi&nbsp;:&nbsp;</B>",
                   trimmedOfBreaks(withoutMarkup(block.substr(zive + kZiveDadi.size()))));
            continue;
        }
        // A bold speaker: an unclosed bold or a missing "</FONT>" ends at the block's end.
        const std::size_t speakerStart = boldOpen + 3;
        const std::size_t speakerEnd = block.find("</B>", speakerStart);
        // For "<B>Ann:</B> Hi.</FONT><br>" the speaker is "Ann:", and the utterance runs from 11
        // to the last "</FONT>" at 15, which trims to "Hi.". The "<br>" after it falls away.
        const std::string speaker = trimmedOfBreaks(block.substr(
            speakerStart, speakerEnd == std::string::npos ? std::string::npos : speakerEnd - speakerStart));
        const std::size_t utteranceStart = speakerEnd == std::string::npos ? block.size() : speakerEnd + 4;
        std::size_t utteranceEnd = block.rfind("</FONT>");
        if (utteranceEnd == std::string::npos || utteranceEnd < utteranceStart) {
            utteranceEnd = block.size();
        }
        std::string utterance = trimmedOfBreaks(block.substr(utteranceStart, utteranceEnd - utteranceStart));
        if (!contains(block, ":")) {
            addRow("<B>" + speaker + "</B>", utterance);
        } else if (colonFlag) {
            addRow("", block);
        } else {
            // The colon may be inside the bold or outside it; either way the left cell ends up
            // with one between hard spaces.
            const std::string left =
                contains(speaker, ":") ? "<B>" + replacingOccurrences(speaker, ":", "&nbsp;:&nbsp;") + "</B>"
                                       : "<B>" + speaker + "&nbsp;:&nbsp;</B>";
            // A colon in a bold of its own would show twice, as the left cell already has it. The
            // FONT tag is matched along with it and so has to be put back.
            if (utterance.starts_with(kColonInBold)) {
                utterance = "<FONT KERNING=\"1\">" + utterance.substr(kColonInBold.size());
            }
            addRow(left, utterance);
        }
    }
}

// Measures the text on a single unbounded line without resizing the label; 15 is the height of a
// left cell.
double PopTextView::getWidthForLabel(const ui::Label& label) {
    return label.sizeThatFits({std::numeric_limits<double>::max(), 15}).width;
}

void PopTextView::layoutView() {
    const double screenHeight = ui::Screen::mainScreen().bounds().size.height;
    const double width = bounds().size.width;
    // The greatest height the box may take: 470 on a screen 1024 high.
    const double initialHeight = screenHeight * 235 / 512;
    scrollContent_ = ui::ScrollView::create({0, 13, width - 13, initialHeight});
    scrollContent_->setBackgroundColor(UIColorHex::colorMainBg());
    scrollContent_->layer().setCornerRadius(5);
    scrollContent_->layer().setBorderColor(ui::Color::grayColor());
    scrollContent_->layer().setBorderWidth(0.5);
    scrollContent_->setShowsHorizontalScrollIndicator(false);
    scrollContent_->setShowsVerticalScrollIndicator(false);
    addSubview(scrollContent_);

    changeHtmlStr(content_);
    // The labels hold raw markup up to this point. One closing break is removed before rendering,
    // as the rows already stand below each other.
    for (const auto& label : leftLabels_) {
        std::string text = label->text();
        if (endsWithBreak(text)) {
            removeNearEnd(text, "<br>", 4);
            removeNearEnd(text, "<br/>", 5);
            removeNearEnd(text, "\n", 2);
        }
        label->setTextAlignment(ui::TextAlignment::Right);
        renderHtml(*label, text);
        scrollContent_->addSubview(label);
    }
    for (std::size_t index = 0; index < rightLabels_.size(); ++index) {
        const auto& label = rightLabels_[index];
        std::string text = label->text();
        if (endsWithBreak(text)) {
            removeNearEnd(text, "<br>", 4);
            removeNearEnd(text, "<br/>", 5);
        }
        // A line end inside an utterance becomes an empty line, so unlike on the left it is not
        // stripped first.
        text = replacingOccurrences(text, "\n", "<br/><br/>");
        if (index + 1 == rightLabels_.size()) {
            // Each pass erases one "<br/>" of five characters until a single one is left: three
            // breaks at the end become one.
            while (text.ends_with("<br/><br/>")) {
                text.erase(text.size() - 5);
            }
        }
        label->setNumberOfLines(0);
        renderHtml(*label, text);
        scrollContent_->addSubview(label);
    }
    // Has to come before placing and measuring, or empty rows would add to the height. At least
    // one row is left, because every block adds one, so back() below is valid.
    dropTrailingEmptyRows();
    placeRows(scrollContent_->bounds().size.width);

    const auto& lastRight = rightLabels_.back();
    const double bottom =
        lastRight->text().empty() ? leftLabels_.back()->frame().maxY() : lastRight->frame().maxY();
    // A bottom of 200 under a limit of 470 gives a box of 210 with content of 205, so nothing
    // scrolls. A bottom of 600 gives a box of 470 over content of 605.
    const double scrollHeight = std::min(bottom + 10, initialHeight);
    scrollContent_->setFrame({0, 13, width - 13, scrollHeight});
    scrollContent_->setContentSize({width - 13, bottom + 5});

    // Read before the frame changes. The box starts 13 below the view's top, so subtracting 13
    // keeps the box itself centred: centre 400 and height 210 put the view at 282 and the box from
    // 295 to 505.
    const ui::Point centre = center();
    setFrame({centre.x - width / 2, centre.y - scrollHeight / 2 - 13, width, scrollHeight + 18});

    auto close = ui::Button::buttonWithType(ui::Button::Type::Custom);
    close->setFrame({0, 0, 26, 26});
    close->setBackgroundImage_forState(ui::Image::imageNamed("bookstudy_btn_cancel"), ui::ControlStateNormal);
    close->layer().setCornerRadius(13);
    close->layer().setMasksToBounds(true);
    // The centre lies on the box's top right corner, which is why the box leaves 13 free above and
    // to the right. The button is added last so that it lies over the box.
    close->setCenter({width - 13, 13});
    close->addTarget(weak_from_this(), ui::TouchUpInside, [this](ui::Control&) { btnCloseAction(); });
    addSubview(close);
}

// Empty rows at the end go, back to the last row with text; the first row always stays.
void PopTextView::dropTrailingEmptyRows() {
    // The labels are already in the scroll view, so they must leave it as well as the lists.
    while (leftLabels_.size() > 1 && leftLabels_.back()->text().empty() &&
           rightLabels_.back()->text().empty()) {
        leftLabels_.back()->removeFromSuperview();
        rightLabels_.back()->removeFromSuperview();
        leftLabels_.pop_back();
        rightLabels_.pop_back();
    }
}

void PopTextView::placeRows(double scrollWidth) {
    std::shared_ptr<ui::Label> widest;
    // Starting below zero lets a label of width 0 win, so a widest label exists whenever there is
    // a row.
    double widestWidth = -1;
    for (const auto& label : leftLabels_) {
        if (const double labelWidth = getWidthForLabel(*label); labelWidth > widestWidth) {
            widest = label;
            widestWidth = labelWidth;
        }
    }
    widest->sizeToFit();
    // All left cells share this width, so right-aligned speakers end at the same edge.
    const double Q = widest->frame().size.width;
    double y = 10;
    for (std::size_t row = 0; row < leftLabels_.size(); ++row) {
        if (row > 0) {
            // An empty right cell gives no usable bottom, so the next row then starts below the
            // left one.
            const auto& above =
                rightLabels_[row - 1]->text().empty() ? leftLabels_[row - 1] : rightLabels_[row - 1];
            y = above->frame().maxY();
        }
        leftLabels_[row]->setFrame({10, y, Q, 15});
        const auto& right = rightLabels_[row];
        const bool paragraph = leftLabels_[row]->isHidden();
        // With a scroll width of 307 and Q of 60, an utterance starts at 70 and is 227 wide, while
        // prose starts at 10 and is 287 wide. Both end at 297, leaving a margin of 10.
        const double x = paragraph ? 10 : 10 + Q;
        const double rightWidth = paragraph ? scrollWidth - 20 : scrollWidth - 20 - Q;
        const double height = right->sizeThatFits({rightWidth, std::numeric_limits<double>::max()}).height;
        right->setFrame({x, y, rightWidth, height});
    }
}

}  // namespace parlivo
