// The list of the files packed with the application: choosing one pops the list and hands the
// file over, every other row as its bytes.
#include "messaging/viewers/KOVAFileTransSelectViewController.h"

#include <memory>
#include <string>
#include <variant>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/core/FileIo.h"
#include "platform/core/Sandbox.h"
#include "platform/ui/TableViewCell.h"
#include "tests/support/screens/ScreenTest.h"

namespace parlivo {
namespace {

class KOVAFileTransSelectViewControllerTest : public testing::ScreenTest {
  protected:
    void SetUp() override {
        ScreenTest::SetUp();
        navigation = showInNavigation(std::make_shared<ui::ViewController>());
    }

    // Pushes a new list whose completion block records what it hands over. Choosing a row pops the
    // list, so each choice needs another call.
    std::shared_ptr<KOVAFileTransSelectViewController> open() {
        auto list = std::make_shared<KOVAFileTransSelectViewController>();
        list->setCompletionBlock(
            [this](const std::variant<std::string, Data>& file, const std::string& extension) {
                handed.push_back({file, extension});
            });
        navigation->pushViewController_animated(list, true);
        driver.settle();
        return list;
    }

    struct Handed {
        // A string is the path of the packed file, Data its content.
        std::variant<std::string, Data> file;
        std::string extension;
    };
    std::vector<Handed> handed;
    std::shared_ptr<BaseNavigationController> navigation;
};

TEST_F(KOVAFileTransSelectViewControllerTest, ThePackedFilesAreListedAndTheSecondIsMarkedAsData) {
    open();
    EXPECT_EQ(navigation->topViewController()->title(), "文件列表");
    EXPECT_EQ(driver.findAllByKind<ui::TableViewCell>().size(), 3u);
    // The mark is part of the row's text, so a tap on the second row has to name it in full.
    EXPECT_THAT(driver.snapshot(), testing::ShowsTextsInOrder(
                                       {"reading-plan.txt", "unit-words.csv(DATA 传输)", "welcome.json"}));
}

TEST_F(KOVAFileTransSelectViewControllerTest, ChoosingAFilePopsTheListAndHandsItOver) {
    const std::string folder = Sandbox::bundlePath() + "/Files/";
    struct Case {
        std::string row;
        std::variant<std::string, Data> file;
        std::string extension;
    };
    // Reads the packed file itself, so the expected bytes follow any change to its content.
    const auto bytesOf = [](const std::string& path) {
        const auto contents = fileio::readFile(path).value();
        return Data(contents.begin(), contents.end());
    };
    // Variants are equal only if they hold the same alternative, so a path handed over where bytes
    // are due fails, and so does the reverse. The extension comes without its dot.
    const std::vector<Case> cases{
        {"reading-plan.txt", folder + "reading-plan.txt", "txt"},
        {"unit-words.csv(DATA 传输)", bytesOf(folder + "unit-words.csv"), "csv"},
        {"welcome.json", folder + "welcome.json", "json"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.row);
        // Emptied for each case, so the size check below proves that one tap hands over exactly
        // one file.
        handed.clear();
        const auto list = open();

        driver.tap(c.row);

        // `list` still owns the popped screen, so its address cannot have been reused by another
        // one and the comparison holds.
        EXPECT_NE(navigation->topViewController(), list);
        ASSERT_EQ(handed.size(), 1u);
        EXPECT_EQ(handed[0].file, c.file);
        EXPECT_EQ(handed[0].extension, c.extension);
    }
}

}  // namespace
}  // namespace parlivo
