/*
 * Turns a small subset of HTML into an attributed string in one pass from left to right. Importer
 * gathers plain text in a pending buffer and flushes it with the current style whenever a tag is
 * met, so a tag affects only the text after it. Styles sit on a stack whose top entry is complete
 * in itself, and opening or closing an element pushes or removes entries. Whitespace is collapsed
 * across tags, and paragraph breaks are held back until more text arrives. Input that does not
 * parse as a tag or a reference is kept as literal text.
 */
#include "platform/ui/HtmlImport.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <charconv>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace parlivo::ui {
namespace {

// Point sizes of the HTML font sizes 1 to 7.
constexpr std::array<double, 7> kFontSizes{10, 13, 16, 18, 24, 32, 48};

std::string lowered(std::string_view text) {
    std::string result(text);
    for (char& c : result) {
        // The inner cast matters: std::tolower is undefined for negative values other than EOF,
        // which bytes of UTF-8 text can be where char is signed.
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    return result;
}

// Encodes one code point in one to four bytes: 0xA0 becomes C2 A0, and 0x20AC becomes E2 82 AC.
// Zero, surrogates and values above 0x10FFFF have no usable encoding here and become U+FFFD.
void appendUtf8(std::string& out, char32_t code) {
    if (code == 0 || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) {
        code = 0xFFFD;
    }
    if (code < 0x80) {
        out += static_cast<char>(code);
    } else if (code < 0x800) {
        out += static_cast<char>(0xC0 | (code >> 6));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else if (code < 0x10000) {
        out += static_cast<char>(0xE0 | (code >> 12));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (code >> 18));
        out += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    }
}

// Decodes the reference at `text[at]` ('&'), appending it and returning its length; 0 when it
// is no reference (the '&' is then text).
std::size_t decodeReference(std::string_view text, std::size_t at, std::string& out) {
    const std::string_view rest = text.substr(at + 1);
    if (rest.starts_with('#')) {
        const bool hex = rest.size() > 1 && (rest[1] == 'x' || rest[1] == 'X');
        const std::size_t start = hex ? 2 : 1;
        std::uint32_t code = 0;
        const char* first = rest.data() + start;
        const auto [end, error] = std::from_chars(first, rest.data() + rest.size(), code, hex ? 16 : 10);
        // No digits, or a number too large for 32 bits, makes this no reference, so the '&' stays
        // as text.
        if (error != std::errc{} || end == first) {
            return 0;
        }
        // The extra 1 counts the '&', which rest leaves out. For "&#65;" the digits end at index 3
        // of rest, giving 4, and the semicolon makes it 5.
        std::size_t length = 1 + static_cast<std::size_t>(end - rest.data());
        if (end != rest.data() + rest.size() && *end == ';') {
            ++length;
        }
        appendUtf8(out, code);
        return length;
    }
    static const std::array<std::pair<std::string_view, char32_t>, 7> kNamed{{{"nbsp", 0xA0},
                                                                              {"amp", '&'},
                                                                              {"lt", '<'},
                                                                              {"gt", '>'},
                                                                              {"quot", '"'},
                                                                              {"apos", '\''},
                                                                              {"middot", 0xB7}}};
    for (const auto& [name, code] : kNamed) {
        // Names match in either case and as a prefix, with the semicolon optional: "&AMP;" has
        // length 5, and "&ampx" gives '&' followed by x. No name in the table is a prefix of
        // another, so their order does not matter.
        if (lowered(rest.substr(0, name.size())) == name) {
            appendUtf8(out, code);
            const bool semicolon = rest.size() > name.size() && rest[name.size()] == ';';
            return 1 + name.size() + (semicolon ? 1 : 0);
        }
    }
    return 0;
}

// One parsed tag. The length runs from '<' through '>', so the caller can step over the whole tag;
// an attribute given twice is read from its first occurrence.
struct Tag {
    std::string name;  // lower case
    bool closing = false;
    std::vector<std::pair<std::string, std::string>> attributes;  // names in lower case
    std::size_t length = 0;

    std::optional<std::string> attribute(std::string_view attributeName) const {
        for (const auto& [key, value] : attributes) {
            if (key == attributeName) {
                return value;
            }
        }
        return std::nullopt;
    }
};

bool isNameChar(char c) {
    return std::isalnum(static_cast<unsigned char>(c)) != 0 || c == '-' || c == ':';
}
bool isSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f';
}

// Reads the tag at `text[at]` ('<'); none when what follows is not a tag.
std::optional<Tag> readTag(std::string_view text, std::size_t at) {
    Tag tag;
    std::size_t i = at + 1;
    if (i < text.size() && text[i] == '/') {
        tag.closing = true;
        ++i;
    }
    // A letter must follow, so "a < b" and "<!" are left as text.
    if (i >= text.size() || std::isalpha(static_cast<unsigned char>(text[i])) == 0) {
        return std::nullopt;
    }
    const std::size_t nameStart = i;
    while (i < text.size() && isNameChar(text[i])) {
        ++i;
    }
    tag.name = lowered(text.substr(nameStart, i - nameStart));
    while (i < text.size()) {
        // Slashes are skipped like spaces, so "<br/>" reads the same as "<br>" and nothing marks a
        // tag as self-closing.
        while (i < text.size() && (isSpace(text[i]) || text[i] == '/')) {
            ++i;
        }
        if (i >= text.size()) {
            return std::nullopt;
        }
        if (text[i] == '>') {
            tag.length = i + 1 - at;
            return tag;
        }
        const std::size_t keyStart = i;
        // The key may be empty when a stray '=' comes first, but the '=' is then consumed below,
        // so each turn of the outer loop moves forward.
        while (i < text.size() && !isSpace(text[i]) && text[i] != '=' && text[i] != '>' && text[i] != '/') {
            ++i;
        }
        std::string key = lowered(text.substr(keyStart, i - keyStart));
        std::string value;
        if (i < text.size() && text[i] == '=') {
            ++i;
            if (i < text.size() && (text[i] == '"' || text[i] == '\'')) {
                const char quote = text[i];
                // Only the same quote character ends the value, so it may hold spaces, '>' or the
                // other quote. Without a closing quote the whole tag is rejected.
                const std::size_t close = text.find(quote, i + 1);
                if (close == std::string_view::npos) {
                    return std::nullopt;
                }
                value = std::string(text.substr(i + 1, close - i - 1));
                i = close + 1;
            } else {
                const std::size_t valueStart = i;
                // A slash does not end an unquoted value; it becomes part of it.
                while (i < text.size() && !isSpace(text[i]) && text[i] != '>') {
                    ++i;
                }
                value = std::string(text.substr(valueStart, i - valueStart));
            }
        }
        tag.attributes.emplace_back(std::move(key), std::move(value));
    }
    return std::nullopt;
}

// Reads a leading number and ignores what follows it, so "12px" gives 12. Empty text or text
// without a number at its start gives none.
std::optional<double> number(const std::string& text) {
    double value = 0;
    // std::from_chars accepts a minus sign but no plus, so the plus is stepped over.
    const char* first = text.data() + (text.starts_with('+') ? 1 : 0);
    const auto [end, error] = std::from_chars(first, text.data() + text.size(), value);
    if (error != std::errc{} || end == first) {
        return std::nullopt;
    }
    return value;
}

// Accepts exactly '#' and six hex digits: "#FF8000" gives red 1, green 128/255 and blue 0. Colour
// names and short forms give none.
std::optional<Color> colorOf(const std::string& text) {
    if (text.size() != 7 || text[0] != '#') {
        return std::nullopt;
    }
    std::uint32_t rgb = 0;
    const auto [end, error] = std::from_chars(text.data() + 1, text.data() + 7, rgb, 16);
    // Parsing stops at the first character that is not a hex digit, so the end must be checked as
    // well to reject "#12G456".
    if (error != std::errc{} || end != text.data() + 7) {
        return std::nullopt;
    }
    return Color::colorWithRed_green_blue_alpha(((rgb >> 16) & 0xFF) / 255.0, ((rgb >> 8) & 0xFF) / 255.0,
                                                (rgb & 0xFF) / 255.0, 1);
}

// The text style in force: one entry per open element that changes it.
struct Style {
    // The name that close searches for; empty in the root entry.
    std::string element;
    std::optional<std::string> face;
    double size = 0;
    // Raised by each nested b or strong element; above zero means bold. The italic count works
    // alike for i and em.
    int bold = 0;
    int italic = 0;
    bool underline = false;
    // Unset here, as in the optionals below, means that no open element chose a value, and the
    // attribute is passed on unset.
    std::optional<Color> color;
    std::optional<double> kern;
    std::optional<TextAlignment> alignment;
    std::optional<double> lineSpacing;
};

// Holds a view of the HTML, which must outlive it, and serves for a single run, as run moves the
// result out.
class Importer {
  public:
    Importer(std::string_view html, const Font& font) : html_(html), base_(font) {
        // The root entry carries the base font's size and is never removed, so styles_.back() is
        // valid throughout.
        Style root;
        root.size = font.pointSize();
        styles_.push_back(root);
    }

