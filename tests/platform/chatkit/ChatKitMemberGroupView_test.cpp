/*
 * Checks the grid of chat members and its add and remove buttons. The fixture puts the group on a
 * screen with a recording delegate. A test fills the grid, calls fit() to give it a height, taps
 * through the driver and compares the recorded calls.
 */
#include "platform/chatkit/ChatKitMemberGroupView.h"

#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/ui/ViewController.h"
#include "tests/support/messaging/MessagingScreenTest.h"

namespace parlivo {
namespace {

using testing::ShowsTextsInOrder;

// Writes each delegate call as one string, so that a single comparison covers the calls, their
// arguments and their order.
class GroupRecorder : public ChatKitMemberGroupViewDelegate {
  public:
    void didSelectOperator(ChatKitMemberGroupOperator op) override {
        calls.push_back("operator " + std::to_string(op));
    }
    void didSelectRemoveButton(const std::string& memberId) override {
        calls.push_back("remove " + memberId);
    }
    std::vector<std::string> calls;
};

class ChatKitMemberGroupViewTest : public testing::MessagingScreenTest {
  protected:
    void SetUp() override {
        MessagingScreenTest::SetUp();
        provider->userNames = {{"bob", "鲍勃"}};
        auto screen = std::make_shared<ui::ViewController>();
        group = ui::make<ChatKitMemberGroupView>(ui::Rect{0, 100, 320, 0});
        group->setDelegate(recorder);
        screen->view()->addSubview(group);
        show(screen);
    }
    // The group starts with no height, so it takes the one computed for a width of 320. Call this
    // after changing members or operators and before tapping.
    void fit() {
        auto frame = group->frame();
        frame.size = group->sizeThatFits({320, 0});
        group->setFrame(frame);
        driver.settle();
    }

    std::shared_ptr<ChatKitMemberGroupView> group;
    std::shared_ptr<GroupRecorder> recorder = std::make_shared<GroupRecorder>();
};

TEST_F(ChatKitMemberGroupViewTest, MembersThenTheOperatorsAskedForWithTheirCaptions) {
    group->refreshUids({"bob"}, ChatKitMemberGroupOperatorAdd);
    group->setTitleForOperator("创建讨论组", ChatKitMemberGroupOperatorAdd);
    fit();
    EXPECT_THAT(driver.snapshot(), ShowsTextsInOrder({"鲍勃", "创建讨论组"}));
    EXPECT_FALSE(driver.exists("-"));
    driver.tap("+");
    EXPECT_EQ(recorder->calls, (std::vector<std::string>{"operator 1"}));
}

TEST_F(ChatKitMemberGroupViewTest, TheGridWrapsAtTheWidthAndRemovalNamesTheMember) {
    group->refreshUids({"a1", "a2", "a3", "a4"},
                       ChatKitMemberGroupOperatorAdd | ChatKitMemberGroupOperatorRemove);
    // (320 - 20) / 60 = 5 columns: four members and two operators make two rows.
    EXPECT_EQ(group->sizeThatFits({320, 0}), (ui::Size{320, 2 * ChatKitMemberGroupView::kItemHeight + 20}));
    group->setEnableRemove(true);
    fit();
    // The id of a member's remove button is "remove-" followed by the member id, and the delegate
    // gets the bare id.
    driver.tapId("remove-a3");
    driver.tap("-");
    // Operators are bit flags: add is 1 and remove is 2, joined with | above, but a tap reports
    // the single flag of its button.
    EXPECT_EQ(recorder->calls, (std::vector<std::string>{"remove a3", "operator 2"}));
}

}  // namespace
}  // namespace parlivo
