/*
 * Drives the share panel on a simulated screen and checks its layout, the text it hands to the
 * share service, what follows each result and how it closes. The fixture stores the link and
 * content addresses, then openPanel builds a panel sized from the current device and installed
 * clients, so a test sets those first. Taps travel from a tile through the panel to the shared
 * ShareService, whose preset answer decides the alert, the opened settings address and whether the
 * panel stays. The tests read the outcome from the service's call log, the application's opened
 * addresses and the view tree. The last two tests use ShareItem tiles without a panel.
 */
#include "foundation/popups/SharePopView.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "foundation/BaseViewController.h"
#include "foundation/ServerSettings.h"
#include "platform/core/Settings.h"
#include "platform/social/ShareService.h"
#include "platform/ui/Application.h"
#include "platform/ui/Screen.h"
#include "tests/support/screens/ScreenTest.h"

namespace parlivo {
namespace {

using ::testing::ElementsAre;

// Expected fallback when a panel gets no text or only whitespace. The comparison is exact, so a
// change to the panel's wording has to be repeated here.
constexpr const char* kSlogan = "无需磁带光盘，学生即可说纯正英语，全方位提高英语成绩。Pelmora正版出版品！";

class SharePopViewTest : public testing::ScreenTest {
  protected:
    void SetUp() override {
        ScreenTest::SetUp();
        // The link is expected both inside the message and as a separate share argument. The
        // public content address has no trailing slash, because the expected image address
        // continues with "/others/logo.png".
        Settings::shared().set(kShareLinkSetting, "http://127.0.0.1/books/");
        Settings::shared().set(kPublicContentSetting, "http://127.0.0.1/public");
    }

    // As the calling screens make it: at the bottom of the screen, as high as it says.
    std::shared_ptr<SharePopView> openPanel(const std::optional<std::string>& text = std::nullopt) {
        const ui::Rect screen = ui::Screen::mainScreen().bounds();
        window()->setFrame(screen);  // the device may have changed since the window was made
        showInNavigation(std::make_shared<BaseViewController>());
        // The height varies with the device and the installed clients, so both must be set before
        // this call; a later change would leave the frame with the wrong number of rows.
        const double height = SharePopView::heigthOfShareAction();
        auto panel = SharePopView::create({0, screen.size.height - height, screen.size.width, height});
        panel->setShareContent(text);
        panel->showPopView();
        driver.settle();
        return panel;
    }

