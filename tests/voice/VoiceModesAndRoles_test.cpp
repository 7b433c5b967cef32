// The voice screen's modes: the title pop-up, the toolbar of each mode and the role screen.
#include <memory>
#include <numbers>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/voice/VoiceScreenTest.h"
#include "voice/BestScoreView.h"
#include "voice/SelectRoleViewController.h"

namespace parlivo {
namespace {

// Drives the changes of mode as a user would, through the title's pop-up and the role screen that
// a dialogue presents over the voice screen. The helpers build books with a given number of roles
// and read the role grid back as button positions, which the tests compare with the layout they
// expect.
class VoiceModesTest : public testing::VoiceScreenTest {
  protected:
    // Through the title's pop-up.
    void switchTo(const std::string& mode) {
        driver.tap(screen->titleControl()->control());
        driver.tap(mode);
    }
    // Null while no role screen is presented, which the tests use as the check that it has closed.
    std::shared_ptr<SelectRoleViewController> roleScreen() const {
        return presentedScreen<SelectRoleViewController>(drawer);
    }
    std::vector<double> roleButtonLefts() const {
        std::vector<double> lefts;
        for (const auto& view : roleScreen()->view()->subviews()) {
            // The width of 60 separates the role buttons from others on the screen. The positions
            // come in the order of the subviews, so a second row follows the first.
            if (view->kindName() == "Button" && view->frame().size.width == 60) {
                lefts.push_back(view->frame().origin.x);
            }
        }
        return lefts;
    }
    static testing::VoiceData roles(int count) {
        testing::VoiceData voice;
        for (int i = 0; i < count; ++i) {
            voice.role("Role " + std::to_string(i));
        }
        // The first sentence belongs to the first role and the second to the last: with three
        // roles, row 1 is read by role 2.
        return voice.sentence(0, "Sentence one.").sentence(count - 1, "Sentence two.");
    }
};

TEST_F(VoiceModesTest, TheToolbarFollowsTheModeAndKeepsTheSubMode) {
    writeBook(roles(2));
    open("自读");
    struct Case {
        const char* mode;
        const char* start;
        bool roleControl;
        bool segments;
    };
    // 背课文 comes twice with other modes between, so the sub-mode chosen on the first visit has to
    // last through them.
    for (const auto& [mode, start, roleControl, segments] :
         {Case{"背课文", "开始背课文", false, true}, Case{"对话", "开始对话", true, false},
          Case{"跟读", "开始跟读", false, false}, Case{"背课文", "开始背课文", false, true},
          Case{"自读", "开始自读", false, false}}) {
        SCOPED_TRACE(mode);
        switchTo(mode);
        // Entering 对话 brings up the role screen, which must be confirmed before the toolbar can be
        // checked.
        if (roleScreen()) {
            driver.tap(roleScreen()->selectLabel());  // confirm the first role
        }
        EXPECT_EQ(screen->titleControl()->titleLabel()->text(), mode);
        EXPECT_TRUE(screen->titleControl()->arrow()->transform() == ui::AffineTransform::identity());
        EXPECT_EQ(startText(), start);
        EXPECT_EQ(driver.exists("更改角色"), roleControl);
        EXPECT_EQ(driver.exists("提示模式"), segments);
        if (segments && std::string(mode) == "背课文" && screen->reciteMode() == 0) {
            chooseSubMode(2);
        }
        if (segments) {
            EXPECT_EQ(screen->toolbar()->reciteSegment()->selectedSegmentIndex(), 2);
        }
    }
}

TEST_F(VoiceModesTest, TheTitlePopUpTurnsTheArrowAndReappliesAMode) {
    writeBook(roles(2));
    open("自读");
    // An open row gives the repeated choice of 自读 something to close.
    openRow(1);
    driver.tap(screen->titleControl()->control());
    EXPECT_TRUE(screen->titleControl()->arrow()->transform() ==
                ui::AffineTransform::makeRotation(std::numbers::pi));
    driver.tap("自读");  // the same mode again: applied anew, rows closed
    EXPECT_TRUE(screen->titleControl()->arrow()->transform() == ui::AffineTransform::identity());
    EXPECT_EQ(screen->previousOpenedCell(), VoiceEvalViewController::kNoRowOpen);
    // A mode change closes the best scores.
    driver.tap("最好纪录");
    ASSERT_TRUE(screen->bestScoreView()->superview());
    switchTo("跟读");
    EXPECT_FALSE(screen->bestScoreView()->superview());
}

TEST_F(VoiceModesTest, RoleGridsAreCentredRowsOfFour) {
    const double half = ui::Screen::mainScreen().bounds().size.width / 2;
    struct Case {
        int roles;
        std::vector<double> lefts;
    };
    // Buttons are 60 wide and 80 apart, so a row of n starts at half - (80n - 20) / 2: 110 left of
    // the middle for three, 150 for four. Five roles make a full row and one button centred by
    // itself at half - 30.
    for (const auto& [count, lefts] : {Case{3, {half - 110, half - 30, half + 50}},
                                       Case{5, {half - 150, half - 70, half + 10, half + 90, half - 30}},
                                       Case{2, {half - 70, half + 10}}}) {
        SCOPED_TRACE(count);
        writeBook(roles(count));
        open("对话");
        ASSERT_TRUE(roleScreen());
        EXPECT_EQ(roleButtonLefts(), lefts);
        // Confirming without a tap chooses the first role.
        EXPECT_EQ(roleScreen()->selectLabel()->text(), "Role 0");
        driver.tap(roleScreen()->selectLabel());
        EXPECT_FALSE(roleScreen());
        EXPECT_EQ(screen->roleId(), 0);
        // The role screen is already closed; this dismisses the voice screen, so that the next
        // count of roles gets a new one.
        host->dismissViewControllerAnimated_completion(false);
        driver.settle();
    }
}

TEST_F(VoiceModesTest, AChosenRoleIsConfirmedAndBackLeavesBothScreens) {
    writeBook(roles(3));
    open("对话");
    ASSERT_TRUE(roleScreen());
    for (const auto& view : roleScreen()->view()->subviews()) {
        // The tag is the index of the role, so 2 picks "Role 2".
        if (view->kindName() == "Button" && view->tag() == 2) {
            driver.tap(view);
        }
    }
    EXPECT_EQ(roleScreen()->selectLabel()->text(), "Role 2");
    driver.tap(roleScreen()->selectLabel());
    EXPECT_EQ(screen->roleId(), 2);
    // Row 1 is spoken by the last of the three roles, the one just confirmed.
    EXPECT_TRUE(cell(1)->isMyRole());

    driver.tap("更改角色");
    ASSERT_TRUE(roleScreen());
    // Going back leaves the voice screen too, not just the role screen, so the host presents
    // nothing afterwards.
    roleScreen()->backAction();
    driver.settle();
    EXPECT_FALSE(roleScreen());
    EXPECT_FALSE(host->presentedViewController());
    // The fixture still holds the dismissed screen, so its role can be read.
    EXPECT_EQ(screen->roleId(), 2) << "back keeps the role";
}

TEST_F(VoiceModesTest, WithoutRolesTheRoleScreenShowsNoneAndConfirmsTheFirst) {
    // Neither the book nor its sentence names a role, so the grid is empty and the confirm label
    // has no text, yet it can still be tapped and yields role 0.
    writeBook(testing::VoiceData().sentenceWithoutRoleId("Hello."));
    open("对话");
    ASSERT_TRUE(roleScreen());
    EXPECT_TRUE(roleButtonLefts().empty());
    EXPECT_EQ(roleScreen()->selectLabel()->text(), "");
    EXPECT_FALSE(roleScreen()->selectedRole()->image());
    driver.tap(roleScreen()->selectLabel());
    EXPECT_EQ(screen->roleId(), 0);
}

}  // namespace
}  // namespace parlivo
