#include "platform/pdf/PdfPlainLeaf.h"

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

bool isWhite(char c) {
    return c == ' ' || c == '\n' || c == '\r' || c == '\t' || c == '\f';
}

// A byte of a name or keyword: printable, and neither white nor a delimiter. Readers differ on
// what the other bytes end, so a token holding one is not plain.
bool isRegular(char c) {
    return c > ' ' && c < 0x7f && std::string_view("()<>[]{}/%").find(c) == std::string_view::npos;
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
    Tokens(std::string_view file, std::size_t from)
        : text_(file.substr(from, kMaxLeafBytes)) {}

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

}  // namespace

std::size_t pdfHeaderOffset(std::string_view file) {
    const auto window = file.substr(0, PdfDocument::kHeaderWindow);
    for (auto at = window.find("%PDF-"); at != std::string_view::npos; at = window.find("%PDF-", at + 1)) {
        auto version = file.substr(at + 5);
        std::size_t digits = 0;
        while (digits < version.size() && isDigit(version[digits])) {
            ++digits;
        }
        if (digits > 0 && digits + 1 < version.size() && version[digits] == '.' && isDigit(version[digits + 1])) {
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
    if (!nextIs(tokens, std::to_string(number)) || !nextIs(tokens, std::to_string(generation)) ||
        !nextIs(tokens, "obj")) {
        return false;
    }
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
                // A dictionary followed by "stream" is a stream, which is no dictionary.
                return nextIs(tokens, "endobj");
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
            tokens.skip(1);
            const auto name = tokens.regular();
            // A /Kids anywhere, even as a value or deeper in, leaves the object to the library.
            if (name == "Kids" || name.find('#') != std::string_view::npos) {
                return false;
            }
        } else {
            const auto keyword = tokens.regular();
            if (keyword.empty() ||
                !(isNumber(keyword) || keyword == "R" || keyword == "true" || keyword == "false" ||
                  keyword == "null")) {
                return false;
            }
        }
    }
}

}  // namespace parlivo
