// The cloud history: the newest 20 of the service's messages first, 20 more on each pull, read
// only (no input, bar buttons, menu or live messages), "获取消息失败" on a failed fetch with the
// rows kept.
#include "messaging/history/KOVASessionRemoteHistoryViewController.h"

#include <memory>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/chatkit/ChatKitMessageCell.h"
#include "platform/chatkit/ChatKitMessageModel.h"
#include "platform/im/ImConversationService.h"
#include "platform/im/ImLocalService.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/NavigationItem.h"
#include "platform/widgets/ActivityHud.h"
#include "tests/support/messaging/MessagingScreenTest.h"

namespace parlivo {
namespace {

using ::testing::Not;
using testing::ShowsText;

class KOVASessionRemoteHistoryViewControllerTest : public testing::MessagingScreenTest {
  protected:
    // Three pages of cloud history: "云 1" … "云 45" from bob, a second apart.
    void fillTheCloud() { sendTextsFrom(*phone, numbered("云", 45), testing::kToAlice); }

    // The screen goes on top of an empty root, so a test can pop it and open another. The first
    // page has been fetched, or has failed, by the time this returns. `stack` belongs to the
    // latest call.
    std::shared_ptr<KOVASessionRemoteHistoryViewController> open(const ImSession& session = testing::kToBob) {
        auto screen = KOVASessionRemoteHistoryViewController::initWithSession(session);
        stack = showInNavigation(std::make_shared<ui::ViewController>());
        stack->pushViewController_animated(screen, false);
        testing::waitForIdle();
        return screen;
    }
    void pull(const KOVASessionRemoteHistoryViewController& screen) {
        pullDown(screen.tableView());
        testing::waitForIdle();
    }
    // Reads the models and not the cells, so rows scrolled out of sight count too.
    static std::vector<std::string> shownTexts(const KOVASessionRemoteHistoryViewController& screen) {
        std::vector<std::string> texts;
        for (const auto& model : screen.messageModels()) {
            texts.push_back(model->message->text);
        }
        return texts;
    }
    // "云 first" … "云 last".
    static std::vector<std::string> cloud(int first, int last) {
        // Numbers from 1 up to `last`, then drops the first `first - 1`: cloud(26, 45) makes 45
        // texts and skips 25, leaving 20. `first` starts at 1.
        const auto all = numbered("云", last);
        return {all.begin() + (first - 1), all.end()};
    }

    std::shared_ptr<ui::NavigationController> stack;
};

TEST_F(KOVASessionRemoteHistoryViewControllerTest, TheNewestTwentyComeFirstAndEachPullBringsTheTwentyBefore) {
    fillTheCloud();
    const auto screen = open();

    // Of 45 messages the newest twenty are 26 to 45, shown oldest first.
    EXPECT_EQ(shownTexts(*screen), cloud(26, 45));
    EXPECT_FALSE(ActivityHud::isVisible());
    EXPECT_THAT(driver.snapshot(), ShowsText("云消息记录"));
    pull(*screen);
    EXPECT_EQ(shownTexts(*screen), cloud(6, 45));
    pull(*screen);
    // Only five messages were left for this pull, 1 to 5. A short page is an ordinary result and
    // raises no toast.
    EXPECT_EQ(shownTexts(*screen), cloud(1, 45));
    EXPECT_FALSE(driver.existsKind("Toast"));
}

TEST_F(KOVASessionRemoteHistoryViewControllerTest, ItIsReadOnlyAndTakesNoLiveMessages) {
    fillTheCloud();
    const auto screen = open();

    EXPECT_EQ(screen->sessionInputView(), nullptr);
    EXPECT_TRUE(screen->navigationItem()->rightBarButtonItems().empty());
    EXPECT_TRUE(screen->navigationItem()->leftBarButtonItems().empty());
    // The last visible row is a real cell to press; `back()` relies on the filled cloud, since an
    // empty table has no visible row.
    const auto cell = std::dynamic_pointer_cast<ChatKitMessageCell>(
        screen->tableView()->cellForRowAtIndexPath(screen->tableView()->indexPathsForVisibleRows().back()));
    ASSERT_NE(cell, nullptr);
    driver.longPress(cell->bubbleView());
    EXPECT_FALSE(driver.exists("删除"));
    EXPECT_FALSE(driver.exists("复制"));

    // Sent once the first page is in, so only a live update could add it to the rows.
    sendFrom(*phone, textMessage("刚到的"), testing::kToAlice);
    driver.settle();
    EXPECT_EQ(shownTexts(*screen).size(), 20u);
    EXPECT_THAT(driver.snapshot(), Not(ShowsText("刚到的")));
    // The chat has it.
    EXPECT_EQ(device->conversationService()->messagesInSession(testing::kToBob, nullptr, 1).at(0)->text,
              "刚到的");
}

TEST_F(KOVASessionRemoteHistoryViewControllerTest, AnEmptyHistoryShowsNothingAndNoToast) {
    // Nothing has been exchanged with carol here, so the fetch succeeds with no rows, which must
    // not be reported like a failed one.
    const auto screen = open(ImSession::make("carol", ImSessionType::P2P));
    EXPECT_TRUE(screen->messageModels().empty());
    EXPECT_FALSE(driver.existsKind("Toast"));
    EXPECT_FALSE(ActivityHud::isVisible());
}

TEST_F(KOVASessionRemoteHistoryViewControllerTest, AFailedFetchSaysSoAndKeepsTheRowsForALaterPull) {
    fillTheCloud();
    // Set before the screen opens, because opening already makes the first fetch. It spoils one
    // call only: the second screen below loads without any reset.
    ImLocalService::shared()->failNextCall("fetchMessageHistory", 500);
    const auto screen = open();
    EXPECT_THAT(driver.snapshot(), ShowsText("获取消息失败"));
    EXPECT_TRUE(screen->messageModels().empty());
    EXPECT_FALSE(ActivityHud::isVisible());
    // Lets the toast run out, so that the same text further down can only come from the second
    // failure.
    driver.advanceClock(2.1);
    EXPECT_THAT(driver.snapshot(), Not(ShowsText("获取消息失败")));

    stack->popViewControllerAnimated(false);
    const auto again = open();
    ASSERT_EQ(shownTexts(*again), cloud(26, 45));
    // The other way to fail: the client is offline, and this time there are rows to keep.
    ImLocalService::shared()->setOnline(false);
    pull(*again);
    EXPECT_THAT(driver.snapshot(), ShowsText("获取消息失败"));
    EXPECT_EQ(shownTexts(*again), cloud(26, 45));

    ImLocalService::shared()->setOnline(true);
    driver.advanceClock(2.1);
    // The failed pull did not move the paging on: the retry brings 6 to 25, the page that was
    // missed, and skips nothing.
    pull(*again);
    EXPECT_EQ(shownTexts(*again), cloud(6, 45));
}

}  // namespace
}  // namespace parlivo
