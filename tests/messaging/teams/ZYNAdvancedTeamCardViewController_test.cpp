/*
 * Tests the card screen of a class group: which rows and buttons a user gets by role, and what
 * happens when they are used. A test signs an account in on the device, opens the card over a
 * fresh stack and works it through rows, alerts and pickers. Outcomes are compared in three
 * places: the card itself, the group as the service stores it, and the log of calls the device
 * made. Failures are armed on the service for one named call before the action that triggers it,
 * and toasts are cleared by advancing the clock.
 */
#include "messaging/teams/cards/ZYNAdvancedTeamCardViewController.h"

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "fixtures/FixtureReply.h"
#include "fixtures/TinyMedia.h"
#include "messaging/home/MessageController.h"
#include "platform/chatkit/ChatKitImageCache.h"
#include "platform/chatkit/ChatKitTable.h"
#include "platform/chatkit/teamcard/ChatKitAnnouncementList.h"
#include "platform/chatkit/teamcard/ChatKitTeamMemberList.h"
#include "platform/chatkit/teamcard/ChatKitTeamSwitchCell.h"
#include "platform/core/FileIo.h"
#include "platform/core/Sandbox.h"
#include "platform/im/ImClient.h"
#include "platform/im/ImLocalService.h"
#include "platform/im/ImTeamService.h"
#include "platform/ui/BarButtonItem.h"
#include "platform/ui/ImagePickerController.h"
#include "platform/ui/InterfaceRotation.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/NavigationItem.h"
#include "platform/ui/Switch.h"
#include "platform/ui/TableViewCell.h"
#include "platform/widgets/ActivityHud.h"
#include "tests/support/messaging/MessagingAccounts.h"
#include "tests/support/messaging/MessagingScreenTest.h"

namespace parlivo {
namespace {

using ::testing::ElementsAre;
using testing::ImContactsFixture;
using ::testing::Not;
using testing::Reply;
using testing::ShowsText;

// The card of the class group "英语一班" (alice owns it, bob manages it, carol and dave are
// members), opened by one of them over a plain first screen.
class ZYNAdvancedTeamCardTest : public testing::MessagingScreenTest {
  protected:
    // The declared group is copied once the contacts exist; restoreClassTeam puts this copy back
    // later. A failed declaration stops here and the test body does not run.
    void SetUp() override {
        MessagingScreenTest::SetUp();
        ASSERT_TRUE(declareContacts());
        declaredClass = stored();
    }

    // Signing in comes first, since the group is read from the device's own client and has to
    // exist there for this account. The stack becomes a plain first screen, then the optional
    // screen, then the card. The wait at the end lets the member fetch finish, on which the layout
    // by role depends.
    void openCardAs(const std::string& account, const std::shared_ptr<ui::ViewController>& under = nullptr) {
        ASSERT_TRUE(signIn(*device, account));
        stack = showInNavigation(std::make_shared<ui::ViewController>());
        if (under) {
            stack->pushViewController_animated(under, false);
        }
        card = ZYNAdvancedTeamCardViewController::initWithTeam(*device->teamService()->teamById(kClass));
        stack->pushViewController_animated(card, true);
        testing::waitForIdle();
    }