    // The tile as a finger finds it: by its title, tapped anywhere on it.
    void tapTile(const std::string& title) { driver.tap(driver.find(title)->superview()); }
    static ShareService& service() { return ShareService::shared(); }
    // Returns the newest logged call of whatever kind, or an empty string if there is none. Tests
    // that expect no share therefore search for the share prefix instead of expecting an empty
    // log.
    std::string lastShare() const {
        const auto calls = service().callLog().calls();
        return calls.empty() ? "" : calls.back();
    }
};

TEST_F(SharePopViewTest, TilesRowsAndHeightFollowTheInstalledClientsAndTheDevice) {
    struct Case {
        ui::DeviceProfile device;
        bool wechat;
        bool qq;
        std::vector<std::vector<std::string>> rows;
        // One unit is 1/320 of the screen width on a phone and 1/768 on a tablet, so the expected
        // heights scale with the screen.
        double heightInUnits;
    };
    // Height is a 10 unit top margin, then tile height plus 10 for each row, then the cancel
    // button and 10 below it. A phone with two rows gives 10 + 2 * 100 + 38 + 10 = 258; a tablet
    // with one gives 10 + 120 + 50 + 10 = 190.
    const std::vector<Case> cases = {
        {ui::DeviceProfile::Phone, false, false, {{"新浪微博", "邮件", "短信"}}, 158},
        {ui::DeviceProfile::Phone, false, true, {{"QQ", "新浪微博", "QQ空间"}, {"邮件", "短信"}}, 258},
        {ui::DeviceProfile::Phone,
         true,
         true,
         {{"微信好友", "微信朋友圈", "QQ"}, {"新浪微博", "QQ空间", "邮件"}, {"短信"}},
         358},
        {ui::DeviceProfile::Tablet, false, false, {{"新浪微博", "邮件", "短信"}}, 190},
        {ui::DeviceProfile::Tablet,
         true,
         false,
         {{"微信好友", "微信朋友圈", "新浪微博", "邮件"}, {"短信"}},
         310},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(std::to_string(test.wechat) + std::to_string(test.qq) +
                     (test.device == ui::DeviceProfile::Tablet ? " tablet" : " phone"));
        ui::Screen::mainScreen().setProfile(test.device);
        service().setClientInstalled(SharePlatform::kWechat, test.wechat);
        service().setClientInstalled(SharePlatform::kQQ, test.qq);
        const bool tablet = test.device == ui::DeviceProfile::Tablet;
        const double width = ui::Screen::mainScreen().bounds().size.width;
        const double u = width / (tablet ? 768 : 320);
        const int columns = tablet ? 4 : 3;
        const double tileWidth = (tablet ? 90 : 70) * u;
        const double tileHeight = (tablet ? 110 : 90) * u;

        const auto panel = openPanel();
        EXPECT_DOUBLE_EQ(panel->frame().size.height, test.heightInUnits * u);
        // Runs on across the rows, because items() is one flat list in reading order. After the
        // loops it equals the expected number of tiles, which also catches surplus ones.
        std::size_t k = 0;
        for (std::size_t row = 0; row < test.rows.size(); ++row) {
            for (std::size_t column = 0; column < test.rows[row].size(); ++column, ++k) {
                // Must be an ASSERT: a missing tile would otherwise be indexed past the end of the
                // list.
                ASSERT_LT(k, panel->items().size());
                const auto& item = panel->items()[k];
                EXPECT_EQ(item->lal_platForm()->text(), test.rows[row][column]);
                // Each tile is centred in its column. On a 320 wide phone the pitch is 106.67, so
                // the first 70 wide tile starts at about 18.33.
                const double pitch = width / columns;
                EXPECT_EQ(item->frame(),
                          (ui::Rect{(pitch - tileWidth) / 2 + static_cast<double>(column) * pitch,
                                    10 * u + static_cast<double>(row) * (tileHeight + 10 * u), tileWidth,
                                    tileHeight}));
            }
        }
        EXPECT_EQ(panel->items().size(), k);
        const auto cancel = driver.find("取消")->superview();
        EXPECT_EQ(cancel->kindName(), "Button");
        EXPECT_EQ(cancel->frame(),
                  (ui::Rect{16 * u, 10 * u + static_cast<double>(test.rows.size()) * (tileHeight + 10 * u),
                            width - 32 * u, (tablet ? 50 : 38) * u}));
        panel->dismissPopView();
    }
}

TEST_F(SharePopViewTest, TheTextOrTheSloganGoesOutWithTheLinkAppendedOnlyForWeiboMailAndSms) {
    struct Case {
        std::optional<std::string> text;
        std::string tile;
        std::string shared;
    };
    const std::string link = "http://127.0.0.1/books/";
    // Two spaces join text and link, and the text is not trimmed: in the SMS case its own trailing
    // space makes three. A text of only whitespace, the ideographic space included, counts as
    // missing.
    const std::vector<Case> cases = {
        {std::nullopt, "新浪微博", std::string(kSlogan) + "  " + link},
        {" \n\u3000", "邮件", std::string(kSlogan) + "  " + link},
        {" 张老师邀请您加入班级 ", "短信", " 张老师邀请您加入班级   " + link},
        {" 张老师邀请您加入班级 ", "微信好友", " 张老师邀请您加入班级 "},
        {"", "QQ空间", kSlogan},
    };
    service().setClientInstalled(SharePlatform::kWechat, true);
    service().setClientInstalled(SharePlatform::kQQ, true);
    // A cancelled share raises no alert, so nothing covers the next round's panel.
    service().setShareAnswer(ShareResponseState::kCancel);
    for (const Case& test : cases) {
        SCOPED_TRACE(test.tile);
        const auto panel = openPanel(test.text);
        tapTile(test.tile);
        driver.settle();
        // The platform part is copied from the logged call itself, so the comparison below pins
        // the text, link and image address.
        const std::string platform = lastShare().substr(0, lastShare().find(','));
        EXPECT_EQ(lastShare(),
                  platform + ", " + test.shared + ", " + link + ", http://127.0.0.1/public/others/logo.png)");
        panel->dismissPopView();
    }
}

TEST_F(SharePopViewTest, EachResultEndsInItsAlertOrSettingsAddressAndOnlyACancelKeepsThePanel) {
    struct Case {
        std::string tile;
        int state;
        int errorCode;
        std::string title;
        std::string message;
        std::vector<std::string> buttons;
        std::string opened;
        bool stays;
    };
    // Code 201 raises no alert: SMS and mail each open their own settings address, and Weibo opens
    // nothing. Code 500 shows the service's message.
    const std::vector<Case> cases = {
        {"邮件", ShareResponseState::kSuccess, 0, "分享成功", "", {"确定"}, "", false},
        {"短信", ShareResponseState::kFail, 201, "", "", {}, "prefs:root=Store", false},
        {"邮件", ShareResponseState::kFail, 201, "", "", {}, "prefs:root=iCloud", false},
        {"新浪微博", ShareResponseState::kFail, 201, "", "", {}, "", false},
        {"新浪微博", ShareResponseState::kFail, 500, "分享失败", "授权已过期", {"OK"}, "", false},
        {"短信", ShareResponseState::kCancel, 0, "", "", {}, "", true},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.tile + " " + std::to_string(test.state) + " " + std::to_string(test.errorCode));
        // Every case supplies the same message, so the empty expectations prove that only the 500
        // failure displays it.
        service().setShareAnswer(test.state, test.errorCode, "授权已过期");
        // The list of opened addresses carries over between rounds, so only its growth is
        // compared.
        const std::size_t openedBefore = ui::Application::sharedApplication().openedURLs().size();
        const auto panel = openPanel();
        tapTile(test.tile);
        driver.settle();
        EXPECT_EQ(alertTitle(), test.title);
        EXPECT_EQ(alertMessage(), test.message);
        EXPECT_EQ(alertButtons(), test.buttons);
        const auto& opened = ui::Application::sharedApplication().openedURLs();
        EXPECT_EQ(opened.size() - openedBefore, test.opened.empty() ? 0u : 1u);
        if (!test.opened.empty() && !opened.empty()) {
            EXPECT_EQ(opened.back(), test.opened);
        }
        EXPECT_EQ(panel->superview() != nullptr, test.stays);
        EXPECT_EQ(driver.existsId("sharePopOverlay"), test.stays);
        // The alert has to be closed before the next round, which reads the alert state afresh.
        if (!test.buttons.empty()) {
            driver.pressAlertButton(test.buttons.front());
        }
        panel->dismissPopView();
    }
}

TEST_F(SharePopViewTest, TheDimmedAreaAndCancelCloseWithoutSharingAndThePanelShowsAgain) {
    const auto panel = openPanel();
    // A point near the top of the window, above the panel that sits at the bottom.
    driver.tapAt(window(), {160, 40});
    EXPECT_FALSE(driver.exists("新浪微博"));
    EXPECT_FALSE(driver.existsId("sharePopOverlay"));

    panel->showPopView();
    driver.tap("取消");
    EXPECT_FALSE(driver.exists("新浪微博"));

    panel->showPopView();
    EXPECT_TRUE(driver.exists("新浪微博"));
    // Searches the whole log, since it may hold calls other than shares.
    for (const auto& call : service().callLog().calls()) {
        EXPECT_EQ(call.find("ShareService.share("), std::string::npos) << call;
    }
}

TEST_F(SharePopViewTest, ATileTappedAfterThePanelIsGoneSharesNothing) {
    // With a success answer, a share that still went through would raise an alert, so the empty
    // button list below is meaningful.
    service().setShareAnswer(ShareResponseState::kSuccess);
    auto panel = openPanel();
    // Holding the tile keeps it alive after the panel is released. Its action is then called
    // directly, as it is no longer on screen to be tapped.
    const auto tile = panel->items().front();
    panel->dismissPopView();
    panel.reset();
    tile->shareAction();
    driver.settle();
    EXPECT_THAT(alertButtons(), ElementsAre());
    EXPECT_EQ(lastShare().find("ShareService.share("), std::string::npos);
}

TEST_F(SharePopViewTest, ATileShowsItsTitleTrimmedAndNoIconForABlankName) {
    struct Case {
        std::string title;
        std::string icon;
        std::string shown;
        bool hasIcon;
    };
    // Title and icon are judged separately: the title "null" shows as empty text while its icon
    // still loads.
    for (const Case& test : {Case{" 邮件\n", "sns_icon_18", "邮件", true},
                             Case{"null", "sns_icon_1", "", true}, Case{" \u3000", " ", "", false}}) {
        const auto tile = ShareItem::create({0, 0, 70, 90});
        tile->resetShowData_icon(test.title, test.icon);
        EXPECT_EQ(tile->lal_platForm()->text(), test.shown) << test.title;
        EXPECT_EQ(tile->imgV_platIcon()->image() != nullptr, test.hasIcon) << test.icon;
        // The 58 unit icon leaves 6 on either side of the 70 wide tile, and the title fills the
        // bottom 20, from 70 to 90.
        EXPECT_EQ(tile->imgV_platIcon()->frame(), (ui::Rect{6, 6, 58, 58}));
        EXPECT_EQ(tile->lal_platForm()->frame(), (ui::Rect{0, 70, 70, 20}));
    }
}

TEST_F(SharePopViewTest, ATileMadeWithAnActionRunsItInsteadOfTheShareHandler) {
    const auto screen = show(std::make_shared<BaseViewController>());
    std::vector<std::string> tapped;
    int handled = 0;
    for (const bool withAction : {true, false}) {
        const ui::Rect frame{0, 100, 70, 90};
        const auto tile =
            withAction
                ? ShareItem::create(frame, [&](ShareItem& item) { tapped.push_back(item.platForm_title()); })
                : ShareItem::create(frame);
        tile->resetShowData_icon("邮件", "sns_icon_18");
        // Set in both rounds, so the first one shows that the action replaces the handler and does
        // not merely run beside it.
        tile->setSucessHandlerOfShare([&] { ++handled; });
        screen->view()->addSubview(tile);
        driver.tap(tile);
        // Both tiles use the same frame, so the first must go before the second is tapped.
        tile->removeFromSuperview();
        EXPECT_EQ(tile->lal_platForm()->text(), "邮件");
    }
    EXPECT_THAT(tapped, ElementsAre("邮件"));
    EXPECT_EQ(handled, 1);
}

}  // namespace
}  // namespace parlivo
