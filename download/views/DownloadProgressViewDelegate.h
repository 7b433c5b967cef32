#pragma once

namespace parlivo {

// What a tap on the circular download button reports, one operation per state the download is
// in when tapped (not the action wanted: a tap on a running download sends
// downloadTaskWithDuring or downloadTaskWithResume, and the host pauses it). Every operation
// is optional: it does nothing unless overridden.
class DownloadProgressViewDelegate {
  public:
    virtual ~DownloadProgressViewDelegate() = default;

    virtual void downloadTaskWithPrepare() {}
    virtual void downloadTaskWithWaiting() {}
    virtual void downloadTaskWithStart() {}
    virtual void downloadTaskWithPause() {}
    virtual void downloadTaskWithResume() {}
    virtual void downloadTaskWithEnding() {}
    virtual void downloadTaskWithUnZip() {}
    virtual void downloadTaskWithDown() {}
    virtual void downloadTaskWithFailed() {}
    virtual void downloadTaskWithDuring() {}
};

}  // namespace parlivo
