// The request sender of the screens: what a reply, a refusal and a failure show, replies that
// arrive after the screen has gone, the kept screen, and reports from another thread.
#include "foundation/ScreenRequests.h"

#include <memory>
#include <string>
#include <thread>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "api/NetworkServiceUser.h"
#include "foundation/BaseViewController.h"
#include "foundation/views/HudTessal.h"
#include "platform/core/MainLoop.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/widgets/Hud.h"
#include "tests/support/screens/ScreenTest.h"

namespace parlivo {
namespace {

using ::testing::Not;
using testing::Reply;
using testing::ShowsText;

// Sends a verification code: "发送中" while the request runs, "已发送" once accepted. What it did
// on failure goes to `events`, which outlives the screen.
class SendCodeScreen : public BaseViewController {
  public:
    SendCodeScreen(bool kept, bool inAlert) : kept_(kept), inAlert_(inAlert) {}

    void viewDidLoad() override {
        BaseViewController::viewDidLoad();
        status_ = ui::Label::create({20, 100, 280, 21});
        view()->addSubview(status_);
        auto send = ui::Button::create({20, 140, 280, 44});
        send->setTitle_forState("发送", ui::ControlStateNormal);
        send->addTarget(weak_from_this(), ui::TouchUpInside, [this](ui::Control&) { sendCode(); });
        view()->addSubview(send);
    }

    std::shared_ptr<std::vector<std::string>> events = std::make_shared<std::vector<std::string>>();

  private:
    void sendCode() {
        HudTessal::showLoadingHUDAddedToView_tipStr_animated(view(), "发送中", true);
        auto reply = whenAccepted([this] {
                         Hud::hideAll(view(), false);
                         status_->setText("已发送");
                     })
                         // Before the tip: hiding the HUDs afterwards would take the tip away too.
                         .onFailure([this, events = events] {
                             Hud::hideAll(view(), false);
                             events->push_back("failure");
                         })
                         .onNoAnswer([events = events] { events->push_back("no answer"); })
                         .orTip("网络不给力");
        const auto sender = kept_ ? requests().keepingScreen() : requests();
        const auto send = [&sender](auto handling) {
            sender.send(NetworkServiceUser::requestUserCodeWithUser_withCodeType_success_failure,
                        "13800000000", 1, std::move(handling));
        };
        if (inAlert_) {
            send(std::move(reply).inAlert());
        } else {
            send(std::move(reply));
        }
    }

    bool kept_;
    bool inAlert_;
    std::shared_ptr<ui::Label> status_;
};

class ScreenRequestsTest : public testing::ScreenTest {
  protected:
    static constexpr const char* kSendCode = "user/sendRandCode.do";
};

TEST_F(ScreenRequestsTest, AnAcceptanceRunsTheHandlerARefusalShowsItsMessageAFailureTheTip) {
    struct Case {
        const char* name;
        Reply reply;
        std::string shown;
        std::vector<std::string> events;
    };
    const std::vector<Case> cases{
        {"accepted", Reply::envelope(true, Value()), "已发送", {}},
        {"refused", Reply::envelope(false, "发送太频繁"), "发送太频繁", {"failure"}},
        {"refused without a message", Reply::envelope(false, Value()), "操作失败", {"failure"}},
        {"no answer", Reply::withStatus(500), "网络不给力", {"failure", "no answer"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Held, so that the snapshot cannot meet the reply already handled.
        testing::ReplyGate gate;
        server.on("POST", apiPath(kSendCode), gate.hold(c.reply));
        const auto screen = show(std::make_shared<SendCodeScreen>(false, false));
        driver.tap("发送");
        EXPECT_THAT(driver.snapshot(), ShowsText("发送中"));

        gate.open();
        testing::waitForIdle();
        const std::string after = driver.snapshot();
        EXPECT_THAT(after, ShowsText(c.shown));
        EXPECT_THAT(after, Not(ShowsText("发送中")));
        EXPECT_EQ(*screen->events, c.events);
        EXPECT_TRUE(alertButtons().empty());
    }
}

TEST_F(ScreenRequestsTest, AReplyAfterTheScreenHasGoneIsDroppedUnlessTheScreenWasKept) {
    for (const bool kept : {false, true}) {
        SCOPED_TRACE(kept ? "kept" : "not kept");
        testing::ReplyGate gate;
        server.on("POST", apiPath(kSendCode), gate.hold(Reply::envelope(false, "发送太频繁")));
        auto screen = show(std::make_shared<SendCodeScreen>(kept, true));
        const auto events = screen->events;
        driver.tap("发送");

        // The user leaves: nothing but a kept request holds the screen now.
        const std::weak_ptr<SendCodeScreen> left = screen;
        screen.reset();
        show(std::make_shared<ui::ViewController>());
        EXPECT_EQ(left.expired(), !kept);

        gate.open();
        ASSERT_TRUE(testing::waitForIdle());
        EXPECT_EQ(alertTitle(), kept ? "发送太频繁" : "");
        EXPECT_EQ(*events, kept ? std::vector<std::string>{"failure"} : std::vector<std::string>{});
        EXPECT_TRUE(left.expired());  // a kept screen is let go once its reply has been handled
        if (kept) {
            driver.pressAlertButton("确定");
        }
    }
}

TEST_F(ScreenRequestsTest, AReportFromAnotherThreadRunsOnTheMainThreadWhileTheScreenLives) {
    auto screen = show(std::make_shared<SendCodeScreen>(false, false));
    std::vector<int> reports;
    bool allOnMain = true;
    const auto report = screen->requests().callback([&](int value) {
        allOnMain = allOnMain && MainLoop::main().isMainThread();
        reports.push_back(value);
    });
    const auto fromAnotherThread = [&](int value) { std::thread([&] { report(value); }).join(); };

    fromAnotherThread(1);
    EXPECT_TRUE(reports.empty());  // posted, not run on the reporting thread
    testing::waitForIdle();
    EXPECT_EQ(reports, std::vector<int>{1});

    screen.reset();
    show(std::make_shared<ui::ViewController>());
    fromAnotherThread(2);
    testing::waitForIdle();
    EXPECT_EQ(reports, std::vector<int>{1});
    EXPECT_TRUE(allOnMain);
}

}  // namespace
}  // namespace parlivo
