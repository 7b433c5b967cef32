// A complete screen test to copy: a screen built the way the application's screens are built,
// shown in a window, driven through the driver and read through the snapshot.
// ExampleRequestScreen_test.cpp goes on with a screen that talks to the server.
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/TextField.h"
#include "tests/support/screens/ScreenTest.h"

namespace parlivo {
namespace {

// Greets whoever types a name, on a second screen.
class GreetingScreen : public ui::ViewController {
  public:
    void viewDidLoad() override {
        ViewController::viewDidLoad();
        setTitle("问候");
        name_ = ui::TextField::create({20, 80, 280, 30});
        name_->setPlaceholder("名字");
        view()->addSubview(name_);

        auto button = ui::Button::create({20, 130, 280, 44});
        button->setTitle_forState("打招呼", ui::ControlStateNormal);
        button->addTarget(weak_from_this(), ui::TouchUpInside, [this](ui::Control&) { greet(); });
        view()->addSubview(button);
    }

  private:
    void greet() {
        auto answer = std::make_shared<ui::ViewController>();
        auto label = ui::Label::create({20, 80, 280, 21});
        label->setText("你好，" + name_->text());
        answer->view()->addSubview(label);
        navigationController()->pushViewController_animated(answer, true);
    }

    std::shared_ptr<ui::TextField> name_;
};

// ScreenTest gives the window, the driver and the fixture server; each test shows its screen.
class ExampleScreenTest : public testing::ScreenTest {
  protected:
    void SetUp() override {
        ScreenTest::SetUp();
        show(ui::NavigationController::withRootViewController(std::make_shared<GreetingScreen>()));
    }
};

TEST_F(ExampleScreenTest, GreetsTheTypedNameOnTheNextScreen) {
    driver.typeInto("名字", "小明");
    driver.tap("打招呼");

    EXPECT_TRUE(driver.exists("你好，小明"));
    EXPECT_FALSE(driver.exists("打招呼"));
    driver.tapId("back");
    EXPECT_TRUE(driver.exists("打招呼"));
}

TEST_F(ExampleScreenTest, FirstScreenAsASnapshot) {
    const std::string snapshot = driver.snapshot();
    EXPECT_NE(snapshot.find("TextField (20,80,280,30) \"名字\" [placeholder]"), std::string::npos)
        << snapshot;
    EXPECT_NE(snapshot.find("Button (20,130,280,44) \"打招呼\""), std::string::npos) << snapshot;
}

}  // namespace
}  // namespace parlivo
