/*
 * Menus are opened on a page inside a test window, and the driver taps an item or a point outside.
 * An item's action appends its payload to chosen, so that list tells whether an action ran and for
 * which item. One menu is up at a time for the whole program, which is why isShowing() and
 * dismissMenu() are asked of the class and not of an object.
 */
#include "platform/widgets/PopupMenu.h"

#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/ui/Driver.h"
#include "tests/platform/ui/TestWindow.h"
#include "tests/support/SandboxTest.h"

namespace parlivo {
namespace {

class PopupMenuTest : public testing::SandboxTest {
  protected:
    std::shared_ptr<ui::View> menu(const std::vector<std::string>& titles) {
        std::vector<std::shared_ptr<PopupMenuItem>> items;
        for (const auto& title : titles) {
            auto item = PopupMenuItem::menuItem_image_target_action(
                title, nullptr, owner, [this](PopupMenuItem& sender) {
                    // The cast must name the exact type stored by setUserInfo, a std::string;
                    // std::any_cast throws std::bad_any_cast for another type.
                    chosen.push_back(std::any_cast<std::string>(sender.userInfo()));
                });
            item->setUserInfo("payload of " + title);
            items.push_back(item);
        }
        PopupMenu::showMenuInView_fromRect_menuItems(page, {100, 100, 40, 40}, items);
        return page;
    }

    std::shared_ptr<ui::View> window = ui::testing::makeWindow();
    std::shared_ptr<ui::View> page = ui::View::create({0, 0, 320, 568});
    // The items' target. The fixture keeps it in this pointer so that a test can let it go while a
    // menu is up.
    std::shared_ptr<int> owner = std::make_shared<int>();
    std::vector<std::string> chosen;
    // Members are initialised in the order of their declaration, so window must stay above the
    // driver that is built from it.
    ui::Driver driver{window};

    void SetUp() override {
        SandboxTest::SetUp();
        page->setUserInteractionEnabled(true);
        window->addSubview(page);
    }
};

TEST_F(PopupMenuTest, AChoiceClosesTheMenuThenRunsItsActionWithItsPayload) {
    menu({"听录音", "看动画"});
    EXPECT_TRUE(PopupMenu::isShowing());
    driver.tap("看动画");
    EXPECT_FALSE(PopupMenu::isShowing());
    EXPECT_FALSE(driver.exists("听录音"));
    EXPECT_EQ(chosen, std::vector<std::string>{"payload of 看动画"});
}

TEST_F(PopupMenuTest, OneMenuAtATimeClosedByATapOutsideOrFromAnywhere) {
    menu({"听录音"});
    // The first menu is not dismissed here: opening the second has to replace it.
    menu({"看动画"});
    EXPECT_FALSE(driver.exists("听录音"));
    driver.tapAt(window, {10, 500});
    EXPECT_FALSE(PopupMenu::isShowing());
    EXPECT_TRUE(chosen.empty());

    menu({"听录音"});
    PopupMenu::dismissMenu();
    EXPECT_FALSE(driver.exists("听录音"));
    PopupMenu::dismissMenu();  // nothing up: nothing happens
}

TEST_F(PopupMenuTest, AnItemWhoseTargetHasGoneDoesNothing) {
    menu({"听录音"});
    // This drops the fixture's hold on the target. The tap below still closes the menu, but the
    // action is skipped, so an item must not keep its target alive.
    owner.reset();
    driver.tap("听录音");
    EXPECT_TRUE(chosen.empty());
    EXPECT_FALSE(PopupMenu::isShowing());
}

}  // namespace
}  // namespace parlivo
