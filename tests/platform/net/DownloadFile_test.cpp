/*
 * Checks that a download can either continue a partial file or replace it, and that a failed open
 * leaves nothing to write to. Bytes go in through DownloadFile and are read back with a plain
 * stream, once the file is closed.
 */
#include "platform/net/DownloadFile.h"

#include <fstream>
#include <iterator>
#include <string>

#include <gtest/gtest.h>

#include "tests/support/SandboxTest.h"

namespace parlivo::testing {
namespace {

class DownloadFileTest : public SandboxTest {
  protected:
    std::string path() const { return home() + "/download.part"; }

    std::string contents() const {
        std::ifstream in(path(), std::ios::binary);
        return {std::istreambuf_iterator<char>(in), {}};
    }

    void seed(const std::string& bytes) const { std::ofstream(path(), std::ios::binary) << bytes; }
};

TEST_F(DownloadFileTest, ContinuesOrStartsOverWhatTheFileHeld) {
    const std::string large(3 * 1024 * 1024 + 17, 'x');  // more than the buffer holds
    struct Case {
        const char* why;
        bool append;
        std::string expected;
    };
    const Case cases[] = {
        {"continued", true, "kept" + std::string("abc") + large + "z"},
        {"from the start", false, std::string("abc") + large + "z"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        // The stream in seed() truncates, so the second case starts from "kept" and not from the
        // first case's result.
        seed("kept");
        DownloadFile file;
        ASSERT_TRUE(file.open(path(), c.append));
        EXPECT_TRUE(file.write("abc", 3));
        // Larger than the buffer and sent between two short writes, so the order shows if "abc" is
        // not put out first.
        EXPECT_TRUE(file.write(large.data(), large.size()));
        EXPECT_TRUE(file.write("z", 1));
        EXPECT_TRUE(file.close());
        EXPECT_EQ(contents(), c.expected);
    }
}

TEST_F(DownloadFileTest, AFileThatCannotBeOpenedTakesNoBytes) {
    DownloadFile file;
    EXPECT_FALSE(file.open(home() + "/missing/folder/download.part", false));
    EXPECT_FALSE(file.write("abc", 3));
}

}  // namespace
}  // namespace parlivo::testing
