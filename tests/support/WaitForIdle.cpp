#include "tests/support/WaitForIdle.h"

#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/core/BusyRegistry.h"
#include "platform/core/MainLoop.h"
#include "platform/ui/Application.h"
#include "platform/ui/Driver.h"
#include "platform/ui/Snapshot.h"
#include "platform/ui/Window.h"

namespace parlivo::testing {

namespace {

// Most rounds of passes one look at the screen runs before it lets the loop wait: a layout that
// keeps marking views past them is a loop of its own, reported on time-out.
constexpr int kPassRounds = 100;

// The views of the tree still marked for the layout or the display pass, outermost first.
void collectMarked(const ui::View& view, std::vector<const ui::View*>& found) {
    if (view.needsLayout() || view.needsDisplay()) {
        found.push_back(&view);
    }
    for (const auto& child : view.subviews()) {
        collectMarked(*child, found);
    }
}

std::vector<const ui::View*> markedInKeyWindow() {
    std::vector<const ui::View*> found;
    if (const auto window = ui::Application::sharedApplication().keyWindow()) {
        collectMarked(*window, found);
    }
    return found;
}

bool keyWindowMarked() {
    return !markedInKeyWindow().empty();
}

// The marked views for a failure message: the first few, each with the pass it waits for.
std::string describeMarked(const std::vector<const ui::View*>& views) {
    constexpr std::size_t kNamed = 3;
    std::string description;
    for (std::size_t i = 0; i < views.size() && i < kNamed; ++i) {
        description += (i == 0 ? "" : ", ") + ui::summaryOf(*views[i]) + " (" +
                       (views[i]->needsLayout() ? "layout" : "display") + ")";
    }
    if (views.size() > kNamed) {
        description += " and " + std::to_string(views.size() - kNamed) + " more";
    }
    return description;
}

}  // namespace

bool waitForIdle(double limitSeconds) {
    auto& loop = MainLoop::main();
    ui::Driver keyWindow;
    const bool idle = loop.runUntil(
        [&] {
            if (!BusyRegistry::isIdle(loop)) {
                return false;
            }
            // The passes until nothing is marked: a layout may mark views again (a cell that
            // grows its superview), and a pass may start work of its own (a cell that loads its
            // picture), waited for as any other.
            for (int round = 0; round < kPassRounds; ++round) {
                keyWindow.settleMidFlight();
                if (!keyWindowMarked()) {
                    break;
                }
            }
            return BusyRegistry::isIdle(loop) && !keyWindowMarked();
        },
        limitSeconds);
    if (!idle) {
        std::string busy = BusyRegistry::describeBusyParties();
        if (const auto marked = markedInKeyWindow(); busy.empty() && !marked.empty()) {
            busy = "nothing counted, but the layout passes keep marking views: " + describeMarked(marked);
        } else if (busy.empty()) {
            busy = "nothing counted, but the main loop keeps having work ready";
        }
        ADD_FAILURE() << "not idle within " << limitSeconds << " s; still busy: " << busy << "; the screen:\n"
                      << ui::snapshot();
    }
    return idle;
}

void failSettlesLeavingWorkInFlight() {
    ui::Driver::setSettleCheck([](const char* file, int line) {
        if (!BusyRegistry::isQuiet()) {
            ADD_FAILURE_AT(file, line)
                << "settled with work still in flight: " << BusyRegistry::describeBusyParties()
                << " (settle waits for no other thread: waitForIdle() waits for it, "
                   "settleMidFlight() looks while it is under way); the screen:\n"
                << ui::snapshot();
        }
    });
}

}  // namespace parlivo::testing
