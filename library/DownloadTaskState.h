#pragma once

#include <cstdint>

namespace parlivo {

// The one state vocabulary of every download: the download rows, the per-user module rows, the
// queue models and the download views use these numbers.
enum DownloadTaskState : std::int64_t {
    DownloadTaskStatePrepare = 1,         // the package address is known, nothing loaded yet
    DownloadTaskStateWaiting = 2,         // a module waits in a download queue
    DownloadTaskStateStart = 3,           // a download the user may start (views only)
    DownloadTaskStateDuring = 4,          // a transfer is running
    DownloadTaskStatePause = 5,           // paused by the user, resume data kept
    DownloadTaskStateResume = 6,          // interrupted by leaving the application or the network
    DownloadTaskStateEnding = 7,          // the whole package arrived; copying and unpacking
    DownloadTaskStateDown = 8,            // on the device (views only)
    DownloadTaskStateUnZip = 9,           // unpacking (views only; handled like Ending)
    DownloadTaskStateFailed = 10,         // failed; the address is dropped
    DownloadTaskStateDeletePending = 11,  // deleted while ending; removed when unpacking ends
    DownloadTaskStateCleared = 12,        // unfinished data thrown away; shown as paused
};

// The kind of a download identity.
enum DownloadTaskKind : std::uint64_t {
    DownloadTaskKindUnknown = 0,
    DownloadTaskKindBook = 1,
    DownloadTaskKindModule = 2,
};

// Whether a row in this state is ending (the package arrived and is being unpacked).
inline bool isEndingState(std::int64_t state) {
    return state == DownloadTaskStateEnding || state == DownloadTaskStateUnZip;
}

}  // namespace parlivo