    AttributedString run() {
        std::size_t i = 0;
        while (i < html_.size()) {
            const char c = html_[i];
            if (c == '<') {
                if (const auto tag = readTag(html_, i)) {
                    // Must come before apply: the pending text belongs to the style in force ahead
                    // of this tag.
                    flushText();
                    apply(*tag);
                    i += tag->length;
                    continue;
                }
            } else if (c == '&') {
                if (const std::size_t length = decodeReference(html_, i, pending_)) {
                    i += length;
                    // A decoded character never counts as collapsible space, so a space that
                    // follows it is kept.
                    lastWasSpace_ = false;
                    continue;
                }
            } else if (isSpace(c)) {
                // A run of whitespace gives one space, and none at the start of a line. The flag
                // survives tags, so "a <b> b" gives "a b".
                if (!lastWasSpace_ && !atLineStart()) {
                    pending_ += ' ';
                }
                lastWasSpace_ = true;
                ++i;
                continue;
            }
            // Also reached by a '<' or '&' that turned out to be literal text.
            pending_ += c;
            lastWasSpace_ = false;
            ++i;
        }
        flushText();
        return std::move(result_);
    }

  private:
    // A waiting paragraph break counts as a line start, so the whitespace between two p elements
    // leaves no space behind.
    bool atLineStart() const {
        if (!pending_.empty()) {
            return false;
        }
        return result_.string().empty() || result_.string().back() == '\n' || paragraphBreak_;
    }

