#include "tests/support/WaitForIdle.h"

#include <gtest/gtest.h>

#include "platform/core/BusyRegistry.h"
#include "platform/core/MainLoop.h"
#include "platform/ui/Driver.h"
#include "platform/ui/Snapshot.h"

namespace parlivo::testing {

bool waitForIdle(double limitSeconds) {
    auto& loop = MainLoop::main();
    ui::Driver keyWindow;
    const bool idle = loop.runUntil(
        [&] {
            if (!BusyRegistry::isIdle(loop)) {
                return false;
            }
            // A layout pass may start work of its own (a cell that loads its picture).
            keyWindow.settle();
            return BusyRegistry::isIdle(loop);
        },
        limitSeconds);
    if (!idle) {
        const std::string busy = BusyRegistry::describeBusyParties();
        ADD_FAILURE() << "not idle within " << limitSeconds << " s; still busy: "
                      << (busy.empty() ? "nothing counted, but the main loop keeps having work ready" : busy)
                      << "; the screen:\n"
                      << ui::snapshot();
    }
    return idle;
}

}  // namespace parlivo::testing
