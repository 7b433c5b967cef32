/*
 * Writes one small book both as a folder and as a zip, unpacks the zip and compares the two trees.
 * Both come from the same builder state, so a difference can only arise in writing or unpacking.
 */
#include <filesystem>

#include <gtest/gtest.h>

#include "fixtures/BookPackageBuilder.h"
#include "platform/zip/ZipExtractor.h"
#include "tests/platform/zip/ZipTestFiles.h"
#include "tests/support/SandboxTest.h"

namespace parlivo::testing {
namespace {

class BookPackageZipTest : public SandboxTest {};

// Tests of the downloads serve the builder's zip: it must unpack to exactly the folder the
// builder writes.
TEST_F(BookPackageZipTest, TheZippedPackageUnpacksToTheWrittenFolder) {
    BookPackageBuilder book("7A1");
    book.name("七年级英语").covers(1).contentPages(4);
    book.module("MODULE 1", 1, 4).unit("Unit 1", 1, 2).unit("Unit 2", 3, 4);
    book.page(2).clickRead("c1", Area{10, 10, 50, 20}, "track1");
    book.writeTo(home() + "/folder");
    book.writeZip(home() + "/7A1.zip");

    ZipExtractor extractor;
    ASSERT_TRUE(extractor.open(home() + "/7A1.zip").ok());
    const ZipResult result = extractor.extractAll(home() + "/unpacked", false);
    ASSERT_TRUE(result.ok()) << result.description();
    const auto written = treeOf(home() + "/folder");
    // Two empty trees would also compare equal; this makes sure the builder wrote something worth
    // comparing.
    EXPECT_GT(written.size(), 10u);
    EXPECT_EQ(treeOf(home() + "/unpacked"), written);
}

}  // namespace
}  // namespace parlivo::testing
