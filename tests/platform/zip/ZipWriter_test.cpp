/*
 * Writes archives with ZipWriter into the test's sandbox and reads their central directory back
 * with minizip, so that the writer is judged by another reader and not by its own code. One test
 * fixes names, methods, sizes, flags and modes of the entries; the other goes through refusals and
 * checks that they leave the archive usable. An archive has to be closed before entriesOf looks at
 * it, since a zip's central directory is written last.
 */
#include "platform/zip/ZipWriter.h"

#include <filesystem>
#include <vector>

#include <gtest/gtest.h>
#include <minizip/unzip.h>

#include "tests/platform/zip/ZipTestFiles.h"
#include "tests/support/SandboxTest.h"

namespace parlivo::testing {
namespace {

namespace fs = std::filesystem;

// Turns a relative name into a path below the sandbox's home, so that archives and sources stay
// inside it.
class ZipWriterTest : public SandboxTest {
  protected:
    std::string at(const std::string& relative) const { return home() + "/" + relative; }
};

struct StoredEntry {
    std::string name;
    unsigned long method;
    unsigned long long compressedSize;
    unsigned long flag;
    unsigned long unixMode;
};

// The central directory, read back with minizip alone.
std::vector<StoredEntry> entriesOf(const std::string& zip) {
    std::vector<StoredEntry> entries;
    unzFile file = unzOpen64(zip.c_str());
    // An archive that cannot be opened gives an empty list, which the callers notice by their
    // check of the count.
    if (file == nullptr) {
        return entries;
    }
    for (int status = unzGoToFirstFile(file); status == UNZ_OK; status = unzGoToNextFile(file)) {
        unz_file_info64 info{};
        // The buffer is zeroed and minizip is told it is one byte shorter: minizip adds no
        // terminator to a name that fills the space, so the last zero ends it.
        char name[512] = {};
        unzGetCurrentFileInfo64(file, &info, name, sizeof name - 1, nullptr, 0, nullptr, 0);
        // Archives with Unix attributes keep the file mode in the upper 16 bits of the external
        // attributes; the shift leaves type and permissions, such as S_IFDIR | 0755.
        entries.push_back(
            {name, info.compression_method, info.compressed_size, info.flag, info.external_fa >> 16});
    }
    unzClose(file);
    return entries;
}

TEST_F(ZipWriterTest, WritesEntriesAsOtherReadersExpectThem) {
    const std::string text(100'000, 'a');
    writeTestFile(at("source/sub/页.txt"), text);
    ZipWriter writer;
    ASSERT_TRUE(writer.open(at("out.zip")).ok());
    ASSERT_TRUE(writer.addData("stored.txt", text, ZipMethod::Store).ok());
    ASSERT_TRUE(writer.addData("deflated.txt", text, ZipMethod::Deflate).ok());
    ASSERT_TRUE(writer.addFolder(at("source"), "pack").ok());
    ASSERT_TRUE(writer.close().ok());

    const auto entries = entriesOf(at("out.zip"));
    // Two data entries, the folder "sub" and the file in it make four. The added folder itself
    // gets no entry of its own: "pack" shows up just as a prefix.
    ASSERT_EQ(entries.size(), 4u);
    EXPECT_EQ(entries[0].name, "stored.txt");
    EXPECT_EQ(entries[0].method, 0u);
    EXPECT_EQ(entries[0].compressedSize, text.size());
    EXPECT_EQ(entries[1].method, static_cast<unsigned long>(Z_DEFLATED));
    EXPECT_LT(entries[1].compressedSize, text.size() / 10);
    // Folders come before what they hold, and carry the folder type, so empty ones survive.
    EXPECT_EQ(entries[2].name, "pack/sub/");
    EXPECT_EQ(entries[2].unixMode, S_IFDIR | 0755u);
    EXPECT_EQ(entries[3].name, "pack/sub/页.txt");
    EXPECT_EQ(entries[3].unixMode, S_IFREG | 0644u);
    EXPECT_NE(entries[3].flag & 0x800, 0u);  // names marked as UTF-8
}

TEST_F(ZipWriterTest, FailuresAreReportedNotHidden) {
    ZipWriter notOpen;
    EXPECT_EQ(notOpen.addData("a.txt", "a").status, ZipStatus::NotOpen);
    // The folders above the archive do not exist, and open() reports that and does not make them.
    EXPECT_EQ(notOpen.open(at("no/such/folder/out.zip")).status, ZipStatus::CannotWrite);

    ZipWriter writer;
    ASSERT_TRUE(writer.open(at("out.zip")).ok());
    fs::create_directories(at("folder"));
    const ZipResult missing = writer.addFile("missing.txt", at("missing.txt"));
    EXPECT_EQ(missing.status, ZipStatus::CannotRead);
    EXPECT_EQ(missing.entry, "missing.txt");
    // Here the path exists but is a folder, which addFile refuses with the same status as a
    // missing file.
    EXPECT_EQ(writer.addFile("folder.txt", at("folder")).status, ZipStatus::CannotRead);
    EXPECT_EQ(writer.addFolder(at("no-such-folder")).status, ZipStatus::CannotRead);
    // The archive stays usable after a refused entry.
    EXPECT_TRUE(writer.addData("a.txt", "a").ok());
    EXPECT_TRUE(writer.close().ok());
    // The three refused entries left nothing in the directory; "a.txt" is the one entry.
    ASSERT_EQ(entriesOf(at("out.zip")).size(), 1u);
}

}  // namespace
}  // namespace parlivo::testing
