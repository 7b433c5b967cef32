// The sample book of the repository's test data: it is what the package builder writes, and
// every page of it opens with its pictures, hot spots, files and voice data in place.
#include "fixtures/SampleBook.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>

#include <gtest/gtest.h>

#include "foundation/ConfigGlobal.h"
#include "study/BookStudyViewModel.h"
#include "tests/support/SandboxTest.h"
#include "voice/data/VoiceParser.h"

namespace parlivo {
namespace {

namespace fs = std::filesystem;

// Opened as binary so that the bytes are compared unchanged on every platform. A file that can't
// be opened gives an empty string, not an error.
std::string contents(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Relative path to contents of every file under the folder.
std::map<std::string, std::string> filesUnder(const fs::path& folder) {
    // The map sorts by path, so the unspecified order of the directory walk does not matter to a
    // comparison. Folders get no entry, so an empty one makes no difference.
    std::map<std::string, std::string> files;
    for (const auto& entry : fs::recursive_directory_iterator(folder)) {
        if (entry.is_regular_file()) {
            files[fs::relative(entry.path(), folder).string()] = contents(entry.path());
        }
    }
    return files;
}

// False both for an item without a path and for a path with no file behind it.
bool exists(const std::optional<std::string>& path) {
    return path && fs::is_regular_file(*path);
}

class SampleBookTest : public testing::SandboxTest {
  protected:
    std::string openSample() {
        const auto folder = ConfigGlobal::cachePathBooks() + "/" + testing::kSampleBookCode;
        // Copying creates the book's own folder but not its parents, so the books folder has to
        // exist first.
        fs::create_directories(ConfigGlobal::cachePathBooks());
        fs::copy(testing::sampleBookRepositoryFolder(), folder, fs::copy_options::recursive);
        return folder;
    }
};

TEST_F(SampleBookTest, TheCommittedSampleIsWhatTheBuilderWrites) {
    const auto written = home() + "/sample";
    testing::sampleBook().writeTo(written);
    const auto committed = filesUnder(testing::sampleBookRepositoryFolder());
    // An existing but empty folder stops here with the hint on how to make the sample, before the
    // comparison lists each written file as a difference.
    ASSERT_FALSE(committed.empty()) << "run write_sample_book to make testdata/books";
    EXPECT_EQ(filesUnder(written), committed) << "run write_sample_book after changing the sample";
}

TEST_F(SampleBookTest, EveryPageOfTheSampleOpensWithItsFiles) {
    openSample();
    BookStudyViewModel model("1001", testing::kSampleBookCode);
    EXPECT_EQ(model.modelXml()->bookname(), "Parlivo English 7A");
    EXPECT_EQ(model.countTotal(), 11);
    ASSERT_EQ(model.arrPaths().size(), 10u);
    for (const auto& picture : model.arrPaths()) {
        // A PNG whose header gives the page picture's size, 10 x 14.
        const auto bytes = contents(picture);
        // The header checks read up to byte 23, and substr throws when it starts past the end.
        ASSERT_GT(bytes.size(), 24u) << picture;
        EXPECT_EQ(bytes.substr(1, 3), "PNG");
        // Two big-endian 32-bit numbers, width 0x0a = 10 and height 0x0e = 14. The length 8 is
        // needed because the literal starts with a zero byte and would otherwise give an empty
        // string.
        EXPECT_EQ(bytes.substr(16, 8), std::string("\0\0\0\x0a\0\0\0\x0e", 8));
    }

    // The checks inside the loops pass when a list is empty, so these totals are compared at the
    // end to prove that the items were really visited.
    std::size_t hotSpots = 0;
    std::size_t menuItems = 0;
    std::size_t wordCount = 0;
    for (int position = 0; position < static_cast<int>(model.arrPaths().size()); ++position) {
        model.followPageAtPosition(position);
        const int page = model.currentPage();
        if (page == 0) {
            continue;
        }
        const auto areas = model.getBlockInfosWithContentPageIndex(page);
        const auto menus = model.getMenusWithContentPageIndex(page);
        const auto words = model.getNewWordsWithContentPageIndex(page);
        for (const auto& area : *areas) {
            EXPECT_TRUE(exists(area->filePath)) << area->cid;
            ++hotSpots;
        }
        for (const auto& menu : *menus) {
            for (const auto& item : menu->item) {
                // Text items and items with a bid have no file of their own to check here, so the
                // line below passes them without a path.
                const bool playsAFile = item->action != "ShowText" && item->bid.empty();
                EXPECT_TRUE(!playsAFile || exists(item->filePath)) << item->name;
                if (!item->bid.empty()) {
                    // A voice item: its dialogue with every text and recording.
                    const auto voice = VoiceParser::parseVoice(*item);
                    EXPECT_EQ(voice.roleList.size(), 2u) << item->name;
                    EXPECT_EQ(voice.sentenceList.size(), 4u) << item->name;
                    for (const auto& sentence : voice.sentenceList) {
                        EXPECT_FALSE(sentence.text.empty()) << sentence.netFile;
                        EXPECT_TRUE(exists(sentence.soundFilePath)) << sentence.soundFile;
                    }
                }
                ++menuItems;
            }
        }
        for (const auto& word : *words) {
            ASSERT_NE(word->modelWordNode, nullptr) << word->text.value_or("");
            EXPECT_TRUE(exists(word->modelWordNode->pronunciationPath)) << word->text.value_or("");
            ++wordCount;
        }
        // Translation and grammar areas are only counted, into the same total as the block areas.
        hotSpots += model.getTranslateWithContentPageIndex(page)->size() +
                    model.getGrammarWithContentPageIndex(page)->size();
    }
    EXPECT_EQ(hotSpots, 11u);
    EXPECT_EQ(menuItems, 7u);
    EXPECT_EQ(wordCount, 3u);
}

}  // namespace
}  // namespace parlivo
