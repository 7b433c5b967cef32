// The friend and team search: an entrance row while typing, then the teams and the friends
// whose id or name holds the trimmed keyword, case kept, a friend never found by its alias;
// a result opens its chat.
#include "messaging/search/MessageSearchFriendController.h"

#include <memory>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "messaging/search/MessageSearchCell.h"
#include "messaging/session/KOVASessionViewController.h"
#include "platform/im/ImLocalService.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/SearchDisplayController.h"
#include "platform/ui/TextField.h"
#include "tests/support/messaging/MessagingScreenTest.h"

namespace parlivo {
namespace {

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using ::testing::IsEmpty;
using ::testing::Not;
using testing::ShowsText;

// The friends are chosen so that the id, the alias and the nickname of one friend differ, which
// lets a test tell which of them matched the keyword and which of them is shown.
class MessageSearchFriendControllerTest : public testing::MessagingScreenTest {
  protected:
    void SetUp() override {
        MessagingScreenTest::SetUp();
        auto& service = *ImLocalService::shared();
        // bob has a real alias, dave's is a single blank, and carol's and erin's are empty. The
        // keyword cases rely on this: only bob is shown by alias, the others fall back to the
        // nickname set below.
        declare(
            {{"alice", {{"bob", "老鲍"}, {"carol", ""}, {"dave", " "}, {"erin", ""}}}, {"dave"}, {"erin"}},
            {{"team-2", "英语角", 0, "alice", {"alice", "bob"}}});
        service.setUserProfile("bob", {{"nickName", "Bobby"}, {"avatarUrl", "http://127.0.0.1:9/bob.png"}});
        service.setUserProfile("carol", {{"nickName", "Carol Smith"}});
        service.setUserProfile("dave", {{"nickName", "David"}});
        // This nickname is the four-letter text "null", not a missing value. The cases expect an
        // empty title for it and no match for the keyword "null".
        service.setUserProfile("erin", {{"nickName", "null"}});
        stack = showInNavigation(std::make_shared<MessageSearchFriendController>());
    }

    // The field is emptied before typing because several tests search more than once on one
    // screen. Without that, "one" typed after "Class" would search for "Classone".
    void search(const std::string& keyword) {
        const auto field = driver.findByKind<ui::TextField>();
        driver.tap(field);
        driver.clearText();
        driver.type(keyword);
        driver.pressReturn();
    }

    // The titles of the result rows: the teams', then the friends'.
    std::vector<std::string> resultTitles() {
        // Reads the rows from the table instead of the snapshot, so that order, duplicates and
        // empty titles count too. erin's row, for example, gives "" here and would be invisible in
        // a text search.
        const auto table = driver.findByKind<ui::TableView>();
        std::vector<std::string> titles;
        for (int section = 0; section < table->numberOfSections(); ++section) {
            for (int row = 0; row < table->numberOfRowsInSection(section); ++row) {
                const auto cell = std::dynamic_pointer_cast<MessageSearchCell>(
                    table->cellForRowAtIndexPath({section, row}));
                // A row of another cell class becomes "?", which fails the comparison with a
                // readable list instead of a null dereference.
                titles.push_back(cell ? cell->titleLabel()->text() : "?");
            }
        }
        return titles;
    }

