// The local history search of one conversation: ten rows a page with a footer after a full
// page, "无结果" over nothing, the order flag, senders found by their display name, keywords
// passed as typed, and no paging before a search or while the user is typing.
#include "messaging/history/KOVASessionLocalHistoryViewController.h"

#include <memory>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "messaging/search/KOVASearchMessageContentCell.h"
#include "platform/chatkit/ChatKitTable.h"
#include "platform/core/UserDefaults.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/TextField.h"
#include "platform/widgets/PullDownRefresh.h"
#include "tests/support/messaging/MessagingScreenTest.h"

namespace parlivo {
namespace {

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using ::testing::Not;
using testing::Reply;
using testing::ShowsText;

class KOVASessionLocalHistoryViewControllerTest : public testing::MessagingScreenTest {
  protected:
    void SetUp() override {
        MessagingScreenTest::SetUp();
        provider->userNames = {{"alice", "Alice"}, {"bob", "Bob Brówn"}};
    }

    // Messages a second apart, from bob's phone or from alice's device.
    void receive(const std::string& text) { sendTextsFrom(*phone, {text}, testing::kToAlice); }
    void send(const std::string& text) { sendTextsFrom(*device, {text}, testing::kToBob); }
    // "apple 1" … "apple 11", "green apple", "pear 1" … "pear 9", oldest first.
    void receiveFruit() {
        sendTextsFrom(*phone, numbered("apple", 11), testing::kToAlice);
        receive("green apple");
        sendTextsFrom(*phone, numbered("pear", 9), testing::kToAlice);
    }

