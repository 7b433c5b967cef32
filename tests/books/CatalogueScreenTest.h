#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "fixtures/CatalogueReplies.h"
#include "foundation/BaseViewController.h"
#include "platform/ui/Button.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Screen.h"
#include "tests/books/BookGridExpectations.h"
#include "tests/support/screens/ScreenTest.h"

namespace parlivo::testing {

inline const std::string kCatalogueScreenPath = std::string("/api/v3/") + endpoint::kCatalogue;

// Three books a category, named "书<category>-<n>", the categories in the order given.
inline std::vector<CatalogueBook> catalogueOfThreeBooksEach(const std::vector<std::string>& categories) {
    std::vector<CatalogueBook> books;
    for (const auto& category : categories) {
        for (int i = 1; i <= 3; ++i) {
            const std::string code = category + "-" + std::to_string(i);
            books.push_back({category, code, "书" + code, ""});
        }
    }
    return books;
}

// A catalogue screen of either generation, pushed over a first screen once the catalogue is
// served; each test's fixture says how a category is chosen before the screen shows.
template <class Controller>
class CatalogueScreenTest : public ScreenTest {
  protected:
    void open(const Reply& reply, std::int32_t category = 0) {
        server.on("GET", kCatalogueScreenPath, reply);
        first = std::make_shared<BaseViewController>();
        screen = std::make_shared<Controller>();
        preselectCategory(category);
        navigation = showInNavigation(first);
        navigation->pushViewController_animated(screen, false);
        waitForIdle();
    }
    void open(const std::vector<std::string>& categories, std::int32_t category = 0) {
        open(Reply::envelope(true, catalogueData(catalogueOfThreeBooksEach(categories))), category);
    }
    virtual void preselectCategory(std::int32_t category) = 0;

    // The bar's titles, the marked one with "*".
    std::vector<std::string> barTitles() const {
        std::vector<std::string> titles;
        const auto bar = screen->viewStore()->viewSegment();
        if (!bar) {
            return titles;
        }
        for (const auto& view : bar->subviews()) {
            if (const auto button = std::dynamic_pointer_cast<ui::Button>(view)) {
                titles.push_back(button->currentTitle().value_or("") + (button->isSelected() ? "*" : ""));
            }
        }
        return titles;
    }

    // A catalogue that could not be had: no bar, and the alert whose button leaves the screen.
    void checkNoCatalogueAlertsAndLeaves() {
        EXPECT_TRUE(barTitles().empty());
        EXPECT_EQ(alertMessage(), "网络异常，未获取到相关数据");
        driver.pressAlertButton("确定");
        EXPECT_EQ(navigation->viewControllers().size(), 1u);
    }
    // The loading tip shows while a refresh is asked for, not while the screen first loads.
    void checkOnlyARefreshShowsTheLoadingTip() {
        open({"1l"});
        EXPECT_FALSE(driver.exists("正在刷新..."));
        screen->refreshResourceData();
        EXPECT_TRUE(driver.exists("正在刷新..."));
        waitForIdle();
        EXPECT_FALSE(driver.exists("正在刷新..."));
    }
    // Opens a catalogue of one category on a phone and on a tablet: the grid holds three covers a
    // row, of the device's size and left margin. `alsoCheck` runs on each device.
    void checkThreeCoversARowOnPhoneAndTablet(const std::function<void()>& alsoCheck = [] {}) {
        struct Case {
            ui::DeviceProfile profile;
            ui::Size item;
            double left;
        };
        for (const auto& [profile, item, left] : {Case{ui::DeviceProfile::Phone, {90, 135}, 10},
                                                  Case{ui::DeviceProfile::Tablet, {166, 249}, 50}}) {
            SCOPED_TRACE(static_cast<int>(profile));
            ui::Screen::mainScreen().setProfile(profile);
            open({"1l"});
            expectFirstRowOfThree(*screen->viewStore()->booksCollectView(), item, left);
            alsoCheck();
        }
    }

    std::shared_ptr<BaseViewController> first;
    std::shared_ptr<Controller> screen;
    std::shared_ptr<BaseNavigationController> navigation;
};

}  // namespace parlivo::testing
