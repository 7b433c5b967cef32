// A complete screen test to copy for a screen that works on the messaging client: the screen
// loads a team's members from the client and invites an account, each call with the activity
// HUD until its completion and a toast when it fails (and one when the invitation went through).
// The screen calls the client through its request sender; the tests are user flows on
// ScreenTest over the in-process messaging service: given the service holds X, when I do Y, I
// see Z. A screen that talks to the server is tests/platform/ui/ExampleRequestScreen_test.cpp.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "foundation/WithScreenRequests.h"
#include "platform/im/ImClient.h"
#include "platform/im/ImLocalService.h"
#include "platform/ui/Button.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TableViewCell.h"
#include "platform/ui/TextField.h"
#include "platform/widgets/ActivityHud.h"
#include "tests/support/messaging/MessagingScreenTest.h"

namespace parlivo {
namespace {

using ::testing::Not;

// The members of one team, and a field and a button to invite an account into it. A messaging
// screen stands on a plain ui::ViewController; WithScreenRequests gives it `requests()`.
class TeamMembersScreen : public WithScreenRequests<ui::ViewController>, public ui::TableViewDataSource {
  public:
    explicit TeamMembersScreen(std::string teamId) : teamId_(std::move(teamId)) {}

    void viewDidLoad() override {
        ui::ViewController::viewDidLoad();
        setTitle("群成员");
        account_ = ui::TextField::create({15, 80, 200, 31});
        account_->setPlaceholder("帐号");
        view()->addSubview(account_);

        auto invite = ui::Button::create({225, 80, 80, 31});
        invite->setTitle_forState("邀请", ui::ControlStateNormal);
        invite->addTarget(weak_from_this(), ui::TouchUpInside, [this](ui::Control&) { inviteAccount(); });
        view()->addSubview(invite);

        table_ = ui::TableView::create({0, 120, 320, 448});
        table_->setDataSource(std::dynamic_pointer_cast<ui::TableViewDataSource>(shared_from_this()));
        table_->registerClass_forCellReuseIdentifier<ui::TableViewCell>("member");
        view()->addSubview(table_);
        loadMembers();
    }

    int tableView_numberOfRowsInSection(ui::TableView&, int) override {
        return static_cast<int>(members_.size());
    }

    std::shared_ptr<ui::TableViewCell> tableView_cellForRowAtIndexPath(
        ui::TableView& table, const ui::IndexPath& indexPath) override {
        auto cell = table.dequeueReusableCellWithIdentifier_forIndexPath("member", indexPath);
        cell->textLabel()->setText(members_.at(static_cast<std::size_t>(indexPath.row)).userId);
        return cell;
    }

  private:
    // The completion runs on the main thread, and only while the screen lives, so it may use
    // `this`; the handler gets the completion's values without its error, and the sender shows
    // the HUD and the toast.
    void loadMembers() {
        requests().call(&ImTeamService::fetchTeamMembers, ImClient::instance()->teamService(), teamId_,
                        whenDone([this](const std::vector<ImTeamMember>& members) {
                            members_ = members;
                            table_->reloadData();
                        })
                            .withHud()
                            .toastOnError("获取群成员失败"));
    }

    // A discussion group takes the account at once; the list is read again from the client.
    void inviteAccount() {
        requests().call(&ImTeamService::addUsers, ImClient::instance()->teamService(),
                        std::vector<std::string>{account_->text()}, teamId_, "",
                        whenDone([this] {
                            account_->setText("");
                            loadMembers();
                        })
                            .withHud()
                            .toastOnSuccess("邀请成功")
                            .toastOnError("邀请失败 (%zd)"));  // "%zd": the error's code
    }

    std::string teamId_;
    std::shared_ptr<ui::TextField> account_;
    std::shared_ptr<ui::TableView> table_;
    std::vector<ImTeamMember> members_;
};

// The shared messaging fixture: alice signed in on the device, bob and carol declared too;
// here alice also owns a discussion group with bob.
class ExampleMessagingScreenTest : public testing::MessagingScreenTest {
  protected:
    void SetUp() override {
        MessagingScreenTest::SetUp();
        declare({}, {{"team-1", "英语角", ImTeamTypeNormal, "alice", {"alice", "bob"}}});
    }

    void invite(const std::string& account) {
        driver.typeInto("帐号", account);
        driver.tap("邀请");
        testing::waitForIdle();
    }
};

TEST_F(ExampleMessagingScreenTest, TheTeamsMembersShowAsRowsInTheirOrder) {
    showInNavigation(std::make_shared<TeamMembersScreen>("team-1"));
    testing::waitForIdle();

    EXPECT_THAT(driver.snapshot(), testing::ShowsTextsInOrder({"alice", "bob"}));
    EXPECT_FALSE(ActivityHud::isVisible());  // gone with the completion
}

TEST_F(ExampleMessagingScreenTest, AnInvitedAccountJoinsAndTheListShowsIt) {
    showInNavigation(std::make_shared<TeamMembersScreen>("team-1"));
    invite("carol");

    const std::string after = driver.snapshot();
    EXPECT_THAT(after, testing::ShowsText("邀请成功"));
    EXPECT_THAT(after, testing::ShowsTextsInOrder({"alice", "bob", "carol"}));
    EXPECT_FALSE(ActivityHud::isVisible());
}

TEST_F(ExampleMessagingScreenTest, AFailedCallShowsAToastWithItsCodeAndChangesNothing) {
    struct Case {
        const char* name;
        bool online;
        std::string account;
        std::string toast;
    };
    const std::vector<Case> cases{
        {"an account the service does not know", true, "nobody", "邀请失败 (404)"},
        {"the service cannot be reached", false, "carol", "邀请失败 (408)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        showInNavigation(std::make_shared<TeamMembersScreen>("team-1"));
        testing::waitForIdle();
        ImLocalService::shared()->setOnline(c.online);

        invite(c.account);

        const std::string after = driver.snapshot();
        EXPECT_THAT(after, testing::ShowsText(c.toast));
        EXPECT_EQ(driver.findAllByKind<ui::TableViewCell>().size(), 2u);  // alice and bob still
        EXPECT_FALSE(ActivityHud::isVisible());
        driver.advanceClock(2.1);  // the toast goes
        EXPECT_THAT(driver.snapshot(), Not(testing::ShowsText(c.toast)));
        ImLocalService::shared()->setOnline(true);
    }
}

}  // namespace
}  // namespace parlivo
