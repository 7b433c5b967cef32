#pragma once

#include <memory>
#include <string>

#include "classes/ClassOfDetailController.h"
#include "classes/ClassTabBarController.h"
#include "platform/ui/Screen.h"
#include "tests/support/screens/ScreenTest.h"

namespace parlivo::testing {

// The class details tab as a user reaches it: the class list's class "四年级(1)班" (id 42)
// opened in the class tab bar over a navigation stack, on a phone or a tablet (the test's
// parameter). The details reply is whatever the test serves for its path before `open`.
class ClassDetailsTest : public ScreenTest, public ::testing::WithParamInterface<ui::DeviceProfile> {
  protected:
    static constexpr int kOpenedClassId = 42;
    static constexpr std::int32_t kDetailsUserId = 1001;
    void SetUp() override;

    // Signs in a user of the role and opens the class, as the class list does, without
    // waiting for the details request.
    std::shared_ptr<ClassOfDetailController> present(std::int32_t role, const Value& openedClass);
    // As present, with "四年级(1)班", once the details request has been answered.
    std::shared_ptr<ClassOfDetailController> open(std::int32_t role, const Value& openedClass);
    std::shared_ptr<ClassOfDetailController> open(std::int32_t role);
    // Taps an action row of the details ("编辑班级", "退出班级", "解散班级"), scrolling to it.
    void tapRow(const std::string& title);
    // The details' back button, which closes the class tab bar.
    void closeTabBar();
    // The class tab bar still shows over the class list.
    bool tabBarShown() const;

    std::shared_ptr<BaseNavigationController> host_;
    std::shared_ptr<ClassOfDetailController> details_;
};

}  // namespace parlivo::testing
