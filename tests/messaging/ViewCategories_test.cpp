/*
 * Checks the view helpers that read and set a frame by centre and edge, then the lookups that
 * climb from a text field to its screen and to the focused view.
 */
#include <memory>

#include <gtest/gtest.h>

#include "messaging/UIResponderKOVAFirstResponder.h"
#include "messaging/UIViewKOVA.h"
#include "platform/ui/TextField.h"
#include "platform/ui/ViewController.h"
#include "platform/ui/Window.h"
#include "tests/support/ScreenTest.h"

namespace parlivo {
namespace {

using ViewCategoriesTest = testing::ScreenTest;

TEST_F(ViewCategoriesTest, CentreSettersMoveOneAxisOnly) {
    // The width of 40 puts centre 100 at x = 100 − 20 = 80, and centre 15 gives y = 15 − 15 = 0.
    auto view = ui::View::create({10, 20, 40, 30});
    UIViewKOVA::setCenterX(*view, 100);
    EXPECT_EQ(view->frame(), (ui::Rect{80, 20, 40, 30}));
    UIViewKOVA::setCenterY(*view, 15);
    EXPECT_EQ(view->frame(), (ui::Rect{80, 0, 40, 30}));
    EXPECT_EQ(UIViewKOVA::centerX(*view), 100);
    // A bottom of 100 moves the top to 70; the height stays 30.
    UIViewKOVA::setBottom(*view, 100);
    EXPECT_EQ(UIViewKOVA::top(*view), 70);
}

TEST_F(ViewCategoriesTest, TheOwningScreenAndTheFirstResponderAreFoundUpTheChain) {
    auto screen = std::make_shared<ui::ViewController>();
    show(screen);
    auto box = ui::View::create({0, 0, 200, 200});
    auto field = ui::TextField::create({10, 10, 100, 30});
    screen->view()->addSubview(box);
    box->addSubview(field);

    EXPECT_EQ(UIViewKOVA::viewController(*field), screen);
    // The window sits above the screen's view, so its own climb finds no controller.
    EXPECT_EQ(UIViewKOVA::viewController(*window()), nullptr);
    EXPECT_EQ(UIResponderKOVAFirstResponder::currentFirstResponder(), nullptr);

    ASSERT_TRUE(field->becomeFirstResponder());
    EXPECT_EQ(UIResponderKOVAFirstResponder::currentFirstResponder(), field);
    EXPECT_EQ(UIResponderKOVAFirstResponder::currentSecondResponder(), box);
}

}  // namespace
}  // namespace parlivo
