#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "download/views/DownloadBoxView.h"
#include "platform/ui/ActivityIndicator.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/ProgressBar.h"
#include "platform/ui/View.h"

namespace parlivo {

// What the study screen does for the pop-up's buttons.
class PopDownloadProgressViewDelegate {
  public:
    virtual ~PopDownloadProgressViewDelegate() = default;
    virtual void downLoadTaskPause() = 0;
    virtual void restartDownLoadTask() = 0;
    virtual void confirmDownLoadTaskCancel() = 0;
};

// The modal pop-up of a module download on the study screen: a white box with the title, the
// received and total megabytes, a bar, pause/continue and cancel; once the package is complete
// it turns into a spinner with "解压中" until the screen removes it. It holds no download: the
// screen feeds the byte counts and acts on the buttons.
class PopDownloadProgressView : public DownloadBoxView {
  public:
    explicit PopDownloadProgressView(const ui::Rect& frame = {}) : DownloadBoxView(frame) {}
    std::string kindName() const override { return "PopDownloadProgressView"; }

    std::shared_ptr<PopDownloadProgressViewDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(std::weak_ptr<PopDownloadProgressViewDelegate> delegate) {
        delegate_ = std::move(delegate);
    }

    // Builds the box and its parts; the pop-up takes every touch over its area.
    void layoutViewWithTitle(const std::string& title);
    // Below a total of 1 nothing changes; at a ratio of 1 or more, the unpacking state.
    void setProgressWithCurrentByte_withTotalByte(std::int32_t currentByte, std::int32_t totalByte);
    void showIndicatorView();
    // Shows the continue state without telling the delegate.
    void setBtnStartSelected(bool selected);
    void btnPlayAction(ui::Control& button) override;
    void btnStopAction(ui::Control& button) override;

    const std::shared_ptr<ui::ActivityIndicator>& indicatorView() const { return indicatorView_; }

  private:
    std::weak_ptr<PopDownloadProgressViewDelegate> delegate_;
    std::shared_ptr<ui::ActivityIndicator> indicatorView_;
};

}  // namespace parlivo
