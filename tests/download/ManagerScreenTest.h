#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "download/screens/V3_DownloadManagerControl.h"
#include "download/views/V3_UnitDownloadStateCell.h"
#include "foundation/BaseViewController.h"
#include "platform/net/ReachabilityMonitor.h"
#include "tests/support/packages/ModuleDownloadTest.h"
#include "tests/support/screens/ScreenTest.h"

namespace parlivo::testing {

// A module download manager screen over its real download service, on the manager shelf of
// user 7: "9C3" of five modules (most recently read), "9C4" with both modules present. Module
// transfers of "9C3" can be held after their first 4 KB, one gate per module.
template <class Screen>
class ModuleManagerScreenTest : public ScreenTest, public ModuleDownloadHarness {
  protected:
    ModuleManagerScreenTest() : ModuleDownloadHarness(server) {}
    void SetUp() override {
        ScreenTest::SetUp();
        startModuleDownloads();
        signInLocally(7);
        seedManagerShelf(7);
    }
    void TearDown() override {
        for (auto& [name, gate] : gates) {
            gate->open();
        }
        screen.reset();
        stopModuleDownloads();
        ScreenTest::TearDown();
    }

    // Pushed over a plain root, on the first book with its module list read.
    std::shared_ptr<Screen> openManager() {
        navigation = showInNavigation(std::make_shared<BaseViewController>());
        screen = std::make_shared<Screen>();
        navigation->pushViewController_animated(screen, false);
        driver.settleMidFlight();
        EXPECT_TRUE(eventually([&] { return unitTable()->numberOfRowsInSection(0) > 0; }));
        driver.settleMidFlight();
        return screen;
    }

    // Every module of "9C3" served, its transfer held until released.
    void holdModules() {
        for (const auto& name : kShelfModules) {
            gates[name] = std::make_unique<ReplyGate>();
            serveShelfModule(name, gates[name].get());
        }
    }
    void release(const std::string& name) { gates.at(name)->open(); }

    const std::shared_ptr<ui::TableView>& unitTable() {
        return screen->viewDownloadManager()->detailView()->bookUnitsTableView();
    }
    std::shared_ptr<ui::Button> allStateButton() {
        return screen->viewDownloadManager()->detailView()->btn_downloadsAllState();
    }
    std::size_t packageRequests(const std::string& name) const {
        return server.requestsTo(modulePackagePath(kShelfCode, name)).size();
    }
    static void setNetwork(int status) { ReachabilityMonitor::shared().setStatus(status); }

    std::shared_ptr<BaseNavigationController> navigation;
    std::shared_ptr<Screen> screen;
    std::map<std::string, std::unique_ptr<ReplyGate>> gates;
};

// The download manager screen over the module download manager.
class ManagerScreenTest : public ModuleManagerScreenTest<V3_DownloadManagerControl> {
  protected:
    std::shared_ptr<V3_UnitDownloadStateCell> unitRow(int row) {
        return std::dynamic_pointer_cast<V3_UnitDownloadStateCell>(
            unitTable()->cellForRowAtIndexPath({0, row}));
    }
    // The login user's row state of each "9C3" module, 0 for none.
    static std::vector<std::int64_t> states() {
        std::vector<std::int64_t> found;
        for (const auto& name : kShelfModules) {
            found.push_back(userState(name, kShelfCode).value_or(0));
        }
        return found;
    }
    static bool inFlight(const std::string& name, const std::string& code = kShelfCode) {
        return modules()->isModuleInFlightWithIdentity(identityOf(name, code));
    }
    // Modules of "9C3" whose address request, transfer or unpacking is under way.
    static int transfersRunning() {
        int running = 0;
        for (const auto& name : kShelfModules) {
            running += inFlight(name) ? 1 : 0;
        }
        return running;
    }
    // The transfer has started and is held at its gate.
    bool transferring(const std::string& name) const { return packageRequests(name) > 0 && inFlight(name); }
    std::vector<std::string> runningList(const std::string& code = kShelfCode) const {
        return *screen->controlOfManagerDownload()->conditionOfManagerOfidentity(code)->array_downloadUnit();
    }
    std::vector<std::string> waitingList(const std::string& code = kShelfCode) const {
        return *screen->controlOfManagerDownload()->conditionOfManagerOfidentity(code)->array_waitingUnit();
    }
};

}  // namespace parlivo::testing