    // Section by section, the rows' titles.
    std::vector<std::vector<std::string>> sections() const {
        // Reads the card's row data and not the drawn cells, so rows outside the visible part are
        // included.
        std::vector<std::vector<std::string>> titles;
        for (const auto& section : card->bodyData()) {
            titles.emplace_back();
            for (const auto& row : section) {
                titles.back().push_back(row.title);
            }
        }
        return titles;
    }
    // Scrolls the title into view and climbs from its label through the parent views to the
    // enclosing cell, or gives null when there is none. It is looked up anew for each check, so a
    // cell replaced after a change is not read by mistake.
    std::shared_ptr<ui::TableViewCell> cellOf(const std::string& title) {
        const auto label = driver.scrollTo(title);
        for (auto view = label; view; view = view->superview()) {
            if (auto cell = std::dynamic_pointer_cast<ui::TableViewCell>(view)) {
                return cell;
            }
        }
        return nullptr;
    }
    std::string subtitleOf(const std::string& title) { return cellOf(title)->detailTextLabel()->text(); }
    void tapRow(const std::string& title) { driver.tap(driver.scrollTo(title)); }
    // With an empty text the alert is confirmed as it came up, which is how the tests submit
    // without typing.
    void edit(const std::string& row, const std::string& text) {
        tapRow(row);
        if (!text.empty()) {
            driver.type(text);
        }
        driver.pressAlertButton("确认");
        testing::waitForIdle();
    }
    // Reads the service's record, independent of what the card shows. The group must still exist,
    // since the result is dereferenced; after a dismissal the test asks the service directly.
    ImTeamEntry stored() const { return *ImLocalService::shared()->team(kClass); }
    // The group as declared, for a case after one that handed it over or left it.
    void restoreClassTeam() const { ImLocalService::shared()->putTeam(declaredClass); }
    // Changes the stored group directly and keeps its other fields. Tests call it before opening
    // the card, which then starts with the new mode.
    void setUpdateInfoMode(int mode) {
        auto team = stored();
        team.updateInfoMode = mode;
        ImLocalService::shared()->putTeam(team);
    }
    // Matches the name between "." and "(", so an operation is not counted for another whose name
    // merely begins the same. The log is not cleared here, so tests that repeat an action compare
    // with a count taken before it.
    int callsOf(const std::string& operation) const {
        const auto calls = device->teamService()->callLog().calls();
        return static_cast<int>(std::count_if(calls.begin(), calls.end(), [&](const std::string& call) {
            return call.find("." + operation + "(") != std::string::npos;
        }));
    }
    // Null when the user has no such button, which the tests use to tell the owner from the
    // others.
    std::shared_ptr<ui::BarButtonItem> moreButton() { return card->navigationItem()->rightBarButtonItem(); }

