/*
 * Reads a narrow subset of XML in one forward pass and reports elements and text to a delegate,
 * answering false at the first thing outside that subset. One cursor moves over the caller's text,
 * and the parsing methods share it: a failed step may leave it anywhere, because failure ends the
 * whole reading. After the optional declaration and comments, the root's start tag fills a stack
 * of open names, and a loop then picks text, end tag, comment or start tag by the next characters
 * until the stack is empty. Names and plain values are views into the input; values that need
 * decoding go through one scratch buffer.
 */
#include "platform/xml/PlainXmlReader.h"

#include <cstdint>
#include <string>
#include <vector>

#include "platform/xml/XmlEventParser.h"

namespace parlivo::xml {
namespace {

// Within libxml2's limits on text size, name length and depth, whatever its version.
constexpr std::size_t kMaxBytes = 1 << 20;
// Counts elements open at once: a start tag met while 128 are open is refused, even one that
// closes itself.
constexpr std::size_t kMaxDepth = 128;
constexpr std::size_t kMaxNameLength = 1000;

// A carriage return is never plain: libxml2 turns line ends into line feeds, which this reader
// would have to copy.
bool isBlank(char c) {
    return c == ' ' || c == '\t' || c == '\n';
}

bool isNameStart(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_';
}

// The colon is left out on purpose: a prefixed name stops at it, and the caller then fails on the
// character it finds there.
bool isNameChar(char c) {
    return isNameStart(c) || (c >= '0' && c <= '9') || c == '-' || c == '.';
}

// 0x7F passes too, since XML's Char production allows it.
bool isPrintableAscii(unsigned char c) {
    return c >= 0x20 && c < 0x80;
}

// XML's Char production, for a code point that UTF-8 can carry.
bool isXmlChar(std::uint32_t c) {
    // The carriage return counts here because a reference such as "&#13;" may produce one, though
    // a literal one is refused. Surrogates, 0xFFFE and 0xFFFF are excluded.
    return c == 0x9 || c == 0xA || c == 0xD || (c >= 0x20 && c <= 0xD7FF) || (c >= 0xE000 && c <= 0xFFFD) ||
           (c >= 0x10000 && c <= 0x10FFFF);
}

// Expects a code point that isXmlChar has accepted, so four bytes are enough. For example 0x20AC
// takes the three-byte branch: 0xE0 | 0x2, 0x80 | 0x02 and 0x80 | 0x2C, giving E2 82 AC.
void appendUtf8(std::string& out, std::uint32_t c) {
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

// The predefined entities, by name.
char predefinedEntity(std::string_view name) {
    if (name == "lt") {
        return '<';
    }
    if (name == "gt") {
        return '>';
    }
    if (name == "amp") {
        return '&';
    }
    if (name == "apos") {
        return '\'';
    }
    if (name == "quot") {
        return '"';
    }
    // Serves as "not found", since no predefined entity stands for it; the empty view that name()
    // returns on failure ends here too.
    return '\0';
}

class PlainReader {
  public:
    PlainReader(std::string_view text, XmlEventParser& parser, XmlEventParserDelegate& delegate)
        : text_(text), parser_(parser), delegate_(delegate) {}

    bool read();

  private:
    // At the end of the text substr gives an empty view, so the comparison fails without reading
    // past it. A position beyond the end would make substr throw, so the cursor may advance only
    // over characters already seen to be there.
    bool atText(std::string_view expected) const { return text_.substr(at_, expected.size()) == expected; }
    bool skipBlanks();
    bool skip(std::string_view expected);
    std::string_view name();
    std::size_t multibyteChar() const;
    bool declaration();
    bool quotedDeclarationValue(std::string_view& value);
    bool misc();
    bool comment();
    bool reference(std::string& out);
    bool attributeValue(std::string_view& raw, bool& decoded);
    bool startTag();
    bool endTag();
    bool characters();
    XmlElementName elementName(std::string_view name) const;

    // Element names, attribute names and raw values point into this text, so the caller's storage
    // has to outlive the reading.
    std::string_view text_;
    std::size_t at_ = 0;
    XmlEventParser& parser_;
    XmlEventParserDelegate& delegate_;
    // Names of the elements not yet closed, outermost first: they match end tags, bound the depth,
    // and tell read() when the document element is complete.
    std::vector<std::string_view> open_;
    // The current start tag's attributes: decoded values are kept in one buffer, as offsets
    // until the tag ends and the buffer no longer moves.
    struct Attribute {
        std::string_view name;
        std::string_view raw;
        bool decoded = false;
        std::size_t offset = 0;
        std::size_t length = 0;
    };
    std::vector<Attribute> attributes_;
    std::vector<XmlAttributeView> views_;
    // Shared by startTag and characters, which clear it before use; views of it handed to the
    // delegate hold only until the next tag or reference is read.
    std::string decoded_;
};

bool PlainReader::skipBlanks() {
    const std::size_t start = at_;
    while (at_ < text_.size() && isBlank(text_[at_])) {
        ++at_;
    }
    // Tells whether at least one blank was passed, which startTag and declaration need where XML
    // requires a separator.
    return at_ > start;
}

bool PlainReader::skip(std::string_view expected) {
    if (!atText(expected)) {
        return false;
    }
    at_ += expected.size();
    return true;
}

// An ASCII name without a prefix; empty when none starts here or it is too long to be plain.
std::string_view PlainReader::name() {
    const std::size_t start = at_;
    if (at_ >= text_.size() || !isNameStart(text_[at_])) {
        return {};
    }
    while (at_ < text_.size() && isNameChar(text_[at_])) {
        ++at_;
    }
    return at_ - start <= kMaxNameLength ? text_.substr(start, at_ - start) : std::string_view();
}

// The length of the well-formed UTF-8 sequence of an allowed character beyond ASCII at the
// reading position; 0 for anything else (overlong forms and surrogates included).
std::size_t PlainReader::multibyteChar() const {
    // Past the end this gives 0, which is not a continuation byte, so a sequence cut off by the
    // end of the text is refused in the loop below.
    const auto byte = [this](std::size_t offset) -> std::uint32_t {
        return at_ + offset < text_.size() ? static_cast<unsigned char>(text_[at_ + offset]) : 0;
    };
    const std::uint32_t lead = byte(0);
    std::size_t length = 0;
    std::uint32_t c = 0;
    std::uint32_t least = 0;
    // 0xC0 and 0xC1 are left out because they could start only overlong forms.
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2, c = lead & 0x1F, least = 0x80;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3, c = lead & 0x0F, least = 0x800;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4, c = lead & 0x07, least = 0x10000;
    } else {
        return 0;
    }
    for (std::size_t i = 1; i < length; ++i) {
        const std::uint32_t next = byte(i);
        if ((next & 0xC0) != 0x80) {
            return 0;
        }
        c = (c << 6) | (next & 0x3F);
    }
    // The shape alone is not enough: E0 80 80 gives 0, below the least value 0x800, and ED A0 80
    // gives 0xD800, a surrogate. E2 82 AC gives 0x20AC and length 3.
    return c >= least && isXmlChar(c) ? length : 0;
}

bool PlainReader::quotedDeclarationValue(std::string_view& value) {
    skipBlanks();
    if (!skip("=")) {
        return false;
    }
    skipBlanks();
    if (at_ >= text_.size() || (text_[at_] != '"' && text_[at_] != '\'')) {
        return false;
    }
    const char quote = text_[at_++];
    // Only the same kind of quote closes the value. Its content is not checked here; declaration()
    // compares it with the few values it accepts.
    const std::size_t end = text_.find(quote, at_);
    if (end == std::string_view::npos) {
        return false;
    }
    value = text_.substr(at_, end - at_);
    at_ = end + 1;
    return true;
}

// <?xml version="1.0" encoding="UTF-8" standalone="yes"?>, the last two optional.
bool PlainReader::declaration() {
    std::string_view value;
    // The blank required after "<?xml" keeps a processing instruction whose name merely begins
    // that way from being taken for a declaration.
    if (!skip("<?xml") || !skipBlanks() || !skip("version") || !quotedDeclarationValue(value) ||
        value != "1.0") {
        return false;
    }
    // Remembers whether a separator came before the next part. Without an encoding it still holds
    // for "standalone"; when it is false, only "?>" can follow.
    bool blank = skipBlanks();
    if (blank && skip("encoding")) {
        if (!quotedDeclarationValue(value) || (value != "UTF-8" && value != "utf-8")) {
            return false;
        }
        blank = skipBlanks();
    }
    if (blank && skip("standalone")) {
        if (!quotedDeclarationValue(value) || (value != "yes" && value != "no")) {
            return false;
        }
        skipBlanks();
    }
    return skip("?>");
}

// Blanks and comments outside the document element.
bool PlainReader::misc() {
    // Stops without failing at the first thing that is not a comment; read() decides whether that
    // may stand there.
    for (;;) {
        skipBlanks();
        if (!atText("<!--")) {
            return true;
        }
        if (!comment()) {
            return false;
        }
    }
}

bool PlainReader::comment() {
    at_ += 4;  // <!--
    while (at_ < text_.size()) {
        const auto c = static_cast<unsigned char>(text_[at_]);
        // A single hyphen is ordinary content and falls through. "<!---->" is an empty comment,
        // while "--->" fails because its first three characters are not "-->".
        if (c == '-' && atText("--")) {
            return skip("-->");  // "--" ends the comment or is not allowed in it
        }
        if (isPrintableAscii(c) || c == '\t' || c == '\n') {
            ++at_;
        } else if (const std::size_t length = c >= 0x80 ? multibyteChar() : 0) {
            at_ += length;
        } else {
            return false;
        }
    }
    return false;
}

// A predefined entity or a character reference at the reading position, decoded onto `out`.
bool PlainReader::reference(std::string& out) {
    ++at_;  // &
    if (skip("#")) {
        // Only a lowercase "x" marks hexadecimal; after "&#X" no digit is found and the reference
        // is refused.
        const bool hex = skip("x");
        std::uint32_t value = 0;
        std::size_t digits = 0;
        for (; at_ < text_.size(); ++at_, ++digits) {
            const char c = text_[at_];
            std::uint32_t digit = 0;
            if (c >= '0' && c <= '9') {
                digit = static_cast<std::uint32_t>(c - '0');
            } else if (hex && c >= 'a' && c <= 'f') {
                digit = static_cast<std::uint32_t>(c - 'a' + 10);
            } else if (hex && c >= 'A' && c <= 'F') {
                digit = static_cast<std::uint32_t>(c - 'A' + 10);
            } else {
                break;
            }
            // Checked before the eighth digit is added, so the value stays at or below 0xFFFFFFF
            // and cannot wrap round to an allowed character. Leading zeros count as digits too.
            if (digits == 7) {
                return false;  // more digits than any character needs
            }
            value = value * (hex ? 16 : 10) + digit;
        }
        if (digits == 0 || !skip(";") || !isXmlChar(value)) {
            return false;
        }
        appendUtf8(out, value);
        return true;
    }
    const char decoded = predefinedEntity(name());
    if (decoded == '\0' || !skip(";")) {
        return false;
    }
    out += decoded;
    return true;
}

// A quoted attribute value: `raw` is the text between the quotes when it needs no decoding;
// otherwise the value is appended to decoded_ (references decoded, tabs and line feeds made
// blanks, as libxml2 gives it).
bool PlainReader::attributeValue(std::string_view& raw, bool& decoded) {
    if (at_ >= text_.size() || (text_[at_] != '"' && text_[at_] != '\'')) {
        return false;
    }
    const char quote = text_[at_++];
    const std::size_t start = at_;
    decoded = false;
    while (at_ < text_.size()) {
        const auto c = static_cast<unsigned char>(text_[at_]);
        // Tested first, so the other kind of quote is ordinary content and falls to the printable
        // branch.
        if (c == quote) {
            if (!decoded) {
                raw = text_.substr(start, at_ - start);
            }
            ++at_;
            return true;
        }
        if (isPrintableAscii(c) && c != '&' && c != '<') {
            if (decoded) {
                decoded_ += static_cast<char>(c);
            }
            ++at_;
        } else if (c >= 0x80) {
            const std::size_t length = multibyteChar();
            if (length == 0) {
                return false;
            }
            if (decoded) {
                decoded_.append(text_.substr(at_, length));
            }
            at_ += length;
        } else if (c == '&' || c == '\t' || c == '\n') {
            // The first character that needs decoding switches to copying: the part passed so far
            // is appended once, and later characters follow singly. For "a&lt;b" the buffer gains
            // "a", then "<", then "b".
            if (!decoded) {
                decoded = true;
                decoded_.append(text_.substr(start, at_ - start));
            }
            // Only literal tabs and line feeds become blanks; "&#9;" goes through reference() and
            // stays a tab.
            if (c != '&') {
                decoded_ += ' ';
                ++at_;
            } else if (!reference(decoded_)) {
                return false;
            }
        } else {
            return false;  // "<" or a control character
        }
    }
    return false;
}

XmlElementName PlainReader::elementName(std::string_view name) const {
    // With namespace processing the local name, no namespace, and the name again as qualified.
    if (parser_.shouldProcessNamespaces()) {
        return {name, {}, name};
    }
    return {name, {}, {}};
}

bool PlainReader::startTag() {
    ++at_;  // <
    const std::string_view elementName = name();
    if (elementName.empty()) {
        return false;
    }
    attributes_.clear();
    decoded_.clear();
    bool empty = false;
    for (;;) {
        const bool blank = skipBlanks();
        if (skip(">")) {
            break;
        }
        if (skip("/>")) {
            empty = true;
            break;
        }
        Attribute attribute;
        // Without a blank before it an attribute is refused, as in a="1"b="2".
        attribute.name = blank ? name() : std::string_view();
        // This catches "xmlns:p" as well, since name() stops at the colon and returns "xmlns".
        if (attribute.name.empty() || attribute.name == "xmlns") {
            return false;
        }
        // A repeated attribute name makes the document not well-formed, so it has to be refused
        // here rather than reported.
        for (const Attribute& earlier : attributes_) {
            if (earlier.name == attribute.name) {
                return false;
            }
        }
        skipBlanks();
        if (!skip("=")) {
            return false;
        }
        skipBlanks();
        // Noted before the value is read, because attributeValue appends to a buffer that may hold
        // earlier values. If a="x&amp;" comes first, a second decoded value starts at offset 2.
        const std::size_t offset = decoded_.size();
        if (!attributeValue(attribute.raw, attribute.decoded)) {
            return false;
        }
        attribute.offset = offset;
        attribute.length = decoded_.size() - offset;
        attributes_.push_back(attribute);
    }
    // Tested before the delegate hears of the element, and before the stack grows.
    if (open_.size() == kMaxDepth) {
        return false;
    }
    views_.clear();
    for (const Attribute& attribute : attributes_) {
        // Views of the buffer are made only now, as appending a later value could have reallocated
        // it and left earlier views dangling.
        views_.push_back({attribute.name, attribute.decoded ? std::string_view(decoded_).substr(
                                                                  attribute.offset, attribute.length)
                                                            : attribute.raw});
    }
    // The local variable hides the method of the same name, hence "this->".
    const XmlElementName names = this->elementName(elementName);
    delegate_.parser_didStartElement(parser_, XmlElementStart{names, views_});
    // An empty element gets both events at once and is not pushed; as the document element it
    // leaves the stack empty, so read() skips its loop.
    if (empty) {
        delegate_.parser_didEndElement(parser_, names);
    } else {
        open_.push_back(elementName);
    }
    return true;
}

bool PlainReader::endTag() {
    at_ += 2;  // </
    const std::string_view elementName = name();
    // Calling back() needs an open element, which the condition of read()'s loop ensures.
    if (elementName.empty() || elementName != open_.back()) {
        return false;
    }
    skipBlanks();
    if (!skip(">")) {
        return false;
    }
    open_.pop_back();
    delegate_.parser_didEndElement(parser_, this->elementName(elementName));
    return true;
}

// Text up to the next markup, reported in runs between references.
bool PlainReader::characters() {
    std::size_t start = at_;
    const auto report = [this](std::string_view run) {
        if (!run.empty()) {
            delegate_.parser_foundCharacterRun(parser_, run);
        }
    };
    while (at_ < text_.size()) {
        const auto c = static_cast<unsigned char>(text_[at_]);
        if (c == '<') {
            break;
        }
        if (c == '&') {
            // The run before the reference goes out first to keep the order: "a&amp;b" is reported
            // as "a", "&" and "b".
            report(text_.substr(start, at_ - start));
            decoded_.clear();
            if (!reference(decoded_)) {
                return false;
            }
            report(decoded_);
            start = at_;
        } else if (c == ']' && atText("]]>")) {
            // XML does not allow "]]>" in text; a "]" that does not begin it is taken as printable
            // below.
            return false;
        } else if (isPrintableAscii(c) || c == '\t' || c == '\n') {
            ++at_;
        } else if (const std::size_t length = c >= 0x80 ? multibyteChar() : 0) {
            at_ += length;
        } else {
            return false;
        }
    }
    // Also reached when the text ends inside an element: this last run is reported, and read()
    // then fails because an element is still open.
    report(text_.substr(start, at_ - start));
    return true;
}

bool PlainReader::read() {
    // The order matters: a declaration counts only at the very first character, and startTag()
    // steps over one character unchecked, so "<" is tested before it.
    if (text_.size() > kMaxBytes || (atText("<?xml") && !declaration()) || !misc() || !atText("<") ||
        !startTag()) {
        return false;
    }
    while (!open_.empty()) {
        if (at_ >= text_.size()) {
            return false;
        }
        if (text_[at_] != '<') {
            if (!characters()) {
                return false;
            }
        } else if (atText("</")) {
            if (!endTag()) {
                return false;
            }
        } else if (atText("<!--")) {
            if (!comment()) {
                return false;
            }
        } else if (!startTag()) {
            return false;
        }
    }
    // After the document element only blanks and comments may remain; anything else, such as a
    // second element, leaves the cursor short of the end.
    return misc() && at_ == text_.size();
}

}  // namespace

bool readPlainXml(std::string_view text, XmlEventParser& parser, XmlEventParserDelegate& delegate) {
    return PlainReader(text, parser, delegate).read();
}

}  // namespace parlivo::xml
