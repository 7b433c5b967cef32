/*
 * Looks up a typed English word in per-word XML files and shows the entry as one attributed text
 * in a scrolling label. The search button and the keyboard's return key both lead to search(),
 * which normalises the word, finds its file and walks the parsed tree. The append methods follow
 * the nesting of entry, category or phrase, sense and example, adding to the same string in
 * reading order. An element may be a single object or a list, so both shapes are handled along the
 * way. After each change of text, the label and scroll area are measured again.
 */
#include "study/dictionary/DictionaryView.h"

#include <algorithm>
#include <filesystem>

#include "foundation/ConfigGlobal.h"
#include "foundation/views/UIButtonCreations.h"
#include "foundation/views/UIColorHex.h"
#include "foundation/views/UILabelCreation.h"
#include "foundation/views/UIScrollViewCreation.h"
#include "foundation/views/UITextFieldCreation.h"
#include "library/BookPackageFiles.h"
#include "platform/core/Text.h"
#include "platform/core/TextCase.h"
#include "platform/ui/Image.h"
#include "platform/ui/Screen.h"
#include "platform/ui/TextLayout.h"

namespace parlivo {

namespace {

// Used both for the text shown and for measuring it in resetLabelHeight(); the two must agree or
// the computed height would not fit.
constexpr double kLineSpacing = 8;
constexpr std::uint32_t kHighlightBlue = 0x2185d5;

// The entry at `key`, or null.
const Value* child(const Value& node, const char* key) {
    if (!node.is_object()) {
        return nullptr;
    }
    // The result points into `node`, so it is valid only as long as the parsed document is.
    const auto found = node.find(key);
    return found == node.end() ? nullptr : &*found;
}

// The element's text, or none when it has none (or is missing).
std::optional<std::string> textOf(const Value* node) {
    const Value* text = node ? child(*node, "text") : nullptr;
    return text && text->is_string() ? std::optional(text->get<std::string>()) : std::nullopt;
}

// Calls `each` for a single element (a dictionary) or for every element of a list.
template <class Each>
void forOneOrMany(const Value* node, Each each) {
    if (!node) {
        return;
    }
    if (node->is_array()) {
        for (const auto& item : *node) {
            each(item);
        }
    } else if (node->is_object()) {
        each(*node);
    }
}

// Every non-overlapping occurrence, left to right.
std::string replaced(std::string text, const std::string& from, const std::string& to) {
    // The search resumes after the inserted text, so a replacement is not scanned again: four
    // spaces with "  " to " " become two, not one. `from` must not be empty, since it would match
    // everywhere and the loop would never end.
    for (auto at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size())) {
        text.replace(at, from.size(), to);
    }
    return text;
}

// A word that would name a file outside its letter's folder is not looked up.
bool isRefusedWord(const std::string& word) {
    // The explicit length of 3 keeps the zero character in the set; without it the string would
    // end just before that character.
    return word.find_first_of(std::string("/\\\0", 3)) != std::string::npos ||
           word.find("..") != std::string::npos;
}

// A typed word longer than a file name may be must read as missing, not throw.
bool fileExists(const std::string& path) {
    std::error_code error;
    return std::filesystem::exists(path, error);
}

ui::TextAttributes lineSpaced() {
    ui::TextAttributes attributes;
    attributes.lineSpacing = kLineSpacing;
    return attributes;
}

ui::TextAttributes blue() {
    ui::TextAttributes attributes;
    attributes.foregroundColor = UIColorHex::colorWithHex_alpha(kHighlightBlue, 1);
    return attributes;
}

}  // namespace

DictionaryView::DictionaryView() : BaseView({0, 0, ui::Screen::mainWidth(), ui::Screen::mainHeight() - 64}) {}

void DictionaryView::setUp() {
    BaseView::setUp();
    // layoutView() takes shared and weak handles to this view, which are not available during
    // construction, so this call cannot move into the constructor.
    layoutView();
}