    void flushText() {
        if (pending_.empty()) {
            return;
        }
        // The newline is added only once text follows, so "<p>a</p><p></p><p>b</p>" gives "a", one
        // newline and "b", with none at the end. It is skipped when a br has already ended the
        // line.
        if (paragraphBreak_ && !result_.string().empty() && result_.string().back() != '\n') {
            result_.append("\n", attributes());
        }
        paragraphBreak_ = false;
        result_.append(pending_, attributes());
        pending_.clear();
    }

    TextAttributes attributes() const {
        const Style& style = styles_.back();
        TextAttributes attributes;
        // Bold and italic are tested before the face, so bold or italic text uses the system font
        // even inside a font element that names a face. The base font serves only when none of
        // them applies.
        if (style.bold > 0 && style.italic > 0) {
            attributes.font = Font::fontWithName_size(".SystemFont-BoldItalic", style.size);
        } else if (style.bold > 0) {
            attributes.font = Font::boldSystemFontOfSize(style.size);
        } else if (style.italic > 0) {
            attributes.font = Font::italicSystemFontOfSize(style.size);
        } else if (style.face) {
            attributes.font = Font::fontWithName_size(*style.face, style.size);
        } else {
            attributes.font = base_.fontWithSize(style.size);
        }
        attributes.foregroundColor = style.color;
        attributes.underline = style.underline;
        attributes.kern = style.kern;
        attributes.alignment = style.alignment;
        attributes.lineSpacing = style.lineSpacing;
        return attributes;
    }

