/*
 * Shows three alerts through the helpers, with one, two and three arguments, checks their texts
 * and closes them with their only button.
 */
#include "foundation/views/UIHelpers.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/ui/AlertPresentation.h"
#include "tests/support/SandboxTest.h"

namespace parlivo {
namespace {

class UIHelpersTest : public parlivo::testing::SandboxTest {};

TEST_F(UIHelpersTest, PlainAlertsHaveOneButton) {
    UIHelpers::showAlertWithTitle("提示");
    UIHelpers::showAlertWithTitle_msg("提示", "请输入正确的页数");
    UIHelpers::showAlertWithTitle_msg_buttonTitle("提示", "网络异常", "确定");
    const auto alerts = ui::visibleAlerts();
    // The loop indexes expected by the alert's position, so a fourth alert would read past its
    // end.
    ASSERT_EQ(alerts.size(), 3U);
    struct Expected {
        std::string message;
        std::string button;
    };
    const std::vector<Expected> expected{{"", "OK"}, {"请输入正确的页数", "OK"}, {"网络异常", "确定"}};
    // The list was copied before the presses, so closing an alert here does not shift the indices.
    for (std::size_t index = 0; index < alerts.size(); ++index) {
        EXPECT_EQ(alerts[index]->title(), "提示");
        EXPECT_EQ(alerts[index]->message(), expected[index].message);
        EXPECT_EQ(alerts[index]->buttonTitles(), std::vector<std::string>{expected[index].button});
        alerts[index]->pressButtonAtIndex(0);
    }
    EXPECT_TRUE(ui::visibleAlerts().empty());
}

}  // namespace
}  // namespace parlivo