    std::shared_ptr<ui::NavigationController> stack;
};

TEST_F(MessageSearchFriendControllerTest, TypingOffersOneEntranceRowThatSearches) {
    driver.typeInto(driver.findByKind<ui::TextField>(), "Class");
    EXPECT_THAT(driver.snapshot(), ShowsText("搜索：“Class”"));
    EXPECT_EQ(driver.findAllContaining("搜索：").size(), 1u);

    driver.tap("搜索：“Class”");
    EXPECT_THAT(resultTitles(), ElementsAre("Class One"));
    EXPECT_THAT(driver.snapshot(), ShowsText("群组"));
    EXPECT_THAT(driver.snapshot(), Not(ShowsText("好友")));
    EXPECT_FALSE(driver.existsContaining("搜索："));
}

TEST_F(MessageSearchFriendControllerTest, TheKeywordIsTrimmedAndMatchesIdsAndNamesCaseKept) {
    struct Case {
        const char* keyword;
        std::vector<std::string> titles;  // teams first, then friends
    };
    // The cases run on one screen in turn, so an empty result also shows that the rows of the
    // search before are gone. For "e", "Class One" matches by name, team-2, dave and erin by id;
    // bob and carol drop out because neither "bob", "Bobby", "carol" nor "Carol Smith" holds that
    // letter.
    const std::vector<Case> cases{
        {"Class", {"Class One"}},
        {"one", {}},                           // case kept: "Class One" is not found
        {"\u3000Class\u3000", {"Class One"}},  // ideographic spaces trimmed
        {"team-2", {"英语角"}},
        {"bob", {"老鲍"}},    // found by id, shown by alias
        {"Bobby", {"老鲍"}},  // found by the profile's nickname
        {"老鲍", {}},         // an alias is not searched
        {"Smith", {"Carol Smith"}},
        {"Dav", {"David"}},  // a blank alias shows the nickname
        {"erin", {""}},      // a "null" nickname shows as nothing
        {"   ", {}},
        {"null", {}},
        {"e", {"Class One", "英语角", "David", ""}},  // teams by name and id, friends by id
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.keyword);
        search(c.keyword);
        EXPECT_THAT(resultTitles(), ElementsAreArray(c.titles));
    }
}

TEST_F(MessageSearchFriendControllerTest, EmptySectionsShowNoTitleAndTakeNoRoom) {
    search("   ");
    const auto table = driver.findByKind<ui::TableView>();
    EXPECT_THAT(driver.snapshot(), Not(ShowsText("群组")));
    EXPECT_THAT(driver.snapshot(), Not(ShowsText("好友")));
    // The bound accepts a height that is almost but not exactly zero; what matters is that the
    // empty section is not visible.
    EXPECT_LT(table->rectForSection(0).size.height, 0.001);
    EXPECT_LT(table->rectForSection(1).size.height, 0.001);

    search("carol");
    EXPECT_THAT(driver.snapshot(), ShowsText("好友"));
    EXPECT_EQ(table->rectForHeaderInSection(1).size.height, 33);
    EXPECT_EQ(table->rectForFooterInSection(1).size.height, 11);
}

TEST_F(MessageSearchFriendControllerTest, AResultOpensItsChatAndBackReturnsToTheResults) {
    struct Case {
        const char* keyword;
        const char* title;
        ImSession session;
    };
    // One team and one friend, since the two sections must open sessions of different types. The
    // whole session is compared below, so a right id with the wrong type fails.
    for (const auto& c : {Case{"Class", "Class One", ImSession::make("class-1", ImSessionType::Team)},
                          Case{"carol", "Carol Smith", ImSession::make("carol", ImSessionType::P2P)}}) {
        SCOPED_TRACE(c.keyword);
        search(c.keyword);
        driver.fingerTap(driver.find(c.title));
        const auto chat = topScreen<KOVASessionViewController>(stack);
        ASSERT_NE(chat, nullptr);
        EXPECT_EQ(chat->session(), c.session);

        // The pop brings back the same search screen, not a new one, so its rows must still be
        // there. The next round also needs its text field.
        stack->popViewControllerAnimated(false);
        driver.settle();
        EXPECT_THAT(resultTitles(), ElementsAre(c.title));
    }
}

TEST_F(MessageSearchFriendControllerTest, APullDownClearsTheResultsOnlyWhenTheKeywordIsEmpty) {
    search("Class");
    const auto table = driver.findByKind<ui::TableView>();
    pullDown(table);
    EXPECT_THAT(resultTitles(), ElementsAre("Class One"));  // "Class" is still the keyword

    driver.tap(driver.findByKind<ui::TextField>());
    driver.clearText();
    // Editing ends without the return key, so no search runs for the empty keyword. The rows of
    // "Class" are therefore still there when the pull begins, and only the pull can clear them.
    stack->topViewController()->view()->endEditing(true);
    pullDown(table);
    EXPECT_THAT(resultTitles(), IsEmpty());
}

TEST_F(MessageSearchFriendControllerTest, ResultRowsScaleWithTheDevice) {
    struct Case {
        ui::DeviceProfile device;
        double rowHeight;
        double fontSize;
        ui::Rect avatar;
    };
    // The avatars sit centred in the row height: (44 - 30) / 2 = 7 on the phone and (60 - 44) / 2
    // = 8 on the tablet. A change to a row height or an avatar size has to move the y value with
    // it.
    for (const auto& c : {Case{ui::DeviceProfile::Phone, 44, 15, {16, 7, 30, 30}},
                          Case{ui::DeviceProfile::Tablet, 60, 18, {30, 8, 44, 44}}}) {
        SCOPED_TRACE(c.rowHeight);
        // The device is set before the screen is made, and a new screen is made for each device,
        // so that no size from the round before is carried over.
        useDevice(c.device);
        stack = showInNavigation(std::make_shared<MessageSearchFriendController>());
        search("carol");
        const auto cells = driver.findAllByKind<MessageSearchCell>();
        ASSERT_EQ(cells.size(), 1u);
        EXPECT_EQ(cells[0]->frame().size.height, c.rowHeight);
        EXPECT_EQ(cells[0]->titleLabel()->font().pointSize(), c.fontSize);
        EXPECT_EQ(cells[0]->avatar()->frame(), c.avatar);
    }
}

}  // namespace
}  // namespace parlivo
