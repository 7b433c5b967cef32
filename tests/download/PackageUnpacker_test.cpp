// Module packages unpacked into their book's folder: what each kind of package comes to, and one
// unpack per package however often it is asked for.
#include "download/engine/PackageUnpacker.h"

#include <filesystem>
#include <future>
#include <map>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "fixtures/PackageFiles.h"
#include "foundation/ConfigGlobal.h"
#include "platform/core/FileIo.h"
#include "platform/core/MainLoop.h"
#include "tests/support/SandboxTest.h"

namespace parlivo {
namespace {

namespace fs = std::filesystem;
using testing::zipWith;

// Lays a zip beside a book folder that already holds files, hands both to the shared unpacker, and
// compares the reported results, the zip's presence and the folder's contents afterwards. SetUp
// puts the paths in members that the helpers share; unpack only starts the work, and its callback
// appends to results. settle therefore has to return before results or the folder are read.
class ModulePackageUnpackTest : public testing::SandboxTest {
  protected:
    void SetUp() override {
        SandboxTest::SetUp();
        bookFolder = ConfigGlobal::cachePathBooks() + "/7A1";
        zipPath = ConfigGlobal::cachePathBooks() + "/7A1_WORD_moduletemp.zip";
        write(bookFolder + "/book.xml", "<book/>");
        write(bookFolder + "/WORD/old.mp3", "old take");
    }

    static void write(const std::string& path, const std::string& bytes) {
        fs::create_directories(fs::path(path).parent_path());
        fileio::writeFileAtomically(path, bytes, 0644);
    }

    // Every file below the book's folder with its contents.
    std::map<std::string, std::string> bookFiles() const {
        std::map<std::string, std::string> files;
        for (const auto& entry : fs::recursive_directory_iterator(bookFolder)) {
            if (entry.is_regular_file()) {
                // Keys are relative to the book folder, and a file that cannot be read counts as
                // empty, so two snapshots compare with a plain ==.
                files[fs::relative(entry.path(), bookFolder).string()] =
                    fileio::readFile(entry.path().string()).value_or("");
            }
        }
        return files;
    }

    void unpack() {
        PackageUnpacker::shared()->unpackModule(zipPath, bookFolder,
                                                [this](UnpackResult result) { results.push_back(result); });
    }

    static bool settle() {
        auto& loop = MainLoop::main();
        // An idle unpacker is not enough: a callback may still be queued on the main loop, and
        // checking results before it ran would miss it.
        return loop.runUntil(
            [&] { return !PackageUnpacker::shared()->isUnpackingAny() && !loop.hasReadyWork(); }, 20);
    }

    std::string bookFolder;
    std::string zipPath;
    std::vector<UnpackResult> results;
};

TEST_F(ModulePackageUnpackTest, EachKindOfPackageComesToItsResult) {
    const std::string module =
        zipWith({{"WORD/old.mp3", "new take"}, {"WORD/sound.mp3", std::string(4000, 's')}});
    std::string damaged = module;
    // Changes one byte inside the run of 's', so only that entry's contents are wrong. The search
    // finds the run only while the zip holds those bytes uncompressed.
    damaged[damaged.find(std::string(100, 's')) + 50] = 'X';
    const std::map<std::string, std::string> before = bookFiles();
    std::map<std::string, std::string> whole = before;
    whole["WORD/old.mp3"] = "new take";
    whole["WORD/sound.mp3"] = std::string(4000, 's');
    // A broken package changes nothing at all: its intact old.mp3 entry must not replace "old
    // take" either. The zip stays only when it could not be opened.
    const struct {
        const char* name;
        std::string package;
        UnpackResult result;
        bool zipStays;
        std::map<std::string, std::string> files;
    } cases[] = {
        {"a whole package", module, UnpackResult::Whole, false, whole},
        {"a damaged entry", damaged, UnpackResult::Broken, false, before},
        {"not a zip", "<html>sorry</html>", UnpackResult::NotOpened, true, before},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The cases share one folder, so the two changes made by the whole package are undone
        // here; otherwise later cases would not start from before.
        write(bookFolder + "/WORD/old.mp3", "old take");
        fs::remove(bookFolder + "/WORD/sound.mp3");
        write(zipPath, c.package);
        results.clear();
        unpack();
        ASSERT_TRUE(settle());
        EXPECT_EQ(results, std::vector<UnpackResult>{c.result});
        EXPECT_EQ(fs::exists(zipPath), c.zipStays);
        EXPECT_EQ(bookFiles(), c.files);
    }
}

TEST_F(ModulePackageUnpackTest, ARequestWhileThePackageUnpacksJoinsIt) {
    auto held = DispatchQueue::createSerial("held-unpack");
    std::promise<void> release;
    // Blocks the serial queue until release is set, so both requests below are made while the
    // first is still waiting, with no reliance on timing.
    held->async([released = release.get_future().share()] { released.wait(); });
    PackageUnpacker::shared()->setExtractionQueue(held);
    write(zipPath, zipWith({{"WORD/sound.mp3", "sound"}}));

    unpack();
    unpack();
    EXPECT_TRUE(PackageUnpacker::shared()->isUnpackingAny());
    // The pending work is a module package, so asking about another kind must answer no.
    EXPECT_FALSE(PackageUnpacker::shared()->isUnpacking(PackageKind::Dictionary));
    release.set_value();
    ASSERT_TRUE(settle());
    // A second unpack would have found no package.
    EXPECT_EQ(results, (std::vector<UnpackResult>{UnpackResult::Whole, UnpackResult::Whole}));
    EXPECT_EQ(bookFiles().at("WORD/sound.mp3"), "sound");
}

}  // namespace
}  // namespace parlivo
