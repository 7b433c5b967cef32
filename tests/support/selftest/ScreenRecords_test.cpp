// What a screen test reads of what has come and gone: the alerts shown and their text fields,
// and the toasts shown (each test starts with none: tests/platform/ui and widgets show the reset).
#include <memory>
#include <string>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/ui/ViewController.h"
#include "platform/widgets/BlockAlert.h"
#include "platform/widgets/Toast.h"
#include "tests/support/screens/ScreenTest.h"

namespace parlivo::testing {
namespace {

using ::testing::Not;

class ScreenRecordsTest : public ScreenTest {};

TEST_F(ScreenRecordsTest, AnAlertAskingForANameIsTypedIntoAndCountedOnceItHasGone) {
    show(std::make_shared<ui::ViewController>());
    std::string named;
    const auto alert =
        BlockAlert::create("", "修改群名称", "取消", {"确认"}, [&](ui::AlertView& shown, int index) {
            named = index == 1 ? shown.textFieldAtIndex(0)->text() : "";
        });
    alert->setAlertViewStyle(ui::AlertView::Style::PlainTextInput);
    alert->textFieldAtIndex(0)->setPlaceholder("群名称");
    alert->show();
    EXPECT_THAT(driver.snapshot(), ShowsText("群名称"));
    EXPECT_EQ(alertsShown(), 1U);
    EXPECT_EQ(alertsEverShown(), 1U);

    driver.typeInto("群名称", "英语角");
    pressAlertButton("确认");
    EXPECT_EQ(named, "英语角");
    EXPECT_EQ(alertsShown(), 0U) << "none up";
    EXPECT_EQ(alertsEverShown(), 1U) << "one came and went";
}

TEST_F(ScreenRecordsTest, AToastThatHasGoneIsReadWithTheScreenItStoodOn) {
    const auto screen = show(std::make_shared<ui::ViewController>());
    Toast::showAt(screen->view(), "保存成功", 2.0, "bottom");
    driver.advanceClock(2.1);
    EXPECT_THAT(driver.snapshot(), Not(ShowsText("保存成功")));
    ASSERT_EQ(Toast::everShown().size(), 1U);
    EXPECT_EQ(Toast::everShown().front().text, "保存成功");
    EXPECT_EQ(Toast::everShown().front().view.lock(), screen->view());
}

}  // namespace
}  // namespace parlivo::testing
