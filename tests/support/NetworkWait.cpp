#include "tests/support/NetworkWait.h"

#include <gtest/gtest.h>

#include "platform/core/MainLoop.h"
#include "platform/net/HttpClient.h"
#include "platform/ui/Snapshot.h"

namespace parlivo::testing {

bool waitForNetwork(double limitSeconds) {
    auto& loop = MainLoop::main();
    const bool quiet = loop.runUntil(
        [&loop] { return HttpClient::transfersInFlight() == 0 && !loop.hasReadyWork(); }, limitSeconds);
    if (!quiet) {
        ADD_FAILURE() << "the network did not settle within " << limitSeconds << " s ("
                      << HttpClient::transfersInFlight() << " transfers in flight); the screen:\n"
                      << ui::snapshot();
    }
    return quiet;
}

}  // namespace parlivo::testing
