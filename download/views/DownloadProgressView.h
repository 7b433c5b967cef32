#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>

#include "download/views/DownloadProgressViewDelegate.h"
#include "download/views/ProgressOfDownloadView.h"
#include "platform/ui/Button.h"
#include "platform/ui/View.h"

namespace parlivo {

// The circular download button: a titled round button over a progress ring. The host feeds it
// a DownloadTaskState code and the progress (received / total); a tap is reported to the
// delegate by the stored state. Two rewrites are the view's own: 12 (cleared) is shown and
// stored as 5 (paused), and a progress of 1 or more makes the state 9 (unpacking) once the
// queued update has run.
class DownloadProgressView : public ui::View {
  public:
    // The host gives a square frame.
    explicit DownloadProgressView(const ui::Rect& frame = {});
    std::string kindName() const override { return "DownloadProgressView"; }

    std::weak_ptr<DownloadProgressViewDelegate> delegate() const { return delegate_; }
    void setDelegate(std::weak_ptr<DownloadProgressViewDelegate> delegate) {
        delegate_ = std::move(delegate);
    }

    // On the main thread.
    std::uint64_t downloadState() const { return downloadState_; }
    void setDownloadState(std::uint64_t state);
    // Sets the title of the stored state (some states leave the title as it was).
    void resetDownloadStateText();

    // From any thread: stored at once; the ring, the state and the title follow on the main
    // queue, which keeps the view alive until then. A complete progress shows unpacking, unless
    // the download has failed by then.
    double progress() const { return progress_.load(); }
    void setProgress(double progress);

    const std::shared_ptr<ui::Button>& stateBtn() const { return stateBtn_; }
    const std::shared_ptr<ProgressOfDownloadView>& progressView() const { return progressView_; }

    // The button's action: reports the tap to the delegate by the stored state.
    void downStateChangedAction(ui::Control& sender);
    void handelDownloadStateChange();

  protected:
    void setUp() override;

  private:
    std::weak_ptr<DownloadProgressViewDelegate> delegate_;
    std::uint64_t downloadState_ = 0;
    std::atomic<double> progress_{0};
    std::shared_ptr<ui::Button> stateBtn_;
    std::shared_ptr<ProgressOfDownloadView> progressView_;
};

}  // namespace parlivo
