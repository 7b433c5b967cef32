/*
 * Opens a user's card in a fresh navigation stack, acts on it as a finger would, and compares
 * three things: the rows and toasts shown, the state stored by the local service, and the
 * controllers on the stack. Tests set up lists and profiles before openCard, because the card
 * draws what it finds when it opens, and arm a failure with failNextCall just before the action
 * meant to meet it. waitForIdle then lets the answer arrive before anything is read. A second
 * fixture leaves the card out and puts two colour button rows into a table of its own, to see
 * which taps reach the action handler.
 */
#include "messaging/contacts/card/KOVAPersonalCardViewController.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "messaging/contacts/card/CardCellClasses.h"
#include "messaging/contacts/card/KOVAColorButtonCell.h"
#include "messaging/session/KOVASessionViewController.h"
#include "messaging/settings/profile/KOVAUserInfoSettingViewController.h"
#include "messaging/views/settingcells/KOVASettingSwitcherCell.h"
#include "platform/chatkit/ChatKit.h"
#include "platform/chatkit/ChatKitTable.h"
#include "platform/im/ImClient.h"
#include "platform/im/ImLocalService.h"
#include "platform/im/ImSystemNotificationService.h"
#include "platform/im/ImUserService.h"
#include "platform/ui/InterfaceRotation.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Switch.h"
#include "platform/ui/TableView.h"
#include "platform/widgets/ActivityHud.h"
#include "tests/support/messaging/MessagingScreenTest.h"

namespace parlivo {
namespace {

using ::testing::Contains;
using ::testing::Not;
using testing::ShowsAlertTitled;
using testing::ShowsText;

// The texts of a row's cell, read through the table whether it is on screen or not.
std::vector<std::string> cardRowTexts(ui::TableView& table, const ui::IndexPath& indexPath) {
    // The data source is asked for the cell, so the texts come from the current data.
    // switchOfSection needs the cell a finger can touch and asks the table instead.
    const auto cell = table.dataSource()->tableView_cellForRowAtIndexPath(table, indexPath);
    // A colour button row carries its text on the button, so it yields one entry. A missing title
    // becomes an empty string, which rowTexts then drops.
    if (const auto button = std::dynamic_pointer_cast<KOVAColorButtonCell>(cell)) {
        return {button->button()->titleForState(ui::ControlStateNormal).value_or("")};
    }
    // Title first, detail second, with an empty detail kept as "". The test for a friend without
    // an alias compares exactly this pair.
    return {cell->textLabel()->text(), cell->detailTextLabel()->text()};
}

// alice's cards: bob is her friend (her alias for him "小白"), carol a stranger, and her own.
class KOVAPersonalCardViewControllerTest : public testing::MessagingScreenTest {
  protected:
    void SetUp() override {
        MessagingScreenTest::SetUp();
        // The outer key is the account, the inner pairs are its friends with their aliases. carol
        // is in no pair, which is what makes her a stranger.
        declare({{"alice", {{"bob", "小白"}}}});
        provider->userNames = {{"alice", "爱丽丝"}, {"bob", "鲍勃"}, {"carol", "卡罗尔"}};
    }

    // Each call replaces the stack and the card, so a loop over cases starts every round with a
    // newly opened card above an empty root. waitForIdle lets the push and the work started by it
    // finish before rows are read.
    void openCard(const std::string& userId) {
        stack = showInNavigation(std::make_shared<ui::ViewController>());
        card = KOVAPersonalCardViewController::initWithUserId(userId);
        stack->pushViewController_animated(card, true);
        testing::waitForIdle();
    }

    // Every text of every row, in table order.
    std::vector<std::string> rowTexts() const {
        // Empty texts are left out, so a friend with no alias contributes "备注名" alone. A test that
        // cares about an empty value has to use cardRowTexts.
        std::vector<std::string> texts;
        auto& table = *card->tableView();
        for (int section = 0; section < table.numberOfSections(); ++section) {
            for (int row = 0; row < table.numberOfRowsInSection(section); ++row) {
                for (const auto& text : cardRowTexts(table, {section, row})) {
                    if (!text.empty()) {
                        texts.push_back(text);
                    }
                }
            }
        }
        return texts;
    }