    void openScreen() {
        showInNavigation(KOVASessionLocalHistoryViewController::initWithSession(testing::kToBob));
    }
    // The search bar heads the list: scrolled back to the top first.
    void search(const std::string& keyword) {
        while (driver.scroll(table(), {0, -200})) {
        }
        driver.tap(driver.findByKind<ui::TextField>());
        driver.clearText();
        driver.type(keyword);
        driver.pressReturn();
        testing::waitForIdle();
    }
    std::shared_ptr<ui::TableView> table() { return driver.findByKind<ui::TableView>(); }
    int rowCount() { return table()->numberOfRowsInSection(0); }
    // The texts of the rows, in order (scrolling each into view).
    std::vector<std::string> rowTexts() {
        std::vector<std::string> texts;
        for (int row = 0; row < rowCount(); ++row) {
            table()->scrollToRowAtIndexPath_atScrollPosition_animated(
                {0, row}, ui::TableViewScrollPosition::None, false);
            driver.settle();
            const auto cell = std::dynamic_pointer_cast<KOVASearchMessageContentCell>(
                table()->cellForRowAtIndexPath({0, row}));
            texts.push_back(cell ? cell->contentLabel()->text() : "?");
        }
        return texts;
    }
    bool footerOffered() {
        return std::dynamic_pointer_cast<ui::Button>(table()->tableFooterView()) != nullptr;
    }
    void tapFooter() {
        driver.scrollTo("点击加载更多");
        driver.tap("点击加载更多");
        testing::waitForIdle();
    }
};

TEST_F(KOVASessionLocalHistoryViewControllerTest, AFullPageOffersTheNextAndAShortPageDoesNot) {
    receiveFruit();
    openScreen();
    EXPECT_THAT(driver.snapshot(), ShowsText("聊天记录"));

    search("apple");
    EXPECT_EQ(rowCount(), 10);
    EXPECT_TRUE(footerOffered());
    tapFooter();
    EXPECT_THAT(rowTexts(),
                ElementsAre("apple 1", "apple 2", "apple 3", "apple 4", "apple 5", "apple 6", "apple 7",
                            "apple 8", "apple 9", "apple 10", "apple 11", "green apple"));
    EXPECT_FALSE(footerOffered());

    search("pear");
    EXPECT_EQ(rowCount(), 9);
    EXPECT_FALSE(footerOffered());

    search("apple");
    EXPECT_EQ(rowCount(), 10);
    EXPECT_TRUE(footerOffered());
    EXPECT_THAT(driver.snapshot(), Not(ShowsText("无结果")));
}

// A sender whose avatar address is empty or refused shows the placeholder picture.
TEST_F(KOVASessionLocalHistoryViewControllerTest, ASenderWithoutAPictureShowsThePlaceholder) {
    provider->avatarImage = ui::Image::imageWithSize({30, 30}, "placeholder");
    files.on("GET", "/refused.png", Reply::withStatus(404));
    receive("apple");
    for (const auto& address : {std::string(), files.url("/refused.png")}) {
        SCOPED_TRACE(address);
        provider->avatarUrl = address;
        openScreen();
        search("apple");
        const auto cell =
            std::dynamic_pointer_cast<KOVASearchMessageContentCell>(table()->cellForRowAtIndexPath({0, 0}));
        ASSERT_NE(cell, nullptr);
        EXPECT_EQ(cell->avatar()->image(), provider->avatarImage);
    }
}

TEST_F(KOVASessionLocalHistoryViewControllerTest, NothingFoundSaysSoUntilTheUserEditsAgain) {
    receiveFruit();
    openScreen();
    search("banana");
    EXPECT_EQ(rowCount(), 0);
    EXPECT_THAT(driver.snapshot(), ShowsText("无结果"));

    driver.tap(driver.findByKind<ui::TextField>());
    EXPECT_THAT(driver.snapshot(), Not(ShowsText("无结果")));
}

TEST_F(KOVASessionLocalHistoryViewControllerTest,
       TheOrderFlagShowsTheNewestPageInTheReverseOfTheClientsOrder) {
    receiveFruit();
    struct Case {
        bool newestFirst;
        const char* first;
        const char* last;
    };
    // Twelve apples: the ten oldest, or the ten newest, which the client answers newest first.
    for (const auto& c : {Case{false, "apple 1", "apple 10"}, Case{true, "apple 3", "green apple"}}) {
        SCOPED_TRACE(c.newestFirst);
        UserDefaults::standardUserDefaults().setBool("local_search_time_order_desc", c.newestFirst);
        openScreen();
        search("apple");
        const auto texts = rowTexts();
        ASSERT_EQ(texts.size(), 10u);
        EXPECT_EQ(texts.front(), c.first);
        EXPECT_EQ(texts.back(), c.last);
    }
}

TEST_F(KOVASessionLocalHistoryViewControllerTest, PagingNewestFirstBringsTheOlderRowsWithoutRepeatingAny) {
    receiveFruit();
    UserDefaults::standardUserDefaults().setBool("local_search_time_order_desc", true);
    openScreen();
    search("apple");
    ASSERT_EQ(rowTexts().front(), "apple 3");

    pullDown(table());
    testing::waitForIdle();
    EXPECT_THAT(rowTexts(),
                ElementsAre("apple 1", "apple 2", "apple 3", "apple 4", "apple 5", "apple 6", "apple 7",
                            "apple 8", "apple 9", "apple 10", "apple 11", "green apple"));

    // Nothing is newer than the newest page: the footer adds nothing.
    tapFooter();
    EXPECT_EQ(rowCount(), 12);
    EXPECT_FALSE(footerOffered());
}

TEST_F(KOVASessionLocalHistoryViewControllerTest, ANameOfThePeerOrTheUserFindsTheirMessagesAndSpacesAreKept) {
    receive("hello");
    send("hi there");
    receive("a green apple");
    send("applesauce");
    openScreen();
    struct Case {
        const char* keyword;
        std::vector<std::string> texts;
    };
    const std::vector<Case> cases{
        {"brown", {"hello", "a green apple"}},  // bob's name, case and accents ignored
        {"ALICE", {"hi there", "applesauce"}},  // the user's own
        {" apple", {"a green apple"}},          // the space is part of the keyword
        {"apple", {"a green apple", "applesauce"}},
        {"Ted", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.keyword);
        search(c.keyword);
        EXPECT_THAT(rowTexts(), ElementsAreArray(c.texts));
    }
    // The sender's name and the time show in the row.
    search("hello");
    EXPECT_THAT(driver.snapshot(), ShowsText("Bob Brówn"));
}

TEST_F(KOVASessionLocalHistoryViewControllerTest, PagingDoesNothingBeforeASearchOrWhileTheUserTypes) {
    receiveFruit();
    openScreen();
    const auto refresh = driver.findByKind<PullDownRefresh>();
    pullDown(table());
    testing::waitForIdle();
    EXPECT_FALSE(refresh->isRefreshing());
    EXPECT_EQ(rowCount(), 0);

    // Typed and not confirmed: the bar emptied by its cancel button, the keyword still held.
    search("apple");
    driver.tap(driver.findByKind<ui::TextField>());
    driver.type("x");
    driver.tap("取消");
    tapFooter();
    EXPECT_EQ(rowCount(), 10);
    pullDown(table());
    testing::waitForIdle();
    EXPECT_FALSE(refresh->isRefreshing());
    EXPECT_EQ(rowCount(), 10);
}

}  // namespace
}  // namespace parlivo
