// The recent sessions page of the messaging home: the empty hint, the title and header rows
// that follow the sign-in and the account's other devices, the names and summaries of the
// rows, and where a tap leads.
#include "messaging/conversations/KOVASessionListViewController.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "foundation/BaseNavigationController.h"
#include "messaging/contacts/card/KOVAPersonalCardViewController.h"
#include "messaging/conversations/KOVAListHeader.h"
#include "messaging/conversations/KOVATextHeaderView.h"
#include "messaging/conversations/devices/KOVAClientsTableViewController.h"
#include "messaging/conversations/devices/KOVAMutiClientsHeaderView.h"
#include "messaging/custom/KOVAChartletAttachment.h"
#include "messaging/custom/KOVACustomAttachmentDecoder.h"
#include "messaging/custom/KOVAJanKenPonAttachment.h"
#include "messaging/custom/KOVASnapchatAttachment.h"
#include "messaging/custom/KOVAWhiteboardAttachment.h"
#include "messaging/home/MessageController.h"
#include "messaging/session/KOVASessionViewController.h"
#include "platform/chatkit/ChatKitSessionListCell.h"
#include "platform/core/Sandbox.h"
#include "platform/core/UserDefaults.h"
#include "platform/im/ImClient.h"
#include "platform/im/ImClientStore.h"
#include "platform/im/ImCustomObject.h"
#include "platform/im/ImLocalService.h"
#include "platform/im/ImTeamService.h"
#include "platform/net/ReachabilityMonitor.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "tests/support/messaging/MessagingScreenTest.h"

namespace parlivo {
namespace {

using ::testing::ElementsAre;
using testing::kToAlice;
using ::testing::Not;
using testing::ShowsText;
using testing::ShowsTextsInOrder;

constexpr const char* kEmptyHint = "还没有会话，在通讯录中找个人聊聊吧";
const ImSession kListedClassOne = ImSession::make("class-1", ImSessionType::Team);

// Wraps an attachment in a custom message, sharing the pointer. Null is allowed and gives a
// message with no attachment at all. The id, sender, session and time are left unset here, so the
// test that saves such a message straight into the store fills them in by hand.
std::shared_ptr<ImMessage> customMessage(std::shared_ptr<ImCustomAttachment> attachment) {
    auto custom = std::make_shared<ImCustomObject>();
    custom->attachment = std::move(attachment);
    auto message = std::make_shared<ImMessage>();
    message->messageObject = custom;
    return message;
}

// An attachment of no kind the application knows.
class StrangeAttachment : public ImCustomAttachment {
  public:
    // The decoder makes attachments of types 1 to 4 in these tests, so 99 cannot be mistaken for
    // one of them.
    std::string encodeAttachment() const override { return R"({"type":99,"data":{}})"; }
};

// An attachment that is its JSON text as a peer sent it.
class JsonTextAttachment : public ImCustomAttachment {
  public:
    // The text is handed back exactly as given, with no parsing, so a test can carry JSON that the
    // decoder would refuse.
    explicit JsonTextAttachment(std::string json) : json_(std::move(json)) {}
    std::string encodeAttachment() const override { return json_; }

  private:
    std::string json_;
};

// The fixture stands on Alice's side: `device` is her client with the page under test, and `phone`
// is Bob's, so what `phone` sends to kToAlice is listed here under "Bob". A test calls openHome()
// or openList() before it uses the helpers below, since they all read through `list`.
class KOVASessionListViewControllerTest : public testing::MessagingScreenTest {
  protected:
    // The base class goes first because `provider` is used right after it. The decoder has to be
    // registered before any custom message arrives, or its content would not become one of the
    // attachment classes. The display names set here are the ones the rows are compared with.
    void SetUp() override {
        MessagingScreenTest::SetUp();
        declareFriendsAndGroups();
        ImCustomObject::registerDecoder(std::make_shared<KOVACustomAttachmentDecoder>());
        provider->userNames = {{"bob", "Bob"}, {"carol", "Carol"}};
        provider->teamNames = {{"class-1", "Class One"}, {kDiscussionGroup, "英语角"}};
    }

