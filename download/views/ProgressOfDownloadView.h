#pragma once

#include <memory>
#include <string>

#include "platform/widgets/ProgressDrawView.h"

namespace parlivo {

// A thin green ring on a light grey disc, with the percentage (or "解压中" once complete) in
// the middle: the ring behind the circular download button. The progress may be set from any
// thread; the redraw is queued on the main queue.
class ProgressOfDownloadView : public ProgressDrawView {
  public:
    explicit ProgressOfDownloadView(const ui::Rect& frame = {});
    static std::shared_ptr<ProgressOfDownloadView> progressView() {
        return ui::make<ProgressOfDownloadView>();
    }
    std::string kindName() const override { return "ProgressOfDownloadView"; }

    // Shows the download as complete.
    void dismiss() { setProgress(1.0); }

    void drawRect(ui::GraphicsContext& context, const ui::Rect& rect) override;
};

}  // namespace parlivo