    void apply(const Tag& tag) {
        if (tag.name == "br") {
            pending_ += '\n';
            // Makes whitespace after the break disappear, as at any line start.
            lastWasSpace_ = true;
            flushText();
            return;
        }
        if (tag.name == "p" || tag.name == "textformat") {
            // Opening and closing tags both ask for a break, and the flag merges them into one.
            // Before any text there is nothing to break from. The text ahead of the tag is already
            // in the result, because run flushes first.
            paragraphBreak_ = paragraphBreak_ || !result_.string().empty();
        }
        if (tag.closing) {
            close(tag.name);
        } else {
            open(tag);
        }
    }

    void open(const Tag& tag) {
        // Starting from a copy of the top entry is what makes nested elements inherit; values
        // missing or not understood below leave the inherited ones in place.
        Style style = styles_.back();
        style.element = tag.name;
        if (tag.name == "b" || tag.name == "strong") {
            ++style.bold;
        } else if (tag.name == "i" || tag.name == "em") {
            ++style.italic;
        } else if (tag.name == "u") {
            style.underline = true;
        } else if (tag.name == "p") {
            const std::string align = lowered(tag.attribute("align").value_or(""));
            if (align == "left") {
                style.alignment = TextAlignment::Left;
            } else if (align == "justify") {
                style.alignment = TextAlignment::Justified;
            } else if (align == "center") {
                style.alignment = TextAlignment::Center;
            } else if (align == "right") {
                style.alignment = TextAlignment::Right;
            }
        } else if (tag.name == "textformat") {
            if (const auto leading = number(tag.attribute("leading").value_or(""))) {
                style.lineSpacing = *leading;
            }
        } else if (tag.name == "font") {
            applyFont(tag, style);
        } else {
            // With no entry pushed, the matching closing tag finds nothing to close.
            return;  // dropped, its text kept
        }
        styles_.push_back(std::move(style));
    }

    static void applyFont(const Tag& tag, Style& style) {
        if (const auto face = tag.attribute("face"); face && !face->empty()) {
            // Keeps the first name of a comma-separated list; without a comma, find returns npos
            // and the whole value is taken.
            style.face = face->substr(0, face->find(','));
        }
        if (const auto color = colorOf(tag.attribute("color").value_or(""))) {
            style.color = color;
        }
        if (tag.attribute("kerning")) {
            // A switch for the font's own pair kerning, which adds no advance here.
            style.kern = 0;
        }
        if (const auto size = tag.attribute("size")) {
            if (const auto value = number(*size)) {
                // A signed size counts from 3, not from the enclosing size: "+2" gives step 5 and
                // 24 points. Steps are clamped to 1 to 7, so "-4" gives 10 points and "9" gives
                // 48.
                const bool relative = size->starts_with('+') || size->starts_with('-');
                const int step = static_cast<int>(relative ? 3 + *value : *value);
                style.size = kFontSizes[static_cast<std::size_t>(std::clamp(step, 1, 7) - 1)];
            }
        }
    }

    // Removes the innermost entry of that name and all entries above it, so in "<b><i>x</b>y" the
    // y is neither bold nor italic. A closing tag without a match changes nothing.
    void close(const std::string& name) {
        // The search stops at index 1, which protects the root entry.
        for (std::size_t index = styles_.size(); index-- > 1;) {
            if (styles_[index].element == name) {
                styles_.erase(styles_.begin() + static_cast<std::ptrdiff_t>(index), styles_.end());
                return;
            }
        }
    }

    std::string_view html_;
    Font base_;
    std::vector<Style> styles_;
    AttributedString result_;
    // Text read since the last flush, all of it in one style.
    std::string pending_;
    bool lastWasSpace_ = false;
    // A break has been asked for but is not yet written; flushText decides whether it needs a
    // newline.
    bool paragraphBreak_ = false;
};

}  // namespace

AttributedString attributedStringWithHtml(std::string_view html, const Font& font) {
    return Importer(html, font).run();
}

}  // namespace parlivo::ui
