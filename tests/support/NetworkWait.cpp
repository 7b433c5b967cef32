/*
 * Pumps the main loop until the HTTP client, and for package downloads the unpacker too, has no
 * work left. Both waits hand their own end condition to one helper, which turns a timeout into a
 * test failure and a false answer.
 */
#include "tests/support/NetworkWait.h"

#include <functional>

#include <gtest/gtest.h>

#include "download/engine/PackageUnpacker.h"
#include "platform/core/MainLoop.h"
#include "platform/net/HttpClient.h"
#include "platform/ui/Snapshot.h"

namespace parlivo::testing {

namespace {

bool waitUntilQuiet(const std::function<bool()>& workEnded, double limitSeconds) {
    auto& loop = MainLoop::main();
    // Work that has ended may have queued a callback on the loop, so both conditions must hold in
    // the same check.
    const bool quiet = loop.runUntil([&] { return workEnded() && !loop.hasReadyWork(); }, limitSeconds);
    if (!quiet) {
        ADD_FAILURE() << "the network did not settle within " << limitSeconds << " s ("
                      << HttpClient::transfersInFlight() << " transfers in flight); the screen:\n"
                      << ui::snapshot();
    }
    return quiet;
}

}  // namespace

bool waitForNetwork(double limitSeconds) {
    return waitUntilQuiet([] { return HttpClient::transfersInFlight() == 0; }, limitSeconds);
}

bool waitForPackageDownloads(double limitSeconds) {
    return waitUntilQuiet(
        [] { return HttpClient::transfersInFlight() == 0 && !PackageUnpacker::shared()->isUnpackingAny(); },
        limitSeconds);
}

}  // namespace parlivo::testing
