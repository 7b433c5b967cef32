/*
 * Checks the two group lists, one for discussion groups and one for class groups, as screens over
 * the messaging client. A test declares the groups, opens a list in a navigation stack and
 * compares the names in its rows. It then either taps a row and inspects the chat that opens, or
 * lets another client change a group and reads the rows again. The lists are expected to follow
 * such changes without being reopened.
 */
#include "messaging/teams/lists/KOVATeamListViewController.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "messaging/session/KOVASessionViewController.h"
#include "platform/im/ImClient.h"
#include "platform/im/ImTeamService.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/TableViewCell.h"
#include "tests/support/messaging/MessagingScreenTest.h"

namespace parlivo {
namespace {

using ::testing::ElementsAreArray;
using testing::ImContactsFixture;

// alice's team lists on the device: her class group "Class One" of the shared fixture, and with
// the contacts fixture her class group "英语一班" (bob manages it) and her discussion group
// "讨论组"; alice on the laptop and bob on the phone act elsewhere.
class KOVATeamListViewControllerTest : public testing::MessagingScreenTest {
  protected:
    // Stores the screen and its stack for the other helpers; rowNames reads the list from here, so
    // it can be used only after this call.
    void open(std::shared_ptr<KOVATeamListViewController> screen) {
        list = screen;
        stack = showInNavigation(screen);
        testing::waitForIdle();
    }

    std::vector<std::string> rowNames() const {
        std::vector<std::string> names;
        // Reads the cells on screen, which is the whole list as long as its few rows fit the
        // table.
        for (const auto& cell : list->tableView()->visibleCells()) {
            names.push_back(cell->textLabel()->text());
        }
        return names;
    }

    // A call of another client, run to its end.
    template <class Call>
    void elsewhere(Call call) {
        // The callback writes to this local through a reference, so the wait below has to let the
        // call finish before the function returns. A call that reports no error leaves it empty,
        // which codeOf turns into 0.
        std::optional<ImError> failed;
        call([&failed](const std::optional<ImError>& error) { failed = error; });
        testing::waitForIdle();
        ASSERT_EQ(testing::codeOf(failed), 0);
    }

    std::shared_ptr<KOVATeamListViewController> list;
    std::shared_ptr<ui::NavigationController> stack;
};

TEST_F(KOVATeamListViewControllerTest, EachListShowsTheTeamsOfItsTypeAndATapOpensThatTeamsChat) {
    ASSERT_TRUE(declareContacts());
    struct Case {
        const char* name;
        std::function<std::shared_ptr<KOVATeamListViewController>()> make;
        std::string title;
        std::vector<std::string> rows;
        std::string tappedTeamId;
    };
    // Both lists run over the same declared groups, so a group of the wrong type would show up as
    // an extra row.
    const std::vector<Case> cases{
        {"discussion groups",
         [] { return std::make_shared<KOVANormalTeamListViewController>(); },
         "讨论组",
         {ImContactsFixture::kGroupTeamName},
         ImContactsFixture::kGroupTeamId},
        {"class groups",
         [] { return std::make_shared<KOVAAdvancedTeamListViewController>(); },
         "班课群",
         {ImContactsFixture::kClassTeamName, "Class One"},
         "class-1"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        open(c.make());
        EXPECT_EQ(list->title(), c.title);
        EXPECT_THAT(rowNames(), ElementsAreArray(c.rows));
        EXPECT_EQ(list->tableView()->visibleCells().front()->frame().size.height, 55);

        // Taps the last row. In the class list that is the second of two, "Class One", so a screen
        // that opened the first group regardless of the row would fail here.
        driver.tap(list->tableView()->visibleCells().back());
        testing::waitForIdle();

        const auto chat = topScreen<KOVASessionViewController>(stack);
        ASSERT_NE(chat, nullptr);
        EXPECT_EQ(chat->session(), ImSession::make(c.tappedTeamId, ImSessionType::Team));
        // The selection is cleared after the tap, so the row is not still highlighted when the
        // user comes back from the chat.
        EXPECT_EQ(list->tableView()->indexPathForSelectedRow(), std::nullopt);
    }
}

// The contacts fixture is not declared here, which leaves alice without a discussion group; the
// title has to be set even when there are no rows.
TEST_F(KOVATeamListViewControllerTest, AUserWithoutDiscussionGroupsSeesAnEmptyListUnderItsTitle) {
    open(std::make_shared<KOVANormalTeamListViewController>());

    EXPECT_EQ(list->title(), "讨论组");
    EXPECT_TRUE(list->tableView()->visibleCells().empty());
}

TEST_F(KOVATeamListViewControllerTest, TheClassGroupListFollowsAnotherClientsCreateRenameAndQuit) {
    ASSERT_TRUE(declareContacts());
    open(std::make_shared<KOVAAdvancedTeamListViewController>());
    const auto laptopTeams = laptop->teamService();
    // createTeam reports a group id besides the error, while elsewhere hands out a completion that
    // takes the error alone. This wraps one in the other and drops the id; the completion is moved
    // into the returned function because it is called later.
    const auto noTeamId = [](ImCompletion done) {
        return [done = std::move(done)](const std::optional<ImError>& error, const std::string&) {
            done(error);
        };
    };

    elsewhere([&](ImCompletion done) {
        laptopTeams->createTeam({"新的班", ImTeamTypeAdvanced}, {"bob"}, noTeamId(std::move(done)));
    });
    // The two declared class groups plus the new one make three. The names are kept to compare
    // with after the next change.
    const auto withNewClass = rowNames();
    ASSERT_EQ(withNewClass.size(), 3u);
    EXPECT_THAT(withNewClass, ::testing::Contains("新的班"));

    // A discussion group is not this list's: its rows stay.
    elsewhere([&](ImCompletion done) {
        laptopTeams->createTeam({"新讨论组", ImTeamTypeNormal}, {"bob"}, noTeamId(std::move(done)));
    });
    EXPECT_EQ(rowNames(), withNewClass);

    elsewhere([&](ImCompletion done) {
        // The rename comes from bob's phone, a different account, so the list has to react to what
        // the service passes on and not just to alice's own clients.
        phone->teamService()->updateTeamName("英语二班", ImContactsFixture::kClassTeamId, std::move(done));
    });
    EXPECT_THAT(rowNames(), ::testing::Contains("英语二班"));
    EXPECT_THAT(rowNames(), ::testing::Not(::testing::Contains(ImContactsFixture::kClassTeamName)));

    elsewhere(
        [&](ImCompletion done) { laptopTeams->quitTeam(ImContactsFixture::kClassTeamId, std::move(done)); });
    // Quitting on the laptop takes the renamed group off the device as well: three rows less one
    // leaves two.
    EXPECT_EQ(rowNames().size(), 2u);
    EXPECT_THAT(rowNames(), ::testing::Not(::testing::Contains("英语二班")));
}

}  // namespace
}  // namespace parlivo
