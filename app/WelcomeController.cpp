#include "app/WelcomeController.h"

#include <cmath>

#include "app/TabBarMainController.h"
#include "foundation/views/UIButtonCreations.h"
#include "foundation/views/UIImageViewCreation.h"
#include "platform/core/Text.h"
#include "platform/core/UserDefaults.h"
#include "platform/ui/Image.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Window.h"

namespace parlivo {

namespace {

constexpr int kPictureCount = 3;
constexpr double kDisappearDuration = 3.0;

}  // namespace

void WelcomeController::viewDidLoad() {
    BaseViewController::viewDidLoad();
    const ui::Size size = view()->bounds().size;
    const double width = size.width;
    const double height = size.height;
    const ui::Size screen = ui::Screen::mainScreen().bounds().size;

    scrollerView_ = ui::ScrollView::create({0, 0, width, height});
    view()->addSubview(scrollerView_);

    count_ = kPictureCount;
    for (int index = 0; index < count_; ++index) {
        scrollerView_->addSubview(UIImageViewCreation::createImageViewWithFrame_backgroundColor_image(
            {width * index, 0, width, height}, ui::Color::clearColor(),
            ui::Image::imageNamed(welcomeImgS(index + 1))));
    }
    scrollerView_->setContentSize({width * count_, height});
    scrollerView_->setShowsHorizontalScrollIndicator(false);
    scrollerView_->setPagingEnabled(true);
    scrollerView_->setBounces(false);
    scrollerView_->setDelegate(
        std::static_pointer_cast<ui::ScrollViewDelegate>(sharedAs<WelcomeController>()));

    // The root screen has no navigation bar above it; inside a stack the button keeps clear of it.
    const auto navigation = navigationController();
    const double barHeight = navigation ? navigation->navigationBar()->frame().size.height : 0;
    const double buttonWidth = screen.width * 400 / 1024;
    endWelcomeBtn_ = UIButtonCreations::createButtonwithFrame_backgroundColor_image(
        {2.5 * width - screen.width * 200 / 1024, screen.height - barHeight - 20 - screen.height * 190 / 1024,
         buttonWidth, screen.height * 65 / 1024},
        ui::Color::colorWithWhite_alpha(1, 0), nullptr);
    endWelcomeBtn_->setAccessibilityIdentifier("endWelcomeBtn");
    endWelcomeBtn_->setHidden(true);
    endWelcomeBtn_->addTarget(weak_from_this(), ui::TouchUpInside,
                              [this](ui::Control&) { gotoMainAppAction(); });
    scrollerView_->addSubview(endWelcomeBtn_);

    control_ = ui::PageControl::create();
    control_->setNumberOfPages(count_);
    control_->setBounds({0, 0, 200, 50});
    control_->setCenter({width / 2, height - 50});
    control_->setCurrentPage(0);
}

std::string WelcomeController::welcomeImgS(int number) const {
    return welcomeImageNameForMode(ui::Screen::mainScreen().currentModeSize(), number);
}

std::string WelcomeController::welcomeImageNameForMode(ui::Size mode, int number) {
    const auto is = [&](double width, double height) { return mode.width == width && mode.height == height; };
    const char* pattern = "1536_2048_0%d.png";
    if (is(320, 480)) {
        pattern = "320_480_0%d.png";
    } else if (is(640, 960)) {
        pattern = "640_960_0%d.png";
    } else if (is(640, 1136)) {
        pattern = "640_1136_0%d.png";
    } else if (is(750, 1334)) {
        pattern = "750_1334_0%d.png";
    } else if (is(1125, 2001) || is(1242, 2208)) {
        pattern = "1242_2208_0%d.png";
    }
    return text::format(pattern, number);
}

void WelcomeController::scrollViewDidEndDecelerating(ui::ScrollView& scrollView) {
    const double offset = scrollView.contentOffset().x;
    control_->setCurrentPage(
        static_cast<int>(std::floor(offset / ui::Screen::mainScreen().bounds().size.width)));
    control_->setCurrentPage(static_cast<int>(std::floor(offset / scrollView.frame().size.width)));
    if (control_->currentPage() == 2) {
        endWelcomeBtn_->setHidden(false);
    }
}

void WelcomeController::gotoMainAppAction() {
    // The window drops this screen when its root changes; stay alive until the hand-over ends.
    const auto keepAlive = sharedAs<WelcomeController>();
    UserDefaults::standardUserDefaults().setBool(kEverLaunchedKey, true);
    const auto window = std::dynamic_pointer_cast<ui::Window>(view()->window());
    view()->removeFromSuperview();
    if (window) {
        window->setRootViewController(TabBarMainController::sharedMainTabBar());
    }
}

void WelcomeController::scrollViewDisappear() {
    const ui::Size size = view()->bounds().size;
    ui::View::animateWithDuration_animations_completion(
        kDisappearDuration,
        [&] {
            scrollerView_->setCenter({size.width / 2, 1.5 * size.height});
        },
        weak_from_this(), [this](bool) { gotoMainAppAction(); });
}

}  // namespace parlivo
