#pragma once

#include <cstdint>

namespace parlivo {

// What the book detail panel asks its owner to do. Every operation is optional: it does
// nothing unless overridden.
class BookDetailViewDelegate {
  public:
    virtual ~BookDetailViewDelegate() = default;

    // The panel's button in its download state.
    virtual void downLoadTheBook() {}
    // The panel's button in its study state.
    virtual void studyTheBook() {}
    // The ring pressed while running, with the last known byte counts.
    virtual void pauseThedownloadTaskWithCompele_total(std::int64_t complete, std::int64_t total) {
        (void)complete;
        (void)total;
    }
    // The ring pressed in its failed state.
    virtual void reDownloadTheBookWhenDownloadFailed() {}
    // The ring pressed while paused.
    virtual void resumeThedownloadTask() {}
    // The ring pressed in its start state.
    virtual void onlyDownloadTheBook() {}
};

}  // namespace parlivo
