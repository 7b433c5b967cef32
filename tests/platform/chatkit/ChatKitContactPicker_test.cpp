/*
 * Checks the contact picker through its three configurations: friends, teams and the members of
 * one team. A test opens a picker, taps rows by their shown names and then reads the result from
 * two places, the delegate's recorded calls and the counts given to the finish handler. Both lists
 * belong to the fixture and keep growing when a test opens several pickers, so the later
 * expectations include the earlier results.
 */
#include "platform/chatkit/ChatKitContactPicker.h"

#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/im/ImClient.h"
#include "platform/im/ImUserService.h"
#include "platform/ui/Label.h"
#include "tests/support/messaging/MessagingScreenTest.h"

namespace parlivo {
namespace {

using testing::ShowsText;
using testing::ShowsTextsInOrder;

// Turns each outcome into one line of text that keeps the order of the ids, such as "finish dave
// bob". Confirming with nothing ticked gives a bare "finish", which stays distinct from "cancel".
class PickRecorder : public ChatKitContactPickerDelegate {
  public:
    void didFinishSelect(const std::vector<std::string>& ids) override {
        std::string line = "finish";
        for (const auto& id : ids) {
            line += " " + id;
        }
        calls.push_back(line);
    }
    void didCancelSelect() override { calls.push_back("cancel"); }
    std::vector<std::string> calls;
};

class ChatKitContactPickerTest : public testing::MessagingScreenTest {
  protected:
    void SetUp() override {
        MessagingScreenTest::SetUp();
        // Class-2 has bob and carol as members but not alice, so it must not be offered to her.
        declare({{"dave"}}, {{"class-2", "Class Two", 1, "bob", {"bob", "carol"}}});
        device->userService()->setMyFriends({{"bob"}, {"carol"}, {"dave"}});
        provider->userNames = {{"bob", "鲍勃"}, {"carol", "卡罗尔"}, {"dave", "戴夫"}};
        provider->teamNames = {{"class-1", "一班"}};
        show(std::make_shared<ui::ViewController>());
    }

    // The delegate and the handler are set before the picker shows, so no result can come too
    // early for them. The handler captures the fixture, which must outlive the picker.
    std::shared_ptr<ChatKitContactPicker> open(std::shared_ptr<ChatKitContactPickConfig> config) {
        auto picker = ChatKitContactPicker::make(std::move(config));
        picker->setDelegate(recorder);
        picker->setFinishHandler(
            [this](const std::vector<std::string>& ids) { handled.push_back(static_cast<int>(ids.size())); });
        picker->show();
        driver.settle();
        return picker;
    }

    std::shared_ptr<PickRecorder> recorder = std::make_shared<PickRecorder>();
    std::vector<int> handled;
};

TEST_F(ChatKitContactPickerTest, SeveralFriendsTickInOrderLessTheFilteredWithOneTickedAlready) {
    auto config = std::make_shared<ChatKitFriendPickConfig>();
    config->filterIds = {"alice", "carol"};
    config->multiSelect = true;
    config->alreadySelectedMemberId = {"bob"};
    open(config);
    EXPECT_THAT(driver.snapshot(), ShowsTextsInOrder({"选择联系人", "鲍勃", "戴夫"}));
    EXPECT_FALSE(driver.exists("卡罗尔"));

    driver.tap("戴夫");
    // Bob starts out ticked. Unticking and ticking him again puts him behind dave, hence "finish
    // dave bob".
    driver.tap("鲍勃");  // unticks the one ticked already
    driver.tap("鲍勃");
    driver.tap("确定");
    EXPECT_EQ(recorder->calls, (std::vector<std::string>{"finish dave bob"}));
    EXPECT_EQ(handled, (std::vector<int>{2}));
    EXPECT_FALSE(driver.exists("选择联系人")) << "finishing closes the picker";
}

TEST_F(ChatKitContactPickerTest, OneTeamIsPickedWithATapAndCancellingPicksNothing) {
    open(std::make_shared<ChatKitTeamPickConfig>());
    EXPECT_THAT(driver.snapshot(), ShowsText("一班"));
    EXPECT_FALSE(driver.exists("class-2")) << "alice is not in that team";
    driver.tap("一班");
    EXPECT_EQ(recorder->calls, (std::vector<std::string>{"finish class-1"}));

    open(std::make_shared<ChatKitFriendPickConfig>());
    EXPECT_FALSE(driver.exists("确定")) << "one pick needs no confirmation";
    driver.tap("取消");
    EXPECT_EQ(recorder->calls, (std::vector<std::string>{"finish class-1", "cancel"}));
    // Cancelling reaches the delegate but not the finish handler, so the one count from the team
    // stays alone.
    EXPECT_EQ(handled, (std::vector<int>{1}));
    EXPECT_FALSE(driver.exists("选择联系人"));
}

TEST_F(ChatKitContactPickerTest, ATeamsMembersArePickedOnceTheServiceHasAnsweredThem) {
    auto config = std::make_shared<ChatKitTeamMemberPickConfig>("class-1");
    config->filterIds = {"alice"};
    open(config);
    // The members come from the service, so the list is complete only after its answer has been
    // handled.
    testing::waitForIdle();
    EXPECT_THAT(driver.snapshot(), ShowsTextsInOrder({"选择联系人", "鲍勃", "卡罗尔"}));
    EXPECT_FALSE(driver.exists("戴夫")) << "a friend outside the team";

    driver.tap("卡罗尔");
    // Picking a member takes a confirmation even for a single one, unlike the team above, where
    // the tap finishes.
    driver.tap("确定");
    EXPECT_EQ(recorder->calls, (std::vector<std::string>{"finish carol"}));

    open(std::make_shared<ChatKitTeamMemberPickConfig>("class-1"));
    testing::waitForIdle();
    // Nothing is ticked here, and confirming still counts as finishing, with an empty selection
    // and a count of 0.
    driver.tap("确定");
    // Cancelled without waiting for idle first, so the picker has to take the tap whether or not
    // its members have arrived.
    open(std::make_shared<ChatKitTeamMemberPickConfig>("class-1"));
    driver.tap("取消");
    EXPECT_EQ(recorder->calls, (std::vector<std::string>{"finish carol", "finish", "cancel"}));
    EXPECT_EQ(handled, (std::vector<int>{1, 0}));
}

}  // namespace
}  // namespace parlivo
