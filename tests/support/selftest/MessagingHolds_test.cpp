// The messaging kit holds the completions of any service of a client, so a screen test sees the
// screen while a call is under way: the HUD stays up while the answer is held, however long the
// test waits, and goes with the answer.
#include <functional>
#include <memory>
#include <string>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "foundation/WithScreenRequests.h"
#include "platform/im/ImClient.h"
#include "platform/ui/Label.h"
#include "platform/widgets/ActivityHud.h"
#include "tests/support/messaging/MessagingScreenTest.h"
#include "tests/support/screens/TapButtons.h"

namespace parlivo::testing {
namespace {

// A screen that renames the team "class-1", turns the no-disturb period on and enters the chat
// room "r1", each under the HUD; its label says which answer came.
class CallingScreen : public WithScreenRequests<ui::ViewController> {
  public:
    void viewDidLoad() override {
        ui::ViewController::viewDidLoad();
        answered_ = ui::Label::create({20, 100, 280, 21});
        view()->addSubview(answered_);
        const auto device = ImClient::instance();
        addTapButton(*this, "改群名", 140, [this, device] {
            requests().call(&ImTeamService::updateTeamName, device->teamService(),
                            std::string("Class Renamed"), std::string("class-1"),
                            whenDone([this] { answered_->setText("改好了"); }).withHud());
        });
        addTapButton(*this, "免打扰", 190, [this, device] {
            ImPushSetting setting;
            setting.noDisturbing = true;
            requests().call(&ImPushService::updateSetting, device->pushService(), setting,
                            whenDone([this] { answered_->setText("已设置"); }).withHud());
        });
        addTapButton(*this, "进直播间", 240, [this, device] {
            requests().call(&ImChatroomService::enterChatroom, device->chatroomService(),
                            ImChatroomEnterRequest{"r1", "", ""},
                            whenDone([this](const ImChatroom& room, const ImChatroomMember&) {
                                answered_->setText("进了 " + room.name);
                            }).withHud());
        });
    }

  private:
    std::shared_ptr<ui::Label> answered_;
};

class MessagingHoldsTest : public MessagingScreenTest {};

TEST_F(MessagingHoldsTest, TheHudStaysWhileAServicesAnswerIsHeldAndGoesWithIt) {
    seedChatroom("r1", "bob", {});
    struct Case {
        const char* name;
        std::function<ImClientService&()> service;
        std::string button;
        std::string answer;
    };
    const std::vector<Case> cases{
        {"teams", [this]() -> ImClientService& { return *device->teamService(); }, "改群名", "改好了"},
        {"push", [this]() -> ImClientService& { return *device->pushService(); }, "免打扰", "已设置"},
        {"chat rooms", [this]() -> ImClientService& { return *device->chatroomService(); }, "进直播间",
         "进了 Room r1"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        show(std::make_shared<CallingScreen>());
        c.service().holdCompletions();
        driver.tap(c.button);
        ASSERT_TRUE(waitForIdle());
        EXPECT_TRUE(ActivityHud::isVisible()) << "the call is under way";
        EXPECT_FALSE(driver.exists(c.answer));

        c.service().releaseCompletions();
        ASSERT_TRUE(waitForIdle());
        EXPECT_FALSE(ActivityHud::isVisible());
        EXPECT_TRUE(driver.exists(c.answer));
    }
    // The rename was done while its answer waited.
    EXPECT_EQ(ImLocalService::shared()->team("class-1")->teamName, "Class Renamed");
}

}  // namespace
}  // namespace parlivo::testing