    // Section 2 holds the message notice switch and section 3 the black list switch. The row is
    // scrolled into view first because the table is asked for its cell on screen. Tests call this
    // anew after each action rather than keep the switch, since a refresh may put another cell in
    // the row. The result is null when the row is no switch row.
    std::shared_ptr<ui::Switch> switchOfSection(int section) {
        driver.scrollTo(section == 2 ? "消息提醒" : "黑名单");
        const auto cell = std::dynamic_pointer_cast<KOVASettingSwitcherCell>(
            card->tableView()->cellForRowAtIndexPath({section, 0}));
        return cell ? cell->switcher() : nullptr;
    }

    // The button rows sit low in the table, so the title is scrolled to before the tap. Adding and
    // deleting a friend both put up an alert, which the caller still has to answer.
    void tapButton(const std::string& title) {
        driver.scrollTo(title);
        driver.tap(title);
    }

    // Reads the list stored by the service, not the switch, so a test can tell a changed screen
    // from a changed state.
    bool bobBlocked() const { return ImLocalService::shared()->isListed(ImUserList::Black, "alice", "bob"); }

    std::shared_ptr<ui::NavigationController> stack;
    // Shared with the stack, so the card can still be compared or read after another screen covers
    // or replaces it.
    std::shared_ptr<KOVAPersonalCardViewController> card;
};

TEST_F(KOVAPersonalCardViewControllerTest, TheRowsFollowWhetherTheUserIsOneselfAFriendOrAStranger) {
    ImLocalService::shared()->setUserProfile("alice", {{"birth", "2000-01-02"}, {"sign", "好好学习"}});
    ImLocalService::shared()->setUserProfile("bob",
                                             {{"mobile", "13800000000"}, {"email", "bob@example.com"}});
    ImLocalService::shared()->setUserProfile("carol", {{"birth", "1999-09-09"}});
    // The profiles above are set on the service. Fetching alice brings hers to the client, where
    // her card can show it. carol is not fetched, so the birth date set for her must not produce a
    // "生日" row.
    device->userService()->fetchUserInfos({"alice"}, [](const auto&, const auto&) {});
    testing::waitForIdle();

    struct Case {
        const char* userId;
        std::vector<std::string> shown;
        std::vector<std::string> hidden;
    };
    const std::vector<Case> cases{
        {"alice",
         {"生日", "2000-01-02", "签名", "好好学习"},
         {"备注名", "手机", "邮箱", "消息提醒", "黑名单", "聊天", "删除好友", "添加好友"}},
        {"bob",
         {"备注名", "小白", "手机", "13800000000", "邮箱", "bob@example.com", "消息提醒", "黑名单", "聊天",
          "删除好友"},
         {"生日", "签名", "添加好友"}},
        // No record of a stranger until fetched: no profile rows.
        {"carol", {"消息提醒", "黑名单", "聊天", "添加好友"}, {"备注名", "生日", "删除好友"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.userId);
        openCard(c.userId);

        EXPECT_THAT(driver.snapshot(), ShowsText("个人名片"));
        // The fixed count keeps section numbers stable: the switches are at 2 and 3 whichever rows
        // a user's card hides.
        EXPECT_EQ(card->tableView()->numberOfSections(), 5) << "sections stay when their rows are hidden";
        EXPECT_EQ(card->tableView()->numberOfRowsInSection(0), 1) << "the portrait";
        const auto texts = rowTexts();
        for (const auto& text : c.shown) {
            EXPECT_THAT(texts, Contains(text));
        }
        // Contains compares whole texts, so a hidden title is missed only if no row has exactly
        // that text; a longer text containing it would not count.
        for (const auto& text : c.hidden) {
            EXPECT_THAT(texts, Not(Contains(text)));
        }
    }
}

TEST_F(KOVAPersonalCardViewControllerTest, AFriendWithoutAliasShowsTheAliasRowEmpty) {
    // bob stays a friend, only his alias becomes empty. The row must therefore remain, unlike on a
    // stranger's card, where it is hidden.
    declare({{"alice", {{"bob", ""}}}});
    openCard("bob");

    auto& table = *card->tableView();
    EXPECT_EQ(cardRowTexts(table, {1, 0}), (std::vector<std::string>{"备注名", ""}));
}

TEST_F(KOVAPersonalCardViewControllerTest, SwitchesStoreTheirStateAndToast) {
    openCard("bob");
    // With completions held, the request stays open after the tap, which gives the test a moment
    // to see the activity indicator. Without the hold it could be gone before the check.
    device->userService()->holdCompletions();
    driver.tap(switchOfSection(3));
    EXPECT_TRUE(ActivityHud::isVisible());
    device->userService()->releaseCompletions();
    testing::waitForIdle();

    EXPECT_FALSE(ActivityHud::isVisible());
    EXPECT_TRUE(bobBlocked());
    EXPECT_THAT(driver.snapshot(), ShowsText("拉黑成功"));
    EXPECT_TRUE(switchOfSection(3)->isOn());
    // Moves the clock past the toast, so that the next snapshot shows the next action's toast
    // alone.
    driver.advanceClock(2.1);

    driver.tap(switchOfSection(3));
    testing::waitForIdle();
    EXPECT_FALSE(bobBlocked());
    EXPECT_THAT(driver.snapshot(), ShowsText("移除黑名单成功"));

    // The notice switch starts on and the black list switch starts off, so this first tap turns
    // notices off while the first tap in section 3 blocked bob.
    driver.tap(switchOfSection(2));
    testing::waitForIdle();
    EXPECT_FALSE(device->userService()->notifyForNewMsg("bob"));
    EXPECT_FALSE(switchOfSection(2)->isOn());
}

TEST_F(KOVAPersonalCardViewControllerTest, AFailedSwitchSpringsBackWithItsToast) {
    struct Case {
        const char* call;
        int section;
        bool blockedBefore;
        const char* toast;
    };
    const std::vector<Case> cases{
        {"updateNotifyStateForUser", 2, false, "操作失败"},
        {"addToBlackList", 3, false, "拉黑失败"},
        {"removeFromBlackList", 3, true, "移除黑名单失败"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.call);
        // Set before the card opens so its switch starts out right. The removal case needs bob
        // blocked, or the tap would ask to add him; the other two cases need the list clear again.
        ImLocalService::shared()->setListed(ImUserList::Black, "alice", "bob", c.blockedBefore);
        openCard("bob");
        const bool before = switchOfSection(c.section)->isOn();
        // Armed after the card has opened and just before the tap, so the error 500 meets the call
        // made by the switch.
        ImLocalService::shared()->failNextCall(c.call, 500);

        driver.tap(switchOfSection(c.section));
        testing::waitForIdle();

        EXPECT_THAT(driver.snapshot(), ShowsText(c.toast));
        // The tap flips the switch itself, so the card has to set it back. In the removal case it
        // goes from on to off by the tap, and to on again once the call has failed.
        EXPECT_EQ(switchOfSection(c.section)->isOn(), before) << "back to the stored state";
        EXPECT_EQ(bobBlocked(), c.blockedBefore);
        EXPECT_TRUE(device->userService()->notifyForNewMsg("bob"));
        EXPECT_FALSE(ActivityHud::isVisible());
        driver.advanceClock(2.1);
    }
}

TEST_F(KOVAPersonalCardViewControllerTest, TheVerificationRequestReachesTheOtherUsersClient) {
    // Empties alice's friend list before the card opens, so bob's card offers "添加好友" although
    // SetUp declared him a friend.
    device->userService()->setMyFriends({});
    openCard("bob");

    tapButton("添加好友");
    ASSERT_THAT(driver.snapshot(), ShowsText("输入验证信息"));
    driver.type("我是爱丽丝");
    driver.pressAlertButton("确定");
    testing::waitForIdle();

    EXPECT_THAT(driver.snapshot(), ShowsText("请求成功"));
    // Read through the receiving user's client, so the request is seen to have passed through the
    // service with its sender and its typed text intact.
    const auto received = phone->systemNotificationService()->fetchSystemNotifications(std::nullopt, 10);
    ASSERT_EQ(received.size(), 1u);
    EXPECT_EQ(received[0].sourceID, "alice");
    EXPECT_EQ(received[0].postscript, "我是爱丽丝");
    EXPECT_EQ(received[0].attachment.operationType, ImUserOperationRequest);
    EXPECT_THAT(rowTexts(), Contains("添加好友")) << "a stranger until bob agrees";
}

TEST_F(KOVAPersonalCardViewControllerTest, ARequestWithNothingTypedIsSentEmptyAndItsFailureToasts) {
    device->userService()->setMyFriends({});
    openCard("bob");
    ImLocalService::shared()->failNextCall("requestFriend", 500);

    tapButton("添加好友");
    driver.pressAlertButton("确定");
    testing::waitForIdle();

    EXPECT_THAT(driver.snapshot(), ShowsText("请求失败"));
    // The last argument in the logged call is empty: a message left untyped is passed on as empty
    // text and does not stop the request.
    EXPECT_THAT(device->userService()->callLog().calls(), Contains("ImUserService.requestFriend(bob, 2, )"));
    EXPECT_TRUE(phone->systemNotificationService()->fetchSystemNotifications(std::nullopt, 10).empty());
}

TEST_F(KOVAPersonalCardViewControllerTest, DeletingAFriendAsksFirstAndTurnsTheCardToAStrangers) {
    openCard("bob");

    tapButton("删除好友");
    // The alert has the same title as the button just tapped, so a plain text check would pass
    // without an alert. This matcher asks for the alert itself.
    ASSERT_THAT(driver.snapshot(), ShowsAlertTitled("删除好友"));
    driver.pressAlertButton("取消");
    testing::waitForIdle();
    EXPECT_TRUE(device->userService()->userInfo("bob").has_value());
    EXPECT_THAT(device->userService()->myFriends(), ::testing::SizeIs(1));

    // Armed only after the cancelled attempt, so the failure falls on the confirmed deletion. bob
    // must still be the one friend afterwards.
    ImLocalService::shared()->failNextCall("deleteFriend", 500);
    tapButton("删除好友");
    driver.pressAlertButton("确定");
    testing::waitForIdle();
    EXPECT_THAT(driver.snapshot(), ShowsText("删除失败"));
    EXPECT_THAT(device->userService()->myFriends(), ::testing::SizeIs(1));
    driver.advanceClock(2.1);

    tapButton("删除好友");
    driver.pressAlertButton("确定");
    testing::waitForIdle();
    EXPECT_THAT(driver.snapshot(), ShowsText("删除成功"));
    EXPECT_TRUE(device->userService()->myFriends().empty());
    // The card is not reopened here: it has to redraw its own rows once the friend is gone,
    // offering to add him and dropping the alias.
    EXPECT_THAT(rowTexts(), Contains("添加好友"));
    EXPECT_THAT(rowTexts(), Not(Contains("备注名")));
}

TEST_F(KOVAPersonalCardViewControllerTest, ChatOpensTheConversationAndTheCardLeavesTheStack) {
    openCard("bob");
    const auto root = stack->viewControllers().front();

    tapButton("聊天");
    testing::waitForIdle();

    const auto chat = topScreen<KOVASessionViewController>(stack);
    ASSERT_NE(chat, nullptr);
    EXPECT_EQ(chat->session(), testing::kToBob);
    // The chat takes the card's place instead of going on top of it: root and card become root and
    // chat, still two controllers.
    ASSERT_EQ(stack->viewControllers().size(), 2u);
    EXPECT_EQ(stack->viewControllers().front(), root);

    stack->popViewControllerAnimated(false);
    driver.settle();
    EXPECT_EQ(stack->topViewController(), root) << "back from the chat leads past the card";
}

TEST_F(KOVAPersonalCardViewControllerTest, TheAliasRowOpensTheAliasScreen) {
    openCard("bob");
    driver.tap("备注名");
    EXPECT_THAT(driver.snapshot(), ShowsText("完成"));
    EXPECT_NE(stack->topViewController(), card);
}

TEST_F(KOVAPersonalCardViewControllerTest, TheRowsAreDrawnAgainWhenTheDeviceTurns) {
    openCard("bob");
    // A row still drawn as before the turn.
    driver.find<ui::Label>("小白")->setText("stale");

    EXPECT_TRUE(driver.rotateDevice(ui::InterfaceOrientationLandscapeLeft));

    // The label was overwritten by hand while the data kept the alias, so "小白" can return only if
    // the row is drawn from the data again.
    EXPECT_TRUE(driver.exists("小白"));
    EXPECT_FALSE(driver.exists("stale"));
}

TEST_F(KOVAPersonalCardViewControllerTest, EditingMyInfoOpensTheOwnProfileEditor) {
    openCard("alice");
    card->onActionEditMyInfo();
    driver.settle();
    EXPECT_NE(std::dynamic_pointer_cast<KOVAUserInfoSettingViewController>(stack->topViewController()),
              nullptr);
    EXPECT_THAT(driver.snapshot(), ShowsText("个人信息"));
}

// A change to bob goes unseen until a change reported for bob refreshes the card: one reported
// for carol does not.
TEST_F(KOVAPersonalCardViewControllerTest, OnlyAChangeOfTheCardsUserRefreshesIt) {
    declare({{"alice", {{"bob", "小白"}, {"carol", ""}}}});
    // A second client of alice's account makes the change, so the card under test learns of it as
    // a report from another device.
    laptop = ImClient::create(kImClientTypeComputer);
    ASSERT_TRUE(signIn(*laptop, "alice"));
    struct Case {
        const char* name;
        bool hostUserInfos;
        std::function<void(const std::string& userId)> report;
    };
    const std::vector<Case> cases{
        {"the user service", true,
         [this](const std::string& userId) {
             laptop->userService()->updateUser({userId, "新" + userId}, [](const auto&) {});
         }},
        {"the kit's notice", false,
         [](const std::string& userId) { ChatKit::shared().notifyUserInfoChanged({userId}); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Chooses which source of user information is in force, and is set before the card opens
        // so that the card starts under it. The user service case runs with true, the kit's notice
        // with false.
        ChatKit::shared().setHostUserInfos(c.hostUserInfos);
        ImLocalService::shared()->setListed(ImUserList::Black, "alice", "bob", false);
        openCard("bob");
        // Blocks bob behind the open card's back. Its switch still shows off, so a refresh becomes
        // visible as the switch turning on: carol's report must leave it off, bob's must turn it
        // on.
        ImLocalService::shared()->setListed(ImUserList::Black, "alice", "bob", true);

        c.report("carol");
        testing::waitForIdle();
        EXPECT_FALSE(switchOfSection(3)->isOn());

        c.report("bob");
        testing::waitForIdle();
        EXPECT_TRUE(switchOfSection(3)->isOn());
    }
    // The setting lives on the shared kit and the last round left it false, so it is put back for
    // whatever runs next.
    ChatKit::shared().setHostUserInfos(true);
}

// A small table of two colour rows, one with an action and one without.
class KOVAColorButtonCellTest : public testing::MessagingScreenTest {
  protected:
    void SetUp() override {
        MessagingScreenTest::SetUp();
        // Rows name their cell class by a string, so the classes are registered before the table
        // asks for its first cell.
        registerCardCellClasses();
        screen = std::make_shared<ui::ViewController>();
        showInNavigation(screen);
        delegator = ChatKitTable::initWithTableData([] {
            const auto row = [](const char* title, const char* action) {
                // The row is plain keyed data. An extraInfo of 1 goes with the blue button style
                // that the test below expects.
                Value value{{"title", title},
                            {"cellClass", "KOVAColorButtonCell"},
                            {"extraInfo", 1},
                            {"rowHeight", 60}};
                // A row without an action has no "action" key at all, rather than an empty one.
                if (action != nullptr) {
                    value["action"] = action;
                }
                return value;
            };
            return ChatKitTableSection::sectionsWithData(
                Value::array({{{"row", Value::array({row("有动作", "press"), row("无动作", nullptr)})}}}));
        });
        // Collects action names in the order they arrive, so a test can check both that an action
        // came and that no other did.
        delegator->setActionHandler(
            [this](const std::string& action, ui::TableViewCell&) { actions.push_back(action); });
        table = ui::TableView::create(screen->view()->bounds());
        table->setDelegate(delegator);
        table->setDataSource(delegator);
        screen->view()->addSubview(table);
        driver.settle();
    }

    std::shared_ptr<ui::ViewController> screen;
    std::shared_ptr<ChatKitTable> delegator;
    std::shared_ptr<ui::TableView> table;
    std::vector<std::string> actions;
};

TEST_F(KOVAColorButtonCellTest, ARowWithoutActionSwallowsTapsOnItsButton) {
    const auto withAction =
        std::dynamic_pointer_cast<KOVAColorButtonCell>(table->cellForRowAtIndexPath({0, 0}));
    const auto without = std::dynamic_pointer_cast<KOVAColorButtonCell>(table->cellForRowAtIndexPath({0, 1}));
    ASSERT_NE(withAction, nullptr);
    ASSERT_NE(without, nullptr);
    EXPECT_EQ(without->button()->style(), KOVAColorButton::Blue);

    // The row without an action is tapped first, while the list is still empty. The second tap
    // then shows that touches on such buttons do arrive, and the exact list of one "press"
    // confirms the first added nothing.
    driver.fingerTap(without->button());
    EXPECT_TRUE(actions.empty());

    driver.fingerTap(withAction->button());
    EXPECT_EQ(actions, (std::vector<std::string>{"press"}));
}

}  // namespace
}  // namespace parlivo
