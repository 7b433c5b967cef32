/*
 * Checks which names may stand as one folder under the books folder, and that a path comes back
 * for exactly those names and is empty for the rest.
 */
#include "library/BookFolder.h"

#include "foundation/ConfigGlobal.h"
#include "tests/support/SandboxTest.h"

namespace parlivo::testing {
namespace {

using BookFolderTest = SandboxTest;

TEST_F(BookFolderTest, OnlyOnePlainNameIsASafeComponent) {
    // The name is a std::string so that the last case can carry its NUL: a bare literal would end
    // at "a", which is a valid name.
    const struct {
        std::string name;
        bool safe;
    } cases[] = {
        {"7A1", true},   {"MODULE 1", true},
        {"v1.2", true},  {".hidden", true},
        {"...", true},   {"英语七年级", true},
        {"", false},     {".", false},
        {"..", false},   {"a/b", false},
        {"/", false},    {"../x", false},
        {"a\\b", false}, {std::string("a\0b", 3), false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(bookfolder::isSafePathComponent(c.name), c.safe) << "\"" << c.name << "\"";
        EXPECT_EQ(bookfolder::pathInBooksFolder(c.name).has_value(), c.safe) << "\"" << c.name << "\"";
    }
    EXPECT_EQ(bookfolder::pathInBooksFolder("7A1"), ConfigGlobal::cachePathBooks() + "/7A1");
}

}  // namespace
}  // namespace parlivo::testing
