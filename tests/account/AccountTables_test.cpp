// The grouped tables of the personal tab and the screens it leads to: their rows run from edge
// to edge, also rows handed out again after a scroll.
#include <functional>

#include <gtest/gtest.h>

#include "account/screens/AddSchoolViewController.h"
#include "account/screens/BindAccountViewController.h"
#include "account/screens/ChangePsdViewController.h"
#include "account/screens/SecurityViewController.h"
#include "account/screens/UserInfoViewController.h"
#include "platform/ui/TableView.h"
#include "tests/account/ProfileScreenTest.h"

namespace parlivo {
namespace {

// The base fixture supplies sign-in, push, personalStack and the driver. This class adds only the
// search for a screen's table.
class AccountTablesTest : public testing::ProfileScreenTest {
  protected:
    // Only the direct subviews are searched and the first table wins. A table nested deeper gives
    // null, which the caller's assertion reports.
    static std::shared_ptr<ui::TableView> tableIn(const ui::View& view) {
        for (const auto& child : view.subviews()) {
            if (auto table = std::dynamic_pointer_cast<ui::TableView>(child)) {
                return table;
            }
        }
        return nullptr;
    }
};

TEST_F(AccountTablesTest, EveryRowShownRunsFromEdgeToEdge) {
    signInStoredUser({{"mobilePhone", "13800000000"}});
    TabBarMainController::sharedMainTabBar()->setSelectedIndex(3);
    testing::waitForIdle();
    struct Case {
        const char* name;
        std::function<std::shared_ptr<ui::ViewController>()> make;  // none: the tab's own screen
    };
    const std::vector<Case> cases{
        {"personal tab", nullptr},
        {"profile", [] { return std::make_shared<UserInfoViewController>(); }},
        {"account security", [] { return std::make_shared<SecurityViewController>(); }},
        {"password change", [] { return std::make_shared<ChangePsdViewController>(); }},
        {"phone binding", [] { return std::make_shared<BindMobileViewController>(); }},
        {"add school", [] { return std::make_shared<AddSchoolViewController>(); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The case without a factory checks the bottom screen of the personal stack, which
        // selecting tab 3 has already put on show. The others are pushed on top of it.
        const auto screen = c.make ? push(c.make()) : personalStack()->viewControllers().front();
        const auto table = tableIn(*screen->view());
        // A failed ASSERT leaves the whole test, so the cases after it do not run.
        ASSERT_TRUE(table);
        for (const double drag : {0.0, 200.0}) {  // then the rows that a drag brings, reused or new
            if (drag > 0) {
                driver.scroll(table, {0, drag});
            }
            const auto cells = table->visibleCells();
            // Without this check a table with no visible rows would pass, because the loop below
            // would compare nothing.
            ASSERT_FALSE(cells.empty());
            for (const auto& cell : cells) {
                // Margins and separator inset must both equal a default EdgeInsets. The index path
                // in the message tells which row broke the rule.
                EXPECT_EQ(cell->effectiveLayoutMargins(), ui::EdgeInsets())
                    << ui::toString(*table->indexPathForCell(*cell));
                EXPECT_EQ(cell->separatorInset(), ui::EdgeInsets())
                    << ui::toString(*table->indexPathForCell(*cell));
            }
        }
        // Each case has to begin at the root, since the first one reads the bottom screen and the
        // others push exactly one screen above it.
        personalStack()->popToRootViewControllerAnimated(false);
        testing::waitForIdle();
    }
}

}  // namespace
}  // namespace parlivo