void DictionaryView::layoutView() {
    const double width = ui::Screen::mainWidth();
    textField_ = UITextFieldCreation::
        createTextFieldWithFrame_backgroundColor_borderStyle_placeholder_text_textColor_font_textalignment(
            {15, 20, width - 30 - 50, 39}, ui::Color::clearColor(), ui::TextField::BorderStyle::None,
            "请输入您要查找的英文单词", "", ui::Color::darkGrayColor(), ui::Font::systemFontOfSize(14),
            ui::TextAlignment::Left);
    textField_->setDelegate(sharedAs<DictionaryView>());
    textField_->setReturnKeyType(ui::ReturnKeyType::Search);
    addSubview(textField_);

    auto underline = ui::View::create({10, 59, width - 20 - 70, 1});
    underline->setBackgroundColor(UIColorHex::colorWithHexString("0x2185d5"));
    addSubview(underline);

    // Placed from the underline's right edge: on a screen 375 wide the underline ends at 295 and
    // the button runs from 305 to 363.
    auto searchButton = UIButtonCreations::createButtonwithFrame_backgroundColor_titleColor_font_title(
        {underline->frame().maxX() + 10, 25, 58, 29}, ui::Color::clearColor(), ui::Color::whiteColor(),
        ui::Font::systemFontOfSize(13), "查找");
    searchButton->setBackgroundImage_forState(ui::Image::imageNamed("nextbtn_normal"),
                                              ui::ControlStateNormal);
    searchButton->setBackgroundImage_forState(ui::Image::imageNamed("nextbtn_pressed"),
                                              ui::ControlStateHighlighted);
    searchButton->addTarget(weak_from_this(), ui::TouchUpInside, [this](ui::Control&) { search(); });
    addSubview(searchButton);

    // The 64 matches the amount the constructor takes off the screen height, and 69 is the scroll
    // view's own top. On a screen 667 high the view is 603 and this is 534, so both end at the
    // same bottom edge.
    scrollView_ = ui::ScrollView::create({10, 69, width - 20, ui::Screen::mainHeight() - 64 - 69});
    scrollView_->setBounces(false);
    addSubview(scrollView_);
    wordLabel_ = UILabelCreation::createLabelWithFrame_backgroundColor_textColor_font_textalignment_text(
        scrollView_->bounds(), ui::Color::clearColor(), ui::Color::blackColor(),
        ui::Font::systemFontOfSize(14), ui::TextAlignment::Left, "");
    // Zero means no limit on lines; resetLabelHeight() then sizes the label to its text.
    wordLabel_->setNumberOfLines(0);
    scrollView_->addSubview(wordLabel_);
}

bool DictionaryView::textFieldShouldReturn(ui::TextField&) {
    search();
    return true;
}

void DictionaryView::search() {
    const std::string typed = textField_->text();
    // Rejecting blank input here ensures that the trimmed word has a first character to name its
    // folder.
    if (text::isBlank(typed)) {
        showFailedTips("请输入英文单词");
        return;
    }
    textField_->resignFirstResponder();
    const std::string word = text::lowercased(text::trimmed(typed));
    if (isRefusedWord(word)) {
        showNoWord(typed);
        return;
    }
    // Files are grouped by the capital first letter. Typing " Apple " looks in word/A, first for
    // "_-apple.xml" and then for "_apple.xml".
    const std::string folder =
        ConfigGlobal::cachePathDict() + "/word/" + text::uppercased(text::firstCharacter(word));
    std::string path = folder + "/_-" + word + ".xml";
    if (!fileExists(path)) {
        path = folder + "/_" + word + ".xml";
    }
    if (!fileExists(path)) {
        showNoWord(typed);
        return;
    }
    const auto words = BookPackageFiles::readDictionary(path);
    // The file exists but could not be read as a dictionary document, so the normalised word is
    // shown alone.
    if (!words) {
        wordLabel_->setText(word);
        resetLabelHeight();
        return;
    }
    ui::AttributedString result;
    const Value* entries = child(*words, "words");
    entries = entries ? child(*entries, "entry") : nullptr;
    // A lone entry is an object and several form a list, where each entry is followed by three
    // line breaks. With neither, the result stays empty and the label is cleared.
    if (entries && entries->is_object()) {
        appendEntry_str(*entries, result);
    } else if (entries && entries->is_array()) {
        for (const auto& entry : *entries) {
            appendEntry_str(entry, result);
            result.append("\n\n\n");
        }
    }
    // The range covers the finished text, so this must come after the last append.
    result.addAttributes(lineSpaced(), {0, result.length()});
    wordLabel_->setAttributedText(std::move(result));
    resetLabelHeight();
}

// Serves both refused words and words without a file. It repeats the text as typed, not the
// trimmed lower-case form.
void DictionaryView::showNoWord(const std::string& typed) {
    wordLabel_->setAttributedText(ui::AttributedString(typed + "\n抱歉，没有相应单词数据", lineSpaced()));
    resetLabelHeight();
}

void DictionaryView::resetLabelHeight() {
    const double width = ui::Screen::mainWidth() - 20;
    // Measures the plain text, as the blue colour does not affect its size. The font size and
    // width must stay the same as those given to the label and scroll view in layoutView().
    const double height =
        ui::TextLayout::layout(ui::AttributedString(wordLabel_->text(), lineSpaced()),
                               ui::Font::systemFontOfSize(14), {width, 0}, 0, ui::LineBreakMode::WordWrap)
            .size.height;
    auto frame = wordLabel_->frame();
    frame.size.height = height;
    wordLabel_->setFrame(frame);
    // A content width of 0 leaves nothing to scroll sideways.
    scrollView_->setContentSize({0, height});
}

