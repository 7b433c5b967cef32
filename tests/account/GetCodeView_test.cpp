// The verification-code button: its count-down on the manual clock, and the requests its taps
// send.
#include "account/views/GetCodeView.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "foundation/views/UIColorHex.h"
#include "platform/ui/ImageView.h"
#include "tests/support/screens/ScreenTest.h"

namespace parlivo {
namespace {

using testing::Reply;

class GetCodeViewTest : public testing::ScreenTest {
  protected:
    static constexpr const char* kSendCode = endpoint::kSendCode;

    // A code button configured and started as the forms do it: before its first drawing.
    std::shared_ptr<GetCodeView> showCodeView(std::int32_t timeDown, const std::string& account, bool start) {
        // Each call builds a new button on a new screen, so the cases of a loop share no
        // count-down.
        auto codeView = ui::make<GetCodeView>(ui::Rect{200, 100, 90, 40});
        codeView->setTimeDown(timeDown);
        codeView->setTelePhone(account);
        codeView->setTypeOfSender(1);
        // Without a start the button is idle and shows its ready title, so the first tap is not
        // swallowed by a running count-down.
        if (start) {
            codeView->openTimer();
        }
        auto screen = std::make_shared<ui::ViewController>();
        screen->view()->addSubview(codeView);
        show(screen);
        return codeView;
    }
    // Reads the colour two levels down, from the first subview of the first subview. Both must
    // exist and the inner one must have a background colour, so a change in the button's view tree
    // has to be followed here.
    ui::Color fill(const GetCodeView& codeView) const {
        return *codeView.subviews().front()->subviews().front()->backgroundColor();
    }
    static ui::Color hex(std::uint32_t value) { return UIColorHex::colorWithHex_alpha(value, 1); }
    int codeRequests() const { return static_cast<int>(requestsTo(kSendCode)); }
};

// The first number shown is one less than the length, and zero seconds is still shown for a full
// second before the button is ready. For 5 that is "4秒" at once, "1秒" at 3.5 s, "0秒" at 4.5 s and
// the ready title at 5.5 s. A length of 0 runs as 60 and starts at "59秒".
TEST_F(GetCodeViewTest, ACountDownShowsAtOnceEndsOnASecondOfZeroAndZeroMeansSixty) {
    struct Case {
        std::int32_t timeDown;
        std::string first, last;
        double length;
    };
    for (const auto& c : std::vector<Case>{{0, "59秒", "1秒", 60}, {5, "4秒", "1秒", 5}}) {
        SCOPED_TRACE(c.timeDown);
        const auto codeView = showCodeView(c.timeDown, "13800000000", true);
        EXPECT_TRUE(driver.exists(c.first));
        EXPECT_EQ(fill(*codeView), hex(0xCCCCCC));  // started before the first drawing
        // The half second keeps every check between two ticks, so none depends on what happens
        // exactly on a tick.
        driver.advanceClock(c.length - 1.5);
        EXPECT_TRUE(driver.exists(c.last));
        driver.advanceClock(1);
        EXPECT_TRUE(driver.exists("0秒"));
        driver.advanceClock(1);
        EXPECT_TRUE(driver.exists("获取验证码"));
        EXPECT_EQ(fill(*codeView), hex(0x99BFBE));
    }
}

TEST_F(GetCodeViewTest, TapsWhileCountingSendNothingAndATapWhenReadySendsAndCountsAgain) {
    server.on("POST", apiPath(kSendCode), Reply::envelope(true, Value()));
    const auto codeView = showCodeView(3, "13800000000", true);
    driver.tap(codeView);
    driver.tap(codeView);
    testing::waitForIdle();
    EXPECT_EQ(codeRequests(), 0);

    // Four seconds are more than the count of 3 needs to run out, so the next tap meets a ready
    // button.
    driver.advanceClock(4);
    ASSERT_TRUE(driver.exists("获取验证码"));
    driver.tap(codeView);
    EXPECT_TRUE(driver.exists("2秒"));  // counting before the reply
    driver.tap(codeView);
    testing::waitForIdle();
    // Still one request after two taps, as the second fell into the new count-down. A fatal check,
    // because the request is dereferenced below.
    ASSERT_EQ(codeRequests(), 1);
    const auto sent = server.lastRequest(apiPath(kSendCode));
    EXPECT_EQ(sent->formValue("type"), "1");
    EXPECT_EQ(sent->formValue("mobilePhone"), "13800000000");
    driver.advanceClock(3.5);
    EXPECT_TRUE(driver.exists("获取验证码"));
}

TEST_F(GetCodeViewTest, WithoutAnAccountTapsDoNothing) {
    // An account of spaces counts as none. The button is left idle, so it is the missing account
    // and not a count-down that stops the tap, and the ready title afterwards shows that no
    // count-down began.
    const auto codeView = showCodeView(0, "   ", false);
    driver.tap(codeView);
    testing::waitForIdle();
    EXPECT_EQ(codeRequests(), 0);
    EXPECT_TRUE(driver.exists("获取验证码"));
}

TEST_F(GetCodeViewTest, ARefusalOrAFailureIsATipAndTheCountDownRunsOn) {
    struct Case {
        Reply reply;
        std::string tip;
    };
    // A refusal shows the server's own text when it carries one and a general text when it carries
    // none. An HTTP error has a third text of its own.
    const std::vector<Case> cases{{Reply::envelope(false, "发送太频繁"), "发送太频繁"},
                                  {Reply::envelope(false, Value()), "操作失败"},
                                  {Reply::withStatus(500), "服务器未知错误，获取验证码失败"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.tip);
        server.on("POST", apiPath(kSendCode), c.reply);
        const auto codeView = showCodeView(0, "13800000000", false);
        driver.tap(codeView);
        testing::waitForIdle();
        EXPECT_THAT(driver.snapshot(), testing::ShowsText(c.tip));
        // One step serves both checks: 2.2 s outlast the tip and hold two ticks, which takes the
        // default count from 59 to 57. A count-down stopped or restarted by the bad reply would
        // show another number.
        driver.advanceClock(2.2);
        EXPECT_THAT(driver.snapshot(), ::testing::Not(testing::ShowsText(c.tip)));
        EXPECT_TRUE(driver.exists("57秒"));
    }
}

TEST_F(GetCodeViewTest, ARunningCountDownDoesNotKeepItsViewAlive) {
    auto codeView = showCodeView(0, "13800000000", true);
    const std::weak_ptr<GetCodeView> gone = codeView;
    // The superview holds a reference too, so the view has to leave it first. After the reset only
    // a strong reference held elsewhere, for instance by the running timer, could keep the view
    // alive.
    codeView->removeFromSuperview();
    codeView.reset();
    EXPECT_TRUE(gone.expired());
    driver.advanceClock(2);  // the ended timer fires no more
}

}  // namespace
}  // namespace parlivo
