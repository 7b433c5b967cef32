#include "platform/pdf/PdfPlainLeaf.h"

#include <algorithm>
#include <array>
#include <optional>
#include <string>

#include "platform/pdf/PdfDocument.h"

namespace parlivo {
namespace {

// A page's dictionary is a few hundred bytes; one with its resources written inside may be a
// few kilobytes.
constexpr std::size_t kMaxLeafBytes = 16 * 1024;
constexpr std::size_t kMaxNesting = 32;

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

// What a byte is to the glance: white space, a delimiter, a byte of a name or keyword (printable,
// and neither of the others), or another, on which readers differ (so a token holding one is not
// plain). Looked up, as the glance reads every byte of every page.
enum class ByteKind : unsigned char { Other, White, Delimiter, Regular };

constexpr std::array<ByteKind, 256> kByteKinds = [] {
    std::array<ByteKind, 256> kinds{};
    for (int byte = '!'; byte <= '~'; ++byte) {
        kinds[byte] = ByteKind::Regular;
    }
    for (const char white : {' ', '\n', '\r', '\t', '\f'}) {
        kinds[static_cast<unsigned char>(white)] = ByteKind::White;
    }
    for (const char delimiter : std::string_view("()<>[]{}/%")) {
        kinds[static_cast<unsigned char>(delimiter)] = ByteKind::Delimiter;
    }
    return kinds;
}();

bool isWhite(char c) {
    return kByteKinds[static_cast<unsigned char>(c)] == ByteKind::White;
}

bool isRegular(char c) {
    return kByteKinds[static_cast<unsigned char>(c)] == ByteKind::Regular;
}

bool isNumber(std::string_view token) {
    if (!token.empty() && (token[0] == '+' || token[0] == '-')) {
        token.remove_prefix(1);
    }
    bool digits = false;
    bool point = false;
    for (const char c : token) {
        if (isDigit(c)) {
            digits = true;
        } else if (c == '.' && !point) {
            point = true;
        } else {
            return false;
        }
    }
    return digits;
}

bool isHexDigit(char c) {
    return isDigit(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

// Reads tokens of an object's text, within kMaxLeafBytes of where it starts.
class Tokens {
  public:
    Tokens(std::string_view text, std::size_t from, std::size_t most = kMaxLeafBytes)
        : text_(text.substr(from, most)) {}

    bool atEnd() const { return at_ >= text_.size(); }
    char peek(std::size_t ahead = 0) const { return at_ + ahead < text_.size() ? text_[at_ + ahead] : '\0'; }
    void skip(std::size_t bytes) { at_ += bytes; }

    void skipWhite() {
        while (!atEnd() && isWhite(text_[at_])) {
            ++at_;
        }
    }

    // The run of regular bytes from here; empty when the next byte is not one.
    std::string_view regular() {
        const auto from = at_;
        while (!atEnd() && isRegular(text_[at_])) {
            ++at_;
        }
        return text_.substr(from, at_ - from);
    }

    // The name whose "/" is here, without it; none when it holds a # escape, which readers
    // decode (/K#69ds is /Kids).
    std::optional<std::string_view> plainName() {
        const auto from = ++at_;
        bool escaped = false;
        while (!atEnd() && isRegular(text_[at_])) {
            escaped |= text_[at_] == '#';
            ++at_;
        }
        return escaped ? std::nullopt : std::optional(text_.substr(from, at_ - from));
    }

    // Past a literal string whose "(" is here: parentheses nest, and a backslash takes the byte
    // after it whatever it is.
    bool skipLiteralString() {
        std::size_t open = 0;
        while (!atEnd()) {
            const char c = text_[at_++];
            if (c == '\\') {
                ++at_;
            } else if (c == '(') {
                ++open;
            } else if (c == ')' && --open == 0) {
                return true;
            }
        }
        return false;
    }

    // Past a hex string whose "<" is here: hex digits and white space up to ">".
    bool skipHexString() {
        ++at_;
        while (!atEnd()) {
            const char c = text_[at_++];
            if (c == '>') {
                return true;
            }
            if (!isHexDigit(c) && !isWhite(c)) {
                return false;
            }
        }
        return false;
    }

  private:
    std::string_view text_;
    std::size_t at_ = 0;
};

// The next token is `expected`, a whole regular token.
bool nextIs(Tokens& tokens, std::string_view expected) {
    tokens.skipWhite();
    return tokens.regular() == expected;
}

// Past a dictionary that begins here and names no /Kids, in plain syntax; false for anything
// else, or anything unusual in it.
bool skipPlainDictionaryWithoutKids(Tokens& tokens) {
    tokens.skipWhite();
    if (tokens.peek() != '<' || tokens.peek(1) != '<') {
        return false;
    }
    // The containers open here: 'd' a dictionary, 'a' an array.
    std::string open;
    while (true) {
        tokens.skipWhite();
        if (tokens.atEnd()) {
            return false;
        }
        const char c = tokens.peek();
        if (c == '<' && tokens.peek(1) == '<') {
            if (open.size() == kMaxNesting) {
                return false;
            }
            open += 'd';
            tokens.skip(2);
        } else if (c == '>' && tokens.peek(1) == '>') {
            if (open.empty() || open.back() != 'd') {
                return false;
            }
            open.pop_back();
            tokens.skip(2);
            if (open.empty()) {
                return true;
            }
        } else if (c == '[') {
            if (open.size() == kMaxNesting) {
                return false;
            }
            open += 'a';
            tokens.skip(1);
        } else if (c == ']') {
            if (open.empty() || open.back() != 'a') {
                return false;
            }
            open.pop_back();
            tokens.skip(1);
        } else if (c == '(') {
            if (!tokens.skipLiteralString()) {
                return false;
            }
        } else if (c == '<') {
            if (!tokens.skipHexString()) {
                return false;
            }
        } else if (c == '/') {
            // A /Kids anywhere, even as a value or deeper in, leaves the object to the library.
            const auto name = tokens.plainName();
            if (!name || *name == "Kids") {
                return false;
            }
        } else {
            const auto keyword = tokens.regular();
            if (keyword.empty() || !(isNumber(keyword) || keyword == "R" || keyword == "true" ||
                                     keyword == "false" || keyword == "null")) {
                return false;
            }
        }
    }
}

// A number in plain digits, as an object stream's header writes its numbers and offsets.
std::optional<std::size_t> plainCount(Tokens& tokens) {
    tokens.skipWhite();
    const auto digits = tokens.regular();
    if (digits.empty() || digits.size() > 9) {
        return std::nullopt;
    }
    std::size_t count = 0;
    for (const char digit : digits) {
        if (!isDigit(digit)) {
            return std::nullopt;
        }
        count = count * 10 + static_cast<std::size_t>(digit - '0');
    }
    return count;
}

}  // namespace

std::size_t pdfHeaderOffset(std::string_view file) {
    const auto window = file.substr(0, PdfDocument::kHeaderWindow);
    for (auto at = window.find("%PDF-"); at != std::string_view::npos; at = window.find("%PDF-", at + 1)) {
        auto version = file.substr(at + 5);
        std::size_t digits = 0;
        while (digits < version.size() && isDigit(version[digits])) {
            ++digits;
        }
        if (digits > 0 && digits + 1 < version.size() && version[digits] == '.' &&
            isDigit(version[digits + 1])) {
            return at;
        }
    }
    return 0;
}

bool isPlainPdfLeaf(std::string_view file, std::uint64_t offset, int number, int generation) {
    if (offset >= file.size()) {
        return false;
    }
    Tokens tokens(file, static_cast<std::size_t>(offset));
    // A dictionary followed by "stream" is a stream, which is no dictionary.
    return nextIs(tokens, std::to_string(number)) && nextIs(tokens, std::to_string(generation)) &&
           nextIs(tokens, "obj") && skipPlainDictionaryWithoutKids(tokens) && nextIs(tokens, "endobj");
}

std::vector<PdfObjectStart> pdfObjectStreamOffsets(std::string_view data, std::size_t count,
                                                   std::size_t first) {
    std::vector<PdfObjectStart> starts;
    starts.reserve(std::min(count, data.size() / 4));
    Tokens tokens(data, 0, data.size());
    for (std::size_t object = 0; object < count; ++object) {
        const auto number = plainCount(tokens);
        const auto offset = plainCount(tokens);
        if (!number || !offset || *number == 0 || (object > 0 && first + *offset <= starts.back().at)) {
            return {};
        }
        starts.push_back({static_cast<int>(*number), first + *offset});
    }
    std::sort(starts.begin(), starts.end(), [](const auto& a, const auto& b) { return a.number < b.number; });
    const auto twice = std::adjacent_find(starts.begin(), starts.end(),
                                          [](const auto& a, const auto& b) { return a.number == b.number; });
    return twice == starts.end() ? starts : std::vector<PdfObjectStart>{};
}

std::optional<std::size_t> pdfObjectStart(const std::vector<PdfObjectStart>& starts, int number) {
    const auto found = std::lower_bound(starts.begin(), starts.end(), number,
                                        [](const auto& start, int wanted) { return start.number < wanted; });
    return found != starts.end() && found->number == number ? std::optional(found->at) : std::nullopt;
}

bool isPlainPdfLeafInStream(std::string_view data, std::size_t at) {
    if (at >= data.size()) {
        return false;
    }
    Tokens tokens(data, at);
    return skipPlainDictionaryWithoutKids(tokens);
}

}  // namespace parlivo