void DictionaryView::appendEntry_str(const Value& entry, ui::AttributedString& str) {
    const Value* head = child(entry, "head");
    // Hyphens are taken out of the headword, so "ap-ple" is shown as "apple". A missing headword
    // adds nothing, but the line break below is still written.
    str.append(replaced(textOf(head ? child(*head, "word") : nullptr).value_or(""), "-", ""));
    const Value* body = child(entry, "body");
    if (const auto phonetic = textOf(body ? child(*body, "phonetic") : nullptr)) {
        str.append("     " + *phonetic);
    }
    str.append("\n");
    if (!body) {
        return;
    }
    if (const Value* variant = child(*body, "variant")) {
        const Value* phonetics = child(*variant, "phonetic");
        // Only a list of phonetics is joined on one line here; in other cases the variant's own
        // text is used.
        if (phonetics && phonetics->is_array()) {
            for (const auto& phonetic : *phonetics) {
                std::string text = textOf(&phonetic).value_or("");
                // Line breaks go first, so that spaces on either side of one become neighbours and
                // can then be collapsed: "a \n b" becomes "a  b" and then "a b".
                text = replaced(replaced(replaced(text, "\n", ""), "  ", " "), "(", "");
                str.append(text + " ");
            }
        } else {
            str.append(replaced(textOf(variant).value_or(""), "[复]", "(plural)"));
        }
        str.append("\n");
    }
    // Categories are written before phrases, whatever their order in the file.
    forOneOrMany(child(*body, "category"), [&](const Value& category) { appendCategory_str(category, str); });
    forOneOrMany(child(*body, "phrase"), [&](const Value& phrase) { appendphrase_str(phrase, str); });
}

void DictionaryView::appendCategory_str(const Value& category, ui::AttributedString& str) {
    if (const auto cat = textOf(child(category, "cat"))) {
        str.append(*cat + "\n");
    }
    if (const auto gram = textOf(child(category, "gram"))) {
        str.append(*gram + "\n");
    }
    // Categories and phrases differ only in their heading lines and share the handling of senses.
    appendSenses(category, str);
}

void DictionaryView::appendphrase_str(const Value& phrase, ui::AttributedString& str) {
    if (const auto word = textOf(child(phrase, "word"))) {
        str.append(text::format("【短语】 %s\n", word->c_str()));
    }
    appendSenses(phrase, str);
}

void DictionaryView::appendSenses(const Value& owner, ui::AttributedString& str) {
    const Value* senses = child(owner, "sense");
    // A single sense is written without a number; only a list is numbered.
    if (senses && senses->is_object()) {
        appendSense_str(*senses, str);
    } else if (senses && senses->is_array()) {
        for (const auto& sense : *senses) {
            // Equal senses share the number of the first.
            const auto first = std::find(senses->begin(), senses->end(), sense);
            // The number is the position of the first equal sense plus one, so senses A, B, A are
            // numbered 1, 2, 1.
            str.append(text::format("%d  ", static_cast<int>(first - senses->begin()) + 1));
            appendSense_str(sense, str);
        }
    }
}

void DictionaryView::appendSense_str(const Value& sense, ui::AttributedString& str) {
    if (const Value* gram = child(sense, "gram")) {
        // A single grammar note gets its own line, while a list is joined on one line with two
        // spaces after each item.
        if (gram->is_object()) {
            if (const auto text = textOf(gram)) {
                str.append(*text + "\n");
            }
        } else if (gram->is_array()) {
            for (const auto& item : *gram) {
                str.append(textOf(&item).value_or("") + "  ");
            }
            str.append("\n");
        }
    }
    if (const auto description = textOf(child(sense, "description"))) {
        str.append(*description + "\n");
    }
    forOneOrMany(child(sense, "example"), [&](const Value& example) { appendExample_str(example, str); });
}

void DictionaryView::appendExample_str(const Value& example, ui::AttributedString& str) {
    // The source decides the form: with one, source and target are written in blue on two lines,
    // the target indented by 13 spaces. Without one, the example's own text is written uncoloured,
    // or an empty line if it has none.
    if (const auto source = textOf(child(example, "source"))) {
        str.append("【 例 】");
        str.append(*source, blue());
        str.append("\n");
        str.append(std::string(13, ' '));
        str.append(textOf(child(example, "target")).value_or(""), blue());
        str.append("\n");
    } else {
        str.append(textOf(&example).value_or("") + "\n");
    }
}

}  // namespace parlivo
