#include "device/LineSplitter.h"

#include <deque>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace parlivo {
namespace {

// A script saved on any system, read in pieces that may fall between the CR and the LF of one
// line end (as a pipe hands them over): the same lines.
TEST(LineSplitterTest, LfCrLfAndALoneCrEndALineWhereverTheInputIsCut) {
    const struct {
        const char* what;
        std::vector<std::string> pieces;
        std::deque<std::string> lines;
    } cases[] = {
        {"LF", {"screen\ntab 1\n"}, {"screen", "tab 1"}},
        {"CR LF", {"screen\r\ntab 1\r\n"}, {"screen", "tab 1"}},
        {"CR", {"screen\rtab 1\r"}, {"screen", "tab 1"}},
        {"CR LF cut between", {"screen\r", "\ntab 1\r", "\n"}, {"screen", "tab 1"}},
        {"blank lines kept", {"a\r\rb\n\nc\r\n\r\n"}, {"a", "", "b", "", "c", ""}},
        {"no end on the last line", {"screen\rtab", " 1"}, {"screen", "tab 1"}},
    };
    for (const auto& c : cases) {
        LineSplitter splitter;
        std::deque<std::string> lines;
        for (const auto& piece : c.pieces) {
            splitter.append(piece, lines);
        }
        if (auto last = splitter.finish()) {
            lines.push_back(*last);
        }
        EXPECT_EQ(lines, c.lines) << c.what;
    }
}

}  // namespace
}  // namespace parlivo
