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
        // What is not a control character stays: backslashes, quotes, CJK, emoji, bad bytes.
        {"C:\\tmp \"好\" \xF0\x9F\x98\x80 \xFF", "C:\\tmp \"好\" \xF0\x9F\x98\x80 \xFF"},
        {"", ""},
    };
    for (const auto& [input, shown] : cases) {
        EXPECT_EQ(text::withVisibleControls(input), shown) << shown;
    }
}

}  // namespace
}  // namespace parlivo
