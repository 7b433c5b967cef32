/*
 * Checks the process-wide activity HUD, whose static calls put a single Hud over the current key
 * window. The tests make a key window, call the static functions, and look at the result through
 * Hud::allForView and isVisible. Later calls update the HUD that is already up, and a change of
 * key window moves it at the next show.
 */
#include "platform/widgets/ActivityHud.h"

#include <memory>

#include <gtest/gtest.h>

#include "platform/core/SingleInstance.h"
#include "platform/ui/Application.h"
#include "platform/ui/Window.h"
#include "platform/widgets/Hud.h"
#include "tests/support/SandboxTest.h"

namespace parlivo {
namespace {

class ActivityHudTest : public parlivo::testing::SandboxTest {
  protected:
    // Each call creates a further window and makes it key, so a second call takes that role from
    // the first.
    static std::shared_ptr<ui::Window> keyWindow() {
        auto window = ui::Window::create();
        window->makeKeyAndVisible();
        return window;
    }
};

TEST_F(ActivityHudTest, WithoutAKeyWindowNothingShows) {
    // With no window to attach to, the calls are ignored without an error, and dismissing is
    // accepted too.
    ActivityHud::show();
    ActivityHud::showProgress(0.5F);
    EXPECT_FALSE(ActivityHud::isVisible());
    ActivityHud::dismiss();
}

TEST_F(ActivityHudTest, OneHudOverTheKeyWindowChangesWithEachCall) {
    const auto window = keyWindow();
    ActivityHud::showWithStatus("正在转换");
    ASSERT_TRUE(ActivityHud::isVisible());
    auto huds = Hud::allForView(window);
    // An assertion, because front() on an empty vector is undefined behaviour.
    ASSERT_EQ(huds.size(), 1U);
    const auto hud = huds.front();
    EXPECT_EQ(hud->mode(), HudMode::Indeterminate);
    EXPECT_EQ(hud->labelText(), "正在转换");
    EXPECT_FALSE(hud->isUserInteractionEnabled());  // the screen under it stays usable

    ActivityHud::showProgress(0.4F);
    EXPECT_EQ(Hud::allForView(window).size(), 1U);
    EXPECT_EQ(hud->mode(), HudMode::AnnularDeterminate);
    EXPECT_EQ(hud->progress(), 0.4F);
    // A call without a status clears the earlier text. The checks go through the same hud pointer,
    // which shows that the object was changed and not replaced.
    EXPECT_EQ(hud->labelText(), "");

    ActivityHud::showProgress_status(0.6F, "下载中");
    EXPECT_EQ(hud->labelText(), "下载中");

    ActivityHud::dismiss();
    EXPECT_FALSE(ActivityHud::isVisible());
    EXPECT_TRUE(Hud::allForView(window).empty());
    ActivityHud::dismiss();  // twice is harmless
}

TEST_F(ActivityHudTest, ItMovesToANewKeyWindow) {
    const auto first = keyWindow();
    ActivityHud::show();
    const auto second = keyWindow();
    // The HUD does not follow the key window by itself in this test: this second show moves it,
    // leaving none behind on the first.
    ActivityHud::show();
    EXPECT_TRUE(Hud::allForView(first).empty());
    EXPECT_EQ(Hud::allForView(second).size(), 1U);
}

TEST_F(ActivityHudTest, AHudWhoseWindowWentIsNotVisible) {
    {
        // The inner scope drops the test's own reference to the window, which would otherwise keep
        // it alive past the reset below.
        const auto window = keyWindow();
        ActivityHud::show();
        EXPECT_TRUE(ActivityHud::isVisible());
    }
    // The application may still hold the window; when it lets go, the HUD goes with it.
    SingleInstance<ui::Application>::reset();
    EXPECT_FALSE(ActivityHud::isVisible());
}

}  // namespace
}  // namespace parlivo
