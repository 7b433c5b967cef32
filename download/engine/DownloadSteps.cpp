/*
 * Watches the download queue, the HTTP transfers and the main loop together, and settles once they
 * stay quiet.
 */
#include "download/engine/DownloadSteps.h"

#include "download/engine/V3_BooksOfDownloadManager.h"
#include "platform/core/MainLoop.h"
#include "platform/net/HttpClient.h"

namespace parlivo {

bool settleDownloadSteps(MainLoop& loop, double seconds) {
    const auto manager = V3_BooksOfDownloadManager::shareManagerOfDownloadBook();
    int quietChecks = 0;
    return loop.runUntil(
        [&] {
            const bool quiet =
                manager->pendingSteps() == 0 && HttpClient::transfersInFlight() == 0 && !loop.hasReadyWork();
            // A busy check starts the count again: quiet, quiet, busy leaves 0.
            quietChecks = quiet ? quietChecks + 1 : 0;
            return quietChecks >= 3;
        },
        seconds);
}

}  // namespace parlivo