    // The list as the messaging home shows it, its page.
    void openHome() {
        // The list belongs to the messaging home and is fetched from it, not built apart. Calling
        // this again replaces home, stack and list together, which the hint test relies on to
        // start afresh for each device profile.
        home = std::make_shared<MessageController>();
        stack = showInNavigation(home);
        list = home->sessionView();
        testing::waitForIdle();
    }
    // The list alone at the root of a stack.
    void openList() {
        list = std::make_shared<KOVASessionListViewController>();
        stack = showInNavigation(list);
        testing::waitForIdle();
    }

    // True only when both the text is on screen and the picture is not hidden; false means that at
    // least one of them is gone. It settles the driver first but does not wait for idle, so a
    // caller can check the hint before background work has ended.
    bool hintShown() {
        driver.settle();
        return driver.exists(kEmptyHint) && !list->emptyTipImgV()->isHidden();
    }
    // Reads the names from the cells themselves, top row first, so it checks both the order and
    // what is shown. Every row has to be a ChatKitSessionListCell, as cellAt() gives null for
    // another class.
    std::vector<std::string> rowNames() const {
        std::vector<std::string> names;
        for (int row = 0; row < list->tableView()->numberOfRowsInSection(0); ++row) {
            names.push_back(cellAt(row)->nameLabel()->text());
        }
        return names;
    }
    // Fetch the cell anew after each change: a new message can move a session to another row, so
    // the same index may then mean another chat.
    std::shared_ptr<ChatKitSessionListCell> cellAt(int row) const {
        return std::dynamic_pointer_cast<ChatKitSessionListCell>(
            list->tableView()->cellForRowAtIndexPath({0, row}));
    }
    // The header's rows, top first, as "<type> <text>".
    std::vector<std::string> headerRows() const {
        // The number is the row's tag: the tests expect 1 for the network text and 3 for the other
        // devices, as in "1 登录失败". A row of neither class still appears, as its tag and a blank,
        // so an unexpected row fails the comparison instead of being passed over.
        std::vector<std::string> rows;
        for (const auto& row : list->header()->subviews()) {
            std::string text;
            if (const auto plain = std::dynamic_pointer_cast<KOVATextHeaderView>(row)) {
                text = plain->label()->text();
            } else if (const auto clients = std::dynamic_pointer_cast<KOVAMutiClientsHeaderView>(row)) {
                text = clients->label()->text();
            }
            rows.push_back(std::to_string(row->tag()) + " " + text);
        }
        return rows;
    }

