/*
 * Checks the sentences that ChatKit shows for team notifications, both as plain text and on
 * screen. The first test hands messages built by teamNotice straight to ChatKitUtil; the second
 * makes real changes through the team services of two devices and reads the open chat. Both depend
 * on the names that SetUp gives the provider: the device's own account reads as 你, a named account
 * by its name, and an account without a name by its id.
 */
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/chatkit/ChatKitSessionView.h"
#include "platform/chatkit/ChatKitUtil.h"
#include "platform/im/ImClient.h"
#include "platform/im/ImNotificationObject.h"
#include "platform/ui/NavigationController.h"
#include "tests/support/messaging/MessagingScreenTest.h"

namespace parlivo {
namespace {

using testing::codeOf;
using testing::ShowsText;
using testing::ShowsTextsInOrder;

const ImSession kNoticeClass = ImSession::make("class-1", ImSessionType::Team);

// The source serves twice, as the operation's sourceID and as the message's sender, so both agree
// in each notice built here. The team name stays empty except in the rename case, the one whose
// sentence quotes it.
std::shared_ptr<ImMessage> teamNotice(int operationType, const std::string& source,
                                      const std::vector<std::string>& targets,
                                      const std::string& teamName = "") {
    auto content = std::make_shared<ImTeamNotificationContent>();
    content->operationType = operationType;
    content->sourceID = source;
    content->targetIDs = targets;
    content->teamName = teamName;
    auto message = std::make_shared<ImMessage>();
    message->messageObject = std::make_shared<ImNotificationObject>(content);
    message->session = kNoticeClass;
    message->from = source;
    return message;
}

// Alice (the device) owns "Class One" with bob and carol; the provider names bob only.
class ChatKitTeamNoticesTest : public testing::MessagingScreenTest {
  protected:
    // With carol left out of the table, her account id appears in the expected texts, next to 鲍老师
    // for bob. The base SetUp has to come first, or the names could be written to a provider it
    // has yet to prepare.
    void SetUp() override {
        MessagingScreenTest::SetUp();
        provider->userNames = {{"bob", "鲍老师"}};
        provider->teamNames = {{"class-1", "Class One"}};
    }

    // The code starts at -1, so a completion that has not run once waitForIdle returns fails the
    // check just as an error does. The completion writes to a local by reference and must not run
    // after this returns.
    static void call(const std::function<void(ImCompletion)>& operation) {
        int code = -1;
        operation([&](const std::optional<ImError>& error) { code = codeOf(error); });
        testing::waitForIdle();
        EXPECT_EQ(code, 0);
    }
};

TEST_F(ChatKitTeamNoticesTest, ATeamNotificationReadsAsWhoDidWhatToWhom) {
    struct Case {
        std::shared_ptr<ImMessage> message;
        const char* shown;
    };
    // The source is not in each sentence: an invite names alice and then joins its targets with 、,
    // while ApplyPass and AddManager speak of the target alone. Operation type 42 matches none of
    // the named rows and gets the general sentence.
    const Case cases[] = {
        {teamNotice(ImTeamOperationTypeInvite, "alice", {"bob", "carol"}), "你邀请鲍老师、carol加入了群聊"},
        {teamNotice(ImTeamOperationTypeKick, "bob", {"alice"}), "鲍老师将你移出了群聊"},
        {teamNotice(ImTeamOperationTypeLeave, "carol", {}), "carol退出了群聊"},
        {teamNotice(ImTeamOperationTypeUpdate, "bob", {}, "新班名"), "鲍老师将群名称修改为新班名"},
        {teamNotice(ImTeamOperationTypeDismiss, "alice", {}), "你解散了群聊"},
        {teamNotice(ImTeamOperationTypeApplyPass, "alice", {"carol"}), "carol加入了群聊"},
        {teamNotice(ImTeamOperationTypeTransferOwner, "alice", {"bob"}), "你将群主转让给鲍老师"},
        {teamNotice(ImTeamOperationTypeAddManager, "alice", {"bob"}), "鲍老师被任命为管理员"},
        {teamNotice(ImTeamOperationTypeRemoveManager, "alice", {"bob"}), "鲍老师被取消了管理员身份"},
        {teamNotice(ImTeamOperationTypeAcceptInvitation, "carol", {"alice"}),
         "carol接受你的邀请，加入了群聊"},
        {teamNotice(42, "alice", {}), "群信息已更新"},
    };
    for (const auto& each : cases) {
        EXPECT_EQ(ChatKitUtil::messageTipContent(*each.message), each.shown);
        EXPECT_EQ(ChatKitUtil::messageSummary(*each.message), each.shown) << "the session list's line";
    }

    // The notification object has no content here, so there is no operation to describe and the
    // tip is empty, not the general sentence of type 42.
    const auto plain = std::make_shared<ImMessage>();
    plain->messageObject = std::make_shared<ImNotificationObject>();
    EXPECT_EQ(ChatKitUtil::messageTipContent(*plain), "") << "a notification of no team";
}

TEST_F(ChatKitTeamNoticesTest, AnotherMembersRenameShowsInTheOpenChatWhoseTitleCountsTheMembers) {
    auto screen = std::make_shared<ChatKitSessionView>(kNoticeClass);
    show(ui::NavigationController::withRootViewController(screen));
    // The name comes from the provider's table and the 3 counts alice, bob and carol.
    EXPECT_EQ(screen->title(), "Class One(3)");

    // The order of the two calls is the order of the notices expected on the screen below.
    call([&](ImCompletion done) { device->teamService()->addManagersToTeam("class-1", {"bob"}, done); });
    call([&](ImCompletion done) { phone->teamService()->updateTeamName("二班", "class-1", done); });
    driver.settle();

    EXPECT_THAT(driver.snapshot(), ShowsTextsInOrder({"鲍老师被任命为管理员", "鲍老师将群名称修改为二班"}));
    const auto atBob = phone->conversationService()->messagesInSession(kNoticeClass, nullptr, 10);
    // An assertion that stops the test, since back() on an empty list is undefined. The limit of
    // 10 leaves room for a surplus notice to show up in the count.
    ASSERT_EQ(atBob.size(), 2u) << "the notices reached bob's phone too";
    EXPECT_EQ(atBob.back()->messageType(), kImMessageTypeNotification);
}

}  // namespace
}  // namespace parlivo
