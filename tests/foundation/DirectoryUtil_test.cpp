/*
 * Checks the helpers that name the application's folders, create missing ones and mark files to be
 * skipped by backups. Tests work on real files under the sandbox home and look at the disk
 * afterwards, to see that a refused call changed nothing.
 */
#include "foundation/store/DirectoryUtil.h"

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <sstream>

#include <gtest/gtest.h>
#include <sys/xattr.h>

#include "tests/support/SandboxTest.h"

namespace parlivo {
namespace {

namespace fs = std::filesystem;

class DirectoryUtilTest : public testing::SandboxTest {};

// Reads a whole file as text. A file that cannot be opened gives an empty text, the same as an
// empty file.
std::string contentsOf(const std::string& path) {
    std::ifstream file(path);
    std::stringstream contents;
    contents << file.rdbuf();
    return contents.str();
}

TEST_F(DirectoryUtilTest, NamesTheSandboxFolders) {
    const fs::path library = home() + "/Library";
    EXPECT_EQ(fs::path(DirectoryUtil::docPath()), library / "Caches");
    EXPECT_EQ(fs::path(DirectoryUtil::libCachePath()), library / "Caches");
    EXPECT_EQ(fs::path(DirectoryUtil::libPrefPath()), library / "Preference");
    EXPECT_EQ(fs::path(DirectoryUtil::appPath()), fs::path(home()) / "Applications");
    // parent_path turns "x/tmp/" into "x/tmp" but "x/tmp" into "x", so a temporary path without
    // its trailing slash would fail here.
    EXPECT_EQ(fs::path(DirectoryUtil::tmpPath()).parent_path(), fs::path(home()) / "tmp");
}

TEST_F(DirectoryUtilTest, TouchCreatesOnlyWhereNothingExists) {
    const std::string folder = home() + "/Library/Caches/books/a/b";
    // The parents books and a are missing as well, so touch has to create the whole chain.
    EXPECT_TRUE(DirectoryUtil::touch(folder));
    EXPECT_TRUE(fs::is_directory(folder));
    EXPECT_FALSE(DirectoryUtil::touch(folder));

    const std::string file = home() + "/Library/Caches/kept.txt";
    std::ofstream(file) << "kept";
    EXPECT_FALSE(DirectoryUtil::touch(file));
    EXPECT_TRUE(fs::is_regular_file(file));
    EXPECT_EQ(contentsOf(file), "kept");
}

TEST_F(DirectoryUtilTest, SkipBackupMarksExistingItemsOnly) {
    const std::string file = home() + "/Library/Caches/book.zip";
    EXPECT_FALSE(DirectoryUtil::addSkipBackupAttributeToItemAtPath(file));
    EXPECT_FALSE(fs::exists(file));

    std::ofstream(file) << "zip";
    // Some file systems refuse user attributes; the call then answers NO.
    const bool supported = setxattr(file.c_str(), "user.parlivo.probe", "1", 1, 0) == 0 || errno != ENOTSUP;
    ASSERT_EQ(DirectoryUtil::addSkipBackupAttributeToItemAtPath(file), supported);
    if (supported) {
        char value[8] = {};
        // getxattr returns the length of the value, here 1, and adds no terminator. The buffer is
        // larger than needed so that a longer value would show up as a different length.
        ASSERT_EQ(getxattr(file.c_str(), "user.parlivo.skip-backup", value, sizeof value), 1);
        EXPECT_EQ(value[0], '1');
    }
    EXPECT_EQ(contentsOf(file), "zip");
}

}  // namespace
}  // namespace parlivo