    // Stays null when a test uses openList(), which has no messaging home around the list.
    std::shared_ptr<MessageController> home;
    std::shared_ptr<BaseNavigationController> stack;
    std::shared_ptr<KOVASessionListViewController> list;
};

// Walks the hint through a whole cycle on both profiles: empty, filled by a message, emptied by
// the user, filled again, emptied by the service. The layout follows the page size: on a page of
// 400 by 800 the label is centred at (200, 400), and the picture at (200, 200) with a width of
// 300.
TEST_F(KOVASessionListViewControllerTest, TheHintShowsWhileNoSessionIsListed) {
    for (const auto profile : {ui::DeviceProfile::Phone, ui::DeviceProfile::Tablet}) {
        SCOPED_TRACE(profile == ui::DeviceProfile::Phone ? "phone" : "tablet");
        useDevice(profile);
        openHome();
        EXPECT_TRUE(hintShown());
        const auto page = list->view()->bounds().size;
        EXPECT_EQ(list->emptyTipLabel()->center(), (ui::Point{page.width / 2, page.height / 2}));
        EXPECT_EQ(list->emptyTipImgV()->center(), (ui::Point{page.width / 2, page.height / 4}));
        EXPECT_EQ(list->emptyTipImgV()->frame().size.width, 0.75 * page.width);

        sendFrom(*phone, textMessage("你好"), kToAlice);
        EXPECT_FALSE(hintShown());
        EXPECT_THAT(driver.snapshot(), ShowsTextsInOrder({"Bob", "你好"}));

        // The swipe brings out the delete button that the next line taps. The hint is then checked
        // before waitForIdle(), so it may not depend on work that is still under way.
        driver.swipe(cellAt(0), ui::SwipeGestureRecognizer::Left);
        driver.tap("删除");
        EXPECT_TRUE(hintShown()) << "at once";
        testing::waitForIdle();

        sendFrom(*phone, textMessage("又来了"), kToAlice);
        EXPECT_FALSE(hintShown());
        // This time the session is deleted behind the page's back, so the hint returns only if the
        // page follows the service's changes. kToBob is the same chat as kToAlice, named from
        // Alice's side.
        device->conversationService()->deleteRecentSession(testing::kToBob);
        testing::waitForIdle();
        EXPECT_TRUE(hintShown());
    }
}

TEST_F(KOVASessionListViewControllerTest, ADeletedSessionLeavesTheServiceOnlyWhenTheOptionIsOn) {
    struct Case {
        const char* name;
        std::optional<bool> autoRemoveRemoteSession;
        bool listedOnAnotherDevice;
    };
    // The order matters: nothing takes the option out again, so the case without it has to run
    // before those that write it.
    const std::vector<Case> cases{
        {"option absent", std::nullopt, true},
        {"option off", false, true},
        {"option on", true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.autoRemoveRemoteSession) {
            UserDefaults::standardUserDefaults().setBool("auto_remove_remote_session",
                                                         *c.autoRemoveRemoteSession);
        }
        openList();
        sendFrom(*phone, textMessage("你好"), kToAlice);
        driver.swipe(cellAt(0), ui::SwipeGestureRecognizer::Left);
        driver.tap("删除");
        testing::waitForIdle();
        // Alice's own device drops the session in every case; the option only decides what the
        // service keeps for her other devices.
        ASSERT_TRUE(device->conversationService()->allRecentSessions().empty());

        // A device that signs in later gets from the service what the account's list holds.
        const auto computer = ImClient::create(kImClientTypeComputer);
        ASSERT_TRUE(signIn(*computer, "alice"));
        // The counts hold across the cases because Bob's messages share one session. The first two
        // cases each leave 1, not 1 and then 2, and the third removes that one session, which
        // gives 0.
        EXPECT_EQ(computer->conversationService()->allRecentSessions().size(),
                  c.listedOnAnotherDevice ? 1u : 0u);
        // Without the logout this client would still be signed in as Alice during the next case,
        // and no longer a device that signs in later.
        computer->loginService()->logout(nullptr);
        testing::waitForIdle();
    }
}

TEST_F(KOVASessionListViewControllerTest, TheUsersOwnAccountIsListedAsMyComputer) {
    const auto computer = ImClient::create(kImClientTypeComputer);
    ASSERT_TRUE(signIn(*computer, "alice"));
    openList();
    sendFrom(*computer, textMessage("传到手机"), ImSession::make("alice", ImSessionType::P2P));
    // The later time puts Bob's message above the one Alice sent to herself, which fixes the order
    // of the two rows.
    driver.advanceClock(1);
    sendFrom(*phone, textMessage("你好"), kToAlice);

    EXPECT_THAT(rowNames(), ElementsAre("Bob", "我的电脑"));
}

TEST_F(KOVASessionListViewControllerTest, ApplicationMessagesAreSummarisedByKindAndInTeamsAfterTheirSender) {
    auto sticker = std::make_shared<KOVAChartletAttachment>();
    sticker->chartletId = "smile";
    sticker->chartletCatalog = "emoji";
    auto hand = std::make_shared<KOVAJanKenPonAttachment>();
    // A hand has to be 1, 2 or 3; with the default left in place the decoder could refuse it and
    // the row would read as unknown.
    hand->value = 1;
    auto snap = std::make_shared<KOVASnapchatAttachment>();
    snap->md5 = "0123456789ABCDEF0123456789ABCDEF";
    // With an address set, attachmentNeedsUpload() is false, so the picture's message has nothing
    // to upload before it is sent.
    snap->url = "http://127.0.0.1:1/snap.jpg";
    struct Case {
        const char* name;
        std::shared_ptr<ImCustomAttachment> attachment;
        std::string text;
    };
    const std::vector<Case> cases{
        {"burn after reading", snap, "[阅后即焚]"},
        {"janken", hand, "[猜拳]"},
        {"sticker", sticker, "[贴图]"},
        {"whiteboard", std::make_shared<KOVAWhiteboardAttachment>(), "[白板]"},
        {"a kind of no name", std::make_shared<StrangeAttachment>(), "[未知消息]"},
        {"no attachment", nullptr, "[未知消息]"},
    };
    openList();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each message gets its own second, with the team's the later of the two. That keeps the
        // team in row 0 and Bob in row 1 in every round, though both chats get new messages each
        // time.
        driver.advanceClock(1);
        sendFrom(*phone, customMessage(c.attachment), kToAlice);
        driver.advanceClock(1);
        sendFrom(*phone, customMessage(c.attachment), kListedClassOne);
        driver.settle();
        ASSERT_THAT(rowNames(), ElementsAre("Class One", "Bob"));
        // The same attachment is summarised twice: the team's row puts the sender before it, as in
        // "Bob : [猜拳]", and the row of a chat between two people shows the bare "[猜拳]".
        EXPECT_EQ(cellAt(0)->messageLabel()->text(), "Bob : " + c.text);
        EXPECT_EQ(cellAt(1)->messageLabel()->text(), c.text);
    }