    static constexpr const char* kClass = ImContactsFixture::kClassTeamId;
    std::shared_ptr<ui::NavigationController> stack;
    std::shared_ptr<ZYNAdvancedTeamCardViewController> card;
    ImTeamEntry declaredClass;
};

TEST_F(ZYNAdvancedTeamCardTest, TheSectionsFollowTheUsersRole) {
    const std::vector<std::string> info{"群名称", "群昵称", "群介绍", "群公告", "消息提醒"};
    const std::vector<std::string> modes{"邀请他人权限", "群资料修改权限", "被邀请人身份验证"};
    struct Case {
        const char* account;
        std::vector<std::vector<std::string>> sections;
        bool moreButton;
    };
    // Owner and manager share the sections for joining and modes, and a regular member has
    // neither. The last row dismisses the group for the owner and leaves it for the others; the
    // bar button is the owner's alone.
    const std::vector<Case> cases{
        {"alice", {{"群成员"}, info, {"身份验证"}, modes, {"解散群聊"}}, true},
        {"bob", {{"群成员"}, info, {"身份验证"}, modes, {"退出班课群"}}, false},
        {"carol", {{"群成员"}, info, {"退出班课群"}}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.account);
        openCardAs(c.account);
        EXPECT_EQ(sections(), c.sections);
        EXPECT_EQ(card->tableView()->numberOfSections(), static_cast<int>(c.sections.size()));
        EXPECT_EQ(moreButton() != nullptr, c.moreButton);
        EXPECT_EQ(card->title(), "英语一班");
        // The last row of the last section must also be reachable by scrolling, so the data and
        // the drawn table agree down to the end.
        EXPECT_TRUE(driver.scrollTo(c.sections.back().back()));
    }
}

TEST_F(ZYNAdvancedTeamCardTest, ARowIsFoundByItsTitleAndAnAbsentTitleGivesTheFirstRow) {
    openCardAs("alice");
    struct Case {
        const char* title;
        ui::IndexPath path;
    };
    // Titles are compared whole: "身份验证" is also the end of "被邀请人身份验证", yet the two are found at
    // {2, 0} and {3, 2}. The fallback {0, 0} is also the true place of "群成员", so a caller can't
    // tell a missing title from the first row.
    const std::vector<Case> cases{
        {"群成员", {0, 0}},
        {"群昵称", {1, 1}},
        {"消息提醒", {1, 4}},
        {"身份验证", {2, 0}},
        {"被邀请人身份验证", {3, 2}},
        {"解散群聊", {4, 0}},
        // The owner has no leave row; a part of a title is no title.
        {"退出班课群", {0, 0}},
        {"群", {0, 0}},
        {"", {0, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.title);
        EXPECT_EQ(card->cellIndexPathByTitle(c.title), c.path);
    }
}

TEST_F(ZYNAdvancedTeamCardTest, ARegularMemberEditsTheGroupsDataOnlyWhileEveryMemberMay) {
    struct Case {
        const char* account;
        int updateInfoMode;
        bool editable;
        const char* emptyIntro;
    };
    // carol appears twice with only the mode changed, and bob shows that a manager may edit even
    // when the mode is restricted to managers.
    for (const auto& c : {Case{"carol", ImTeamUpdateInfoModeManager, false, ""},
                          Case{"carol", ImTeamUpdateInfoModeAll, true, "点击填写群介绍"},
                          Case{"bob", ImTeamUpdateInfoModeManager, true, "点击填写群介绍"}}) {
        SCOPED_TRACE(std::string(c.account) + " " + std::to_string(c.updateInfoMode));
        setUpdateInfoMode(c.updateInfoMode);
        openCardAs(c.account);
        // The prompt to fill in an empty introduction is shown to those who may edit it; others
        // see an empty subtitle.
        EXPECT_EQ(subtitleOf("群介绍"), c.emptyIntro);
        for (const auto* row : {"群名称", "群介绍"}) {
            EXPECT_EQ(cellOf(row)->accessoryType(), c.editable
                                                        ? ui::TableViewCellAccessoryType::DisclosureIndicator
                                                        : ui::TableViewCellAccessoryType::None)
                << row;
            tapRow(row);
            // An alert after the tap means the row reacts. It is cancelled again so that the next
            // row can be tapped.
            EXPECT_EQ(!alertMessage().empty(), c.editable) << row;
            if (c.editable) {
                driver.pressAlertButton("取消");
            }
        }
        // The nickname row belongs to the user's own membership, so it stays editable whatever the
        // mode says.
        EXPECT_EQ(cellOf("群昵称")->accessoryType(), ui::TableViewCellAccessoryType::DisclosureIndicator);
    }
}

TEST_F(ZYNAdvancedTeamCardTest, EditsSendAFilledTextAndShowItWithTheirToasts) {
    openCardAs("alice");
    for (const auto* row : {"群名称", "群昵称", "群介绍"}) {
        edit(row, "");
    }
    // Counts can't be negative, so a sum of 0 shows that none of the three operations was called.
    EXPECT_EQ(callsOf("updateTeamName") + callsOf("updateUserNick") + callsOf("updateTeamIntro"), 0);
    EXPECT_THAT(driver.snapshot(), Not(ShowsText("修改成功")));

    // The failure applies to the next call of that name and is then used up, so the same edit goes
    // through on the second attempt.
    ImLocalService::shared()->failNextCall("updateTeamName", 500);
    edit("群名称", "英语二班");
    EXPECT_THAT(driver.snapshot(), ShowsText("修改失败 code:500"));
    EXPECT_EQ(stored().teamName, "英语一班");
    // Lets the toast run out, so that a later check can't find the text of an earlier edit.
    driver.advanceClock(3.1);

    edit("群名称", "英语二班");
    EXPECT_EQ(card->title(), "英语二班");
    // A new name has to reach three places: the screen's title, the card's header and the stored
    // group.
    EXPECT_EQ(card->header()->titleLabel()->text(), "英语二班");
    EXPECT_EQ(stored().teamName, "英语二班");
    driver.advanceClock(3.1);

    edit("群昵称", "班长");
    EXPECT_THAT(driver.snapshot(), ShowsText("修改成功"));
    EXPECT_EQ(subtitleOf("群昵称"), "班长");
    // The nickname is kept on alice's member record of this group, so it is read from there and
    // not from the group entry.
    EXPECT_EQ(device->teamService()->teamMember("alice", kClass)->nickname, "班长");
    driver.advanceClock(3.1);

    edit("群介绍", "每周三练口语");
    EXPECT_EQ(subtitleOf("群介绍"), "每周三练口语");
    EXPECT_EQ(stored().intro, "每周三练口语");
}

TEST_F(ZYNAdvancedTeamCardTest, EachModeSheetStoresTheChosenModeAndCancellingSendsNothing) {
    struct Case {
        const char* row;
        const char* sheetTitle;
        std::vector<std::string> buttons;
        const char* chosen;
        const char* shown;
        // A pointer to the mode's field lets one loop check four different modes:
        // stored().*c.field reads joinMode in the first case and inviteMode in the second.
        int ImTeamEntry::*field;
        int value;
    };
    // The button's wording and the row's subtitle are listed separately because they can differ:
    // choosing "所有人邀请" shows "所有人". The chosen values are 1 or 2, never the initial 0, so a choice
    // that was not stored is noticed.
    const std::vector<Case> cases{
        {"身份验证",
         "更改验证方式",
         {"允许任何人", "需要验证", "拒绝任何人", "取消"},
         "拒绝任何人",
         "拒绝任何人",
         &ImTeamEntry::joinMode,
         2},
        {"邀请他人权限",
         "邀请他人入群",
         {"管理员邀请", "所有人邀请", "取消"},
         "所有人邀请",
         "所有人",
         &ImTeamEntry::inviteMode,
         1},
        {"群资料修改权限",
         "群资料修改权限",
         {"管理员修改", "所有人修改", "取消"},
         "所有人修改",
         "所有人",
         &ImTeamEntry::updateInfoMode,
         1},
        {"被邀请人身份验证",
         "被邀请人身份验证",
         {"需要验证", "不需要验证", "取消"},
         "不需要验证",
         "不需要验证",
         &ImTeamEntry::beInviteMode,
         1},
    };
    openCardAs("alice");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.row);
        tapRow(c.row);
        EXPECT_EQ(alertTitle(), c.sheetTitle);
        EXPECT_EQ(alertButtons(), c.buttons);
        driver.pressAlertButton("取消");
        testing::waitForIdle();
        // Still the initial 0 after cancelling, before the same sheet is opened again to make a
        // choice.
        EXPECT_EQ(stored().*c.field, 0);

        tapRow(c.row);
        driver.pressAlertButton(c.chosen);
        testing::waitForIdle();
        EXPECT_EQ(stored().*c.field, c.value);
        EXPECT_EQ(subtitleOf(c.row), c.shown);
        EXPECT_THAT(driver.snapshot(), ShowsText("修改成功"));
        driver.advanceClock(3.1);
    }
    // The loop has left the join mode at 2. When the change to "需要验证" fails, the row must go on
    // showing "拒绝任何人", the mode still stored.
    ImLocalService::shared()->failNextCall("updateTeamJoinMode", 500);
    tapRow("身份验证");
    driver.pressAlertButton("需要验证");
    testing::waitForIdle();
    EXPECT_THAT(driver.snapshot(), ShowsText("修改失败 code:500"));
    EXPECT_EQ(subtitleOf("身份验证"), "拒绝任何人");
}

TEST_F(ZYNAdvancedTeamCardTest, AnAlertSwitchTurnThatFailsToastsAndSpringsBack) {
    openCardAs("carol");
    // Finds the switch again at each use, so the check reads the one currently in the table even
    // if the row was rebuilt.
    const auto alertSwitch = [&] { return driver.findByKind<ChatKitTeamSwitchCell>()->switcher(); };
    ImLocalService::shared()->failNextCall("updateNotifyState", 500);
    driver.tap(alertSwitch());
    testing::waitForIdle();
    EXPECT_THAT(driver.snapshot(), ShowsText("修改失败  error:500"));
    // The switch was on before the tap, so on again after the failed call means it has sprung
    // back.
    EXPECT_TRUE(alertSwitch()->isOn());

    driver.tap(alertSwitch());
    testing::waitForIdle();
    EXPECT_FALSE(alertSwitch()->isOn());
    // The second turn goes through, and the group on the device no longer notifies of new
    // messages.
    EXPECT_FALSE(device->teamService()->teamById(kClass)->notifyForNewMsg);
}

TEST_F(ZYNAdvancedTeamCardTest, ANewAvatarIsUploadedSetOnTheGroupAndKeptInTheImageCache) {
    const std::string photo = home() + "/picked.jpg";
    const Data jpeg = testing::tinyJpeg(40, 40, 0, 128, 255);
    fileio::writeFileAtomically(photo, std::string(jpeg.begin(), jpeg.end()), 0600);
    // The image picker hands over this file when a photo is chosen, so the test needs no photo
    // library.
    ui::ImagePickerController::setPictureFile(photo);

    // carol is a regular member and the group's data is still restricted to managers, so her tap
    // on the avatar leads nowhere.
    openCardAs("carol");
    driver.tapId("teamAvatar");
    EXPECT_EQ(alertTitle(), "") << "a member who may not edit gets no sheet";

    openCardAs("alice");
    // Walks from the avatar through the sheet to the picker and waits for the upload. It is run
    // for failing and successful rounds alike, so the check that no .jpg remains in the temporary
    // folder covers both outcomes.
    const auto pickPhoto = [&] {
        driver.tapId("teamAvatar");
        EXPECT_EQ(alertTitle(), "设置群头像");
        EXPECT_THAT(alertButtons(), ElementsAre("拍照", "从相册", "取消"));
        driver.pressAlertButton("从相册");
        driver.tap("使用照片");
        testing::waitForIdle();
        for (const auto& entry : std::filesystem::directory_iterator(Sandbox::current().tmpPath())) {
            EXPECT_NE(entry.path().extension(), ".jpg") << "the picture goes once the upload has ended";
        }
    };
    // First round: the upload itself fails, so the group must not be touched and updateTeamAvatar
    // is never called.
    files.on("POST", kUploadPath, Reply::withStatus(500));
    pickPhoto();
    EXPECT_THAT(driver.snapshot(), ShowsText("图片上传失败，请重试"));
    EXPECT_EQ(callsOf("updateTeamAvatar"), 0);
    driver.advanceClock(2.1);

    // Second round: the upload succeeds but setting its address on the group fails, which has a
    // toast of its own and leaves the stored address empty.
    files.on("POST", kUploadPath, Reply::json({{"url", files.url("/im/files/avatar")}}));
    ImLocalService::shared()->failNextCall("updateTeamAvatar", 500);
    pickPhoto();
    EXPECT_THAT(driver.snapshot(), ShowsText("设置头像失败，请重试"));
    EXPECT_EQ(stored().avatarUrl, "");
    driver.advanceClock(2.1);

    // Third round: the armed failure is used up and the upload still answers with the address, so
    // this time both steps succeed.
    pickPhoto();
    const auto url = files.url("/im/files/avatar");
    EXPECT_EQ(stored().avatarUrl, url);
    const auto cached = ChatKitImageCache::shared().imageFromCache(url);
    ASSERT_TRUE(cached);
    // The header shows the very picture that the cache holds under the new address.
    EXPECT_EQ(card->header()->avatar()->image(), cached);
    EXPECT_FALSE(ActivityHud::isVisible());
}

TEST_F(ZYNAdvancedTeamCardTest, TheOwnerHandsTheGroupOverStayingOrLeaving) {
    struct Case {
        const char* button;
        bool leaves;
    };
    for (const auto& c : {Case{"转让群", false}, Case{"转让群并退出", true}}) {
        SCOPED_TRACE(c.button);
        // The first case makes carol the owner, so the group is put back before alice opens the
        // card as owner again.
        restoreClassTeam();
        openCardAs("alice");
        const auto transfer = [&] {
            driver.tapId("action");  // the bar's share symbol
            EXPECT_EQ(alertTitle(), "请操作");
            driver.pressAlertButton(c.button);
            testing::waitForIdle();
        };
        // Later cases find the calls of earlier ones in the log, so the count before the action is
        // the reference.
        const int transfers = callsOf("transferOwner");
        transfer();
        // The list of possible new owners leaves out the present one.
        EXPECT_FALSE(driver.exists("alice"));
        // Confirming without a choice must not send a transfer, hence the unchanged count; the
        // list is then opened afresh for the real one.
        driver.tap("确定");  // nobody ticked
        testing::waitForIdle();
        EXPECT_EQ(callsOf("transferOwner"), transfers);

        transfer();
        driver.tap("carol");
        driver.tap("确定");
        testing::waitForIdle();
        EXPECT_EQ(stored().owner, "carol");
        // Leaving, the toast goes with the card's view.
        EXPECT_EQ(driver.exists("转移成功！"), !c.leaves);
        // Leaving returns to the first screen and ends the membership. Staying keeps the card
        // open, but alice is a regular member from now on: the bar button is gone and the last
        // section offers leaving instead of dismissing.
        if (c.leaves) {
            EXPECT_EQ(topScreen(stack), rootScreen(stack));
            EXPECT_FALSE(device->teamService()->isMyTeam(kClass));
        } else {
            EXPECT_EQ(topScreen(stack), card);
            EXPECT_EQ(moreButton(), nullptr);
            EXPECT_EQ(sections().back(), std::vector<std::string>{"退出班课群"});
        }
        driver.advanceClock(2.1);
    }
}

TEST_F(ZYNAdvancedTeamCardTest, QuittingReturnsToTheMessagingHomeOrTheRootAndDismissingToTheRoot) {
    struct Case {
        const char* what;
        bool homeOnStack;
    };
    for (const auto& c : {Case{"a stack with the home", true}, Case{"a stack without it", false}}) {
        SCOPED_TRACE(c.what);
        // carol has left the group at the end of the first case and has to be a member again to
        // open the card in the second.
        restoreClassTeam();
        // Without a home the pointer is null, and openCardAs then puts nothing between the first
        // screen and the card.
        auto home = c.homeOnStack ? std::make_shared<MessageController>() : nullptr;
        openCardAs("carol", home);
        // The first attempt fails and must leave the card where it is; the second, with the
        // failure used up, quits.
        ImLocalService::shared()->failNextCall("quitTeam", 500);
        tapRow("退出班课群");
        EXPECT_EQ(alertMessage(), "确认退出群聊?");
        driver.pressAlertButton("确认");
        testing::waitForIdle();
        EXPECT_THAT(driver.snapshot(), ShowsText("退出失败 code:500"));
        EXPECT_EQ(topScreen(stack), card);

        tapRow("退出班课群");
        driver.pressAlertButton("确认");
        testing::waitForIdle();
        EXPECT_FALSE(device->teamService()->isMyTeam(kClass));
        // Quitting goes back to the messaging home when it is on the stack and otherwise to the
        // first screen.
        EXPECT_EQ(topScreen(stack),
                  c.homeOnStack ? std::shared_ptr<ui::ViewController>(home) : rootScreen(stack));
    }

    // The home lies between the first screen and the card here, so ending on the first screen
    // shows that dismissing, unlike quitting, does not stop at the home.
    openCardAs("alice", std::make_shared<MessageController>());
    tapRow("解散群聊");
    EXPECT_EQ(alertMessage(), "确认解散群聊?");
    driver.pressAlertButton("确认");
    testing::waitForIdle();
    EXPECT_FALSE(ImLocalService::shared()->team(kClass));
    EXPECT_EQ(topScreen(stack), rootScreen(stack)) << "past the messaging home";
}

TEST_F(ZYNAdvancedTeamCardTest, AFailedMemberFetchToastsByItsCodeAndKeepsTheRegularLayout) {
    struct Case {
        int code;
        const char* toast;
    };
    // Codes 810 and 802 have messages of their own; 500 stands for the rest and is shown with its
    // number.
    for (const auto& c :
         {Case{810, "你已经不在群里"}, Case{802, "你没有权限"}, Case{500, "拉好友失败 error: 500"}}) {
        SCOPED_TRACE(c.code);
        // Has to be armed before the card opens, because opening it is what starts the fetch.
        ImLocalService::shared()->failNextCall("fetchTeamMembers", c.code);
        openCardAs("alice");
        EXPECT_THAT(driver.snapshot(), ShowsText(c.toast));
        // alice owns the group and would get five sections, but without her member record the card
        // falls back to the three of a regular member and shows no bar button.
        EXPECT_EQ(sections().size(), 3u) << "no member record yet";
        EXPECT_EQ(moreButton(), nullptr);
        driver.advanceClock(2.1);
    }
}

TEST_F(ZYNAdvancedTeamCardTest, AMemberChangeInAnyTeamFetchesTheMembersAgain) {
    openCardAs("alice");
    // Opening the card has already fetched the members, so the changes are counted from here.
    const int fetches = callsOf("fetchTeamMembers");
    phone->teamService()->updateUserNick("bob", "小组长", ImContactsFixture::kClassTeamId, nullptr);
    testing::waitForIdle();
    EXPECT_EQ(callsOf("fetchTeamMembers"), fetches + 1);
    // carol is removed from a different group than the one on the card, and the members are
    // fetched again all the same, which makes two more than at the start.
    laptop->teamService()->kickUsers({"carol"}, ImContactsFixture::kGroupTeamId, nullptr);
    testing::waitForIdle();
    EXPECT_EQ(callsOf("fetchTeamMembers"), fetches + 2) << "a change in the discussion group too";
}

// The label is overwritten on the drawn cell and not in the card's data, so the title can come
// back only if the row is drawn again from that data.
TEST_F(ZYNAdvancedTeamCardTest, TheMemberStripIsDrawnAgainWhenTheDeviceTurns) {
    openCardAs("alice");
    // The strip still drawn as before the turn.
    cellOf("群成员")->textLabel()->setText("stale");

    EXPECT_TRUE(driver.rotateDevice(ui::InterfaceOrientationLandscapeLeft));

    EXPECT_TRUE(driver.exists("群成员"));
    EXPECT_FALSE(driver.exists("stale"));
}

TEST_F(ZYNAdvancedTeamCardTest, TheMemberAndAnnouncementRowsOpenTheirLists) {
    struct Case {
        const char* account;
        bool mayCreate;
    };
    for (const auto& c : {Case{"bob", true}, Case{"carol", false}}) {
        SCOPED_TRACE(c.account);
        openCardAs(c.account);
        tapRow("群成员");
        testing::waitForIdle();
        const auto members = topScreen<ChatKitTeamMemberList>(stack);
        ASSERT_TRUE(members);
        EXPECT_THAT(driver.snapshot(), ShowsText("dave"));
        // Popping without animation puts the card back on top at once, so the next row can be
        // tapped.
        stack->popViewControllerAnimated(false);
        tapRow("群公告");
        testing::waitForIdle();
        const auto announcements = topScreen<ChatKitAnnouncementList>(stack);
        ASSERT_TRUE(announcements);
        // bob manages the group and may write announcements; carol can open the same list but gets
        // no means to add one.
        EXPECT_EQ(announcements->canCreateAnnouncement(), c.mayCreate);
    }
}

TEST_F(ZYNAdvancedTeamCardTest, InvitingPicksFriendsOutsideTheGroup) {
    openCardAs("alice");
    driver.tap("邀请");
    ASSERT_THAT(driver.snapshot(), ShowsText("选择联系人"));
    // Members are left out of the contact picker, so the user can't invite someone who is already
    // in the group.
    EXPECT_FALSE(driver.exists("bob")) << "a member already";
    driver.tap("lily");
    driver.tap("确定");
    testing::waitForIdle();
    EXPECT_THAT(driver.snapshot(), ShowsText("邀请成功"));

    driver.advanceClock(2.1);
    ImLocalService::shared()->failNextCall("addUsers", 500);
    driver.tap("邀请");
    // lily has just been invited, so the failing attempt picks another friend who is still outside
    // the group.
    driver.tap("zhangsan");
    driver.tap("确定");
    testing::waitForIdle();
    EXPECT_THAT(driver.snapshot(), ShowsText("邀请失败 code:500"));
}

}  // namespace
}  // namespace parlivo
