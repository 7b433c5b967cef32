#pragma once

#include <memory>
#include <string>

#include "fixtures/BookPackageBuilder.h"
#include "foundation/store/DBInit.h"
#include "platform/ui/Screen.h"
#include "platform/ui/ViewController.h"
#include "study/BookStudyViewModel.h"
#include "study/ImageBrowerView.h"
#include "tests/support/screens/ScreenTest.h"

namespace parlivo::testing {

// The study pages on a tablet (768 × 1024, so the browser of the study screen is 768 × 896)
// over books built by the test. The default design is 1000 × 1400 and the default pictures
// 10 × 14 pixels, so a page picture lies at (64, 0, 640, 896) and the page factor is 0.64.
class StudyScreenTest : public ScreenTest {
  protected:
    static constexpr double kFactor = 0.64;
    static constexpr double kPictureX = 64;

    void SetUp() override {
        ScreenTest::SetUp();
        DBInit::dbInit();
        ui::Screen::mainScreen().setProfile(ui::DeviceProfile::Tablet);
        window()->setFrame(ui::Screen::mainScreen().bounds());
    }

    // Opens the written book's page browser (768 × 896) at `position` on a plain screen.
    std::shared_ptr<ImageBrowerView> openBrowser(const std::string& bookCode, std::int64_t position = 0) {
        model = std::make_shared<BookStudyViewModel>("42", bookCode);
        host = std::make_shared<ui::ViewController>();
        show(host);
        browser = ImageBrowerView::create({0, 0, 768, 896}, model, position);
        host->view()->addSubview(browser);
        driver.settle();
        return browser;
    }

    // Where a rectangle of the page design lands on a default picture.
    static ui::Rect onPage(double x, double y, double width, double height) {
        return {x * kFactor + kPictureX, y * kFactor, width * kFactor, height * kFactor};
    }

    // Equal up to the rounding of the factor.
    static void expectNear(const ui::Rect& actual, const ui::Rect& expected) {
        EXPECT_NEAR(actual.origin.x, expected.origin.x, 1e-9);
        EXPECT_NEAR(actual.origin.y, expected.origin.y, 1e-9);
        EXPECT_NEAR(actual.size.width, expected.size.width, 1e-9);
        EXPECT_NEAR(actual.size.height, expected.size.height, 1e-9);
    }

    std::shared_ptr<BookStudyViewModel> model;
    std::shared_ptr<ui::ViewController> host;
    std::shared_ptr<ImageBrowerView> browser;
};

}  // namespace parlivo::testing
