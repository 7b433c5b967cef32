#include "platform/core/VisibleControls.h"

#include <string>

#include <gtest/gtest.h>

namespace parlivo {
namespace {

// A text printed to a terminal must not act on it: an ESC would start a control sequence, a BEL
// ring, a NUL or a CSI (U+009B) cut or rewrite the line.
TEST(VisibleControlsTest, ControlCharactersAreWrittenAsEscapes) {
    const struct {
        std::string text;
        std::string shown;
    } cases[] = {
        {"\x1b[2J清屏", "\\x1b[2J清屏"},
        {std::string("a\0b\x07", 4), "a\\x00b\\x07"},
        {"line\nnext\r\tend\x7f", "line\\nnext\\r\\tend\\x7f"},
        {"\xC2\x9B"
         "31m",
         "\\u009b31m"},
        // Line and paragraph separators, and the bidirectional controls that would reorder the rest.
        {"a\u2028b\u2029c", "a\\u2028b\\u2029c"},
        {"\u202a\u202b\u202c\u202d\u202e", "\\u202a\\u202b\\u202c\\u202d\\u202e"},
        {"\u2066\u2067\u2068\u2069", "\\u2066\\u2067\\u2068\\u2069"},
        // Their neighbours are not controls.
        {"\u2027\u202f\u2065\u206a", "\u2027\u202f\u2065\u206a"},
        // What is not a control character stays: backslashes, quotes, CJK, emoji, bad bytes.
        {"C:\\tmp \"好\" \xF0\x9F\x98\x80 \xFF", "C:\\tmp \"好\" \xF0\x9F\x98\x80 \xFF"},
        {"", ""},
    };
    for (const auto& [input, shown] : cases) {
        EXPECT_EQ(text::withVisibleControls(input), shown) << shown;
    }
}

// A log line writes each byte that is not UTF-8 as an escape (a lead byte cut short, a byte no
// character begins with, an overlong form, a surrogate); what a peer sent is quoted by its size
// and its start, cut where a character begins.
TEST(VisibleControlsTest, ALogLineEscapesStrayBytesAndAnExcerptIsShortAndWhole) {
    EXPECT_EQ(text::withVisibleControls("\xE2\x82 \x85\x9b"
                                        "1 \xC0\x8A \xED\xA0\x80 \xFF好\n",
                                        text::IllFormedBytes::Escaped),
              "\\xe2\\x82 \\x85\\x9b1 \\xc0\\x8a \\xed\\xa0\\x80 \\xff好\\n");

    const std::string chinese = "好好好好好";  // three bytes each
    const struct {
        std::string bytes;
        std::size_t maxBytes;
        std::string excerpt;
    } cases[] = {
        {"{\x1b[2J\a\n", 64, "7 bytes \"{\\x1b[2J\\x07\\n\""},
        {std::string(100, 'a'), 4, "100 bytes \"aaaa\"…"},
        {chinese, 7, "15 bytes \"好好\"…"},
        {chinese, 9, "15 bytes \"好好好\"…"},
        {chinese, 15, "15 bytes \"好好好好好\""},
        {"\xF0\x9F\x98\x80!", 3, "5 bytes \"\"…"},
        {std::string(8, '\x80'), 2, "8 bytes \"\x80\x80\"…"},
        {"", 64, "0 bytes \"\""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(text::visibleExcerpt(c.bytes, c.maxBytes), c.excerpt) << c.excerpt;
    }
}

}  // namespace
}  // namespace parlivo