    // A sender with no name to show leaves the team's line empty; other kinds keep the kit's.
    driver.advanceClock(1);
    sendFrom(*phone, textMessage("再见"), kListedClassOne);
    EXPECT_EQ(cellAt(0)->messageLabel()->text(), "Bob : 再见");
    provider->userNames.erase("bob");
    driver.advanceClock(1);
    sendFrom(*phone, customMessage(sticker), kListedClassOne);
    EXPECT_EQ(cellAt(0)->messageLabel()->text(), "");
    driver.advanceClock(1);
    // A chat between two people needs no sender's name, so its summary survives the missing name
    // that emptied the team's line.
    sendFrom(*phone, customMessage(sticker), kToAlice);
    EXPECT_EQ(cellAt(0)->messageLabel()->text(), "[贴图]");
}

TEST_F(KOVASessionListViewControllerTest, TheTitleAndTheTextRowFollowTheLoginSteps) {
    struct Case {
        int step;
        bool reachable;
        std::string title;
        std::vector<std::string> rows;
    };
    // All cases run on one list, so each starts from what the last one left. Steps 10 and 5 are
    // expected under the title that came with step 7, step 5 has to take away the row of step 10,
    // and step 8 brings back the plain title. Moving a case can change what it should expect.
    const std::vector<Case> cases{
        {1, true, "Parlivo(连接中)", {}},
        {3, true, "Parlivo(未连接)", {"1 当前网络不可用，请检查网络设置"}},
        {6, true, "Parlivo(未连接)", {"1 登录失败"}},
        {7, true, "Parlivo(同步数据)", {}},
        {10, true, "Parlivo(同步数据)", {"1 网络正在切换,识别中...."}},
        {10, false, "Parlivo(同步数据)", {"1 当前网络不可用"}},
        {5, true, "Parlivo(同步数据)", {}},
        {8, true, "Parlivo", {}},
    };
    openList();
    EXPECT_EQ(list->titleLabel()->text(), "Parlivo");
    EXPECT_THAT(driver.snapshot(), ShowsText("alice"));  // under the title
    for (const auto& c : cases) {
        SCOPED_TRACE(c.step);
        // Set before the step is reported, because step 10 chooses its text by it: reachable means
        // the network is being switched, not reachable means there is none.
        ReachabilityMonitor::shared().setStatus(c.reachable ? ReachabilityMonitor::kReachableViaWiFi
                                                            : ReachabilityMonitor::kNotReachable);
        list->onLogin(c.step);
        driver.settle();
        EXPECT_EQ(list->titleLabel()->text(), c.title);
        EXPECT_EQ(headerRows(), c.rows);
        // The table starts where the header ends, so it has to move each time a row comes or goes.
        EXPECT_EQ(list->tableView()->frame().origin.y, list->header()->frame().size.height);
    }
}

// Here the connection really drops, whereas the test of the login steps calls onLogin() by hand;
// the text is the one expected there for step 3.
TEST_F(KOVASessionListViewControllerTest, ALostConnectionShowsInTheHeaderAboveTheRows) {
    openHome();
    sendFrom(*phone, textMessage("你好"), kToAlice);
    ImLocalService::shared()->setOnline(false);
    testing::waitForIdle();

    EXPECT_EQ(headerRows(), (std::vector<std::string>{"1 当前网络不可用，请检查网络设置"}));
    EXPECT_THAT(driver.snapshot(), ShowsTextsInOrder({"当前网络不可用，请检查网络设置", "Bob", "你好"}));
    const double rowHeight = list->header()->frame().size.height;
    EXPECT_EQ(rowHeight, list->header()->subviews().front()->frame().size.height);
    EXPECT_EQ(list->tableView()->frame().origin.y, rowHeight);
    // What the header takes, the table gives up: on a page 800 high, a row of 40 leaves the table
    // 760, starting at 40. A table that only moved down would run past the bottom of the page.
    EXPECT_EQ(list->tableView()->frame().size.height, list->view()->bounds().size.height - rowHeight);

    driver.tap("当前网络不可用，请检查网络设置");
    EXPECT_EQ(stack->viewControllers().size(), 1u) << "the text row leads nowhere";
    // The local service is shared by the whole process, so it has to be put back online for the
    // tests that follow.
    ImLocalService::shared()->setOnline(true);
}

TEST_F(KOVASessionListViewControllerTest, AnotherDeviceOfTheAccountHasARowThatOpensTheDevices) {
    openHome();
    const auto computer = ImClient::create(kImClientTypeComputer);
    ASSERT_TRUE(signIn(*computer, "alice"));
    driver.settle();
    EXPECT_EQ(headerRows(), (std::vector<std::string>{"3 正在使用Parlivo电脑版"}));

    // Two others: the row names the first; the network row stays above it.
    const auto web = ImClient::create(kImClientTypeWeb);
    ASSERT_TRUE(signIn(*web, "alice"));
    // Reporting a failed login by hand adds the network row while both other devices stay signed
    // in, so the order of the two kinds of row can be seen.
    list->onLogin(kImLoginStepLoginFailed);
    driver.settle();
    EXPECT_EQ(headerRows(), (std::vector<std::string>{"1 登录失败", "3 正在使用Parlivo电脑版"}));
    // A successful login takes away the network row only; the devices row has to remain for the
    // tap below.
    list->onLogin(kImLoginStepLoginOK);
    driver.settle();

    driver.tap("正在使用Parlivo电脑版");
    EXPECT_NE(topScreen<KOVAClientsTableViewController>(stack), nullptr);
    stack->popViewControllerAnimated(false);

    // Both have to leave before the row goes. The header then has no rows and has to shrink to 0,
    // giving the table its space back.
    web->loginService()->logout(nullptr);
    computer->loginService()->logout(nullptr);
    testing::waitForIdle();
    EXPECT_TRUE(headerRows().empty());
    EXPECT_EQ(list->header()->frame().size.height, 0);
}

TEST_F(KOVASessionListViewControllerTest, AnUnnamedDeviceKindIsAnUnknownVersion) {
    openList();
    // Type 8 stands for a device kind that has no name on the page. It still gets a row, with a
    // general text in place of a name.
    const auto unknown = ImClient::create(8);
    ASSERT_TRUE(signIn(*unknown, "alice"));
    driver.settle();
    EXPECT_EQ(headerRows(), (std::vector<std::string>{"3 正在使用Parlivo未知版本"}));
}

// A peer's custom message nested 20,000 deep (40 KB, within the size limit) that an earlier
// build took and kept: copying it once parsed overflowed the stack as the messaging tab opened,
// at every launch. The tab and the chat now open and show it as a message they cannot read.
TEST_F(KOVASessionListViewControllerTest, AKeptMessageNestedTooDeepShowsAsUnknownInTheListAndItsChat) {
    constexpr std::size_t kDepth = 20000;
    // Apart from the nesting this is a valid hand, type 1 with value 1, which would be listed as
    // "[猜拳]". The unknown text expected below can therefore only come from the depth: 20,000 lists
    // inside two objects make 20,002 levels.
    auto message = customMessage(
        std::make_shared<JsonTextAttachment>(R"({"type":1,"data":{"value":1,"deep":)" +
                                             std::string(kDepth, '[') + std::string(kDepth, ']') + "}}"));
    // The message never passes through sendFrom(), so everything that sending and receiving would
    // fill in is set here, to look like one that Bob sent and this device received.
    message->messageId = "deep-1";
    message->from = "bob";
    message->session = testing::kToBob;
    message->timestamp = clock().now();
    message->isReceivedMsg = true;
    message->deliveryState = kImMessageDeliveryStateDelivered;
    // The application's client keeps its messages in Library/ImClient/device.sqlite.
    const auto store = ImClientStore::open(Sandbox::current().libraryPath() + "/ImClient/device.sqlite");
    // Written straight to the database, past the checks on arrival, and before openHome(), so the
    // page meets the message when it first loads its list. The message and its entry among the
    // recent sessions are stored by separate calls, and the list needs the second one to have a
    // row.
    ASSERT_TRUE(store->saveMessage("alice", *message, false));
    store->touchRecentSession("alice", testing::kToBob, 1);

    openHome();
    ASSERT_THAT(rowNames(), ElementsAre("Bob"));
    EXPECT_EQ(cellAt(0)->messageLabel()->text(), "[未知消息]");

    driver.tap("Bob");
    testing::waitForIdle();
    const auto chat = topScreen<KOVASessionViewController>(stack);
    ASSERT_NE(chat, nullptr);
    // The count is asserted before the first model is read. The chat falls back to the plain text
    // view with "[自定义消息]", a different wording from the list's "[未知消息]".
    ASSERT_EQ(chat->messageModels().size(), 1u);
    EXPECT_EQ(chat->messageModels()[0]->contentClassName, "ChatKitTextContentView");
    EXPECT_THAT(driver.snapshot(), ShowsText("[自定义消息]"));
}

TEST_F(KOVASessionListViewControllerTest, ARowOpensItsChatAndAPeersAvatarItsCard) {
    openHome();
    sendFrom(*phone, textMessage("上课了"), kListedClassOne);
    driver.advanceClock(1);
    sendFrom(*phone, textMessage("你好"), kToAlice);
    ASSERT_THAT(rowNames(), ElementsAre("Bob", "Class One"));

    // Row 1 is the team, as Bob wrote to Alice a second later. The stack still holding one screen
    // shows that the tap opened neither a card nor the chat.
    driver.tap(cellAt(1)->avatarImageView());
    EXPECT_EQ(stack->viewControllers().size(), 1u) << "a team's avatar leads nowhere";

    driver.tap(cellAt(0)->avatarImageView());
    const auto card = topScreen<KOVAPersonalCardViewController>(stack);
    ASSERT_NE(card, nullptr);
    EXPECT_EQ(card->userId(), "bob");
    // The card has to be gone before the next tap, which looks for "Class One" on the list.
    stack->popViewControllerAnimated(false);
    driver.settle();

    driver.tap("Class One");
    const auto chat = topScreen<KOVASessionViewController>(stack);
    ASSERT_NE(chat, nullptr);
    EXPECT_EQ(chat->session(), kListedClassOne);
}

TEST_F(KOVASessionListViewControllerTest, ADismissedDiscussionGroupsRowGoes) {
    openHome();
    const ImSession group = ImSession::make(kDiscussionGroup, ImSessionType::Team);
    sendFrom(*phone, textMessage("讨论一下"), group);
    driver.advanceClock(1);
    sendFrom(*phone, textMessage("上课了"), kListedClassOne);
    ASSERT_THAT(rowNames(), ElementsAre("Class One", "英语角"));

    // Bob's client dismisses the group, so Alice's page can learn of it only through the service.
    // The row has to go without any action on her side, and the other team's row has to stay.
    phone->teamService()->dismissTeam(kDiscussionGroup, nullptr);
    testing::waitForIdle();

    EXPECT_THAT(rowNames(), ElementsAre("Class One"));
    EXPECT_THAT(driver.snapshot(), Not(ShowsText("讨论一下")));
}

}  // namespace
}  // namespace parlivo
