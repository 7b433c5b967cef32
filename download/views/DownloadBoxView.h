#pragma once

#include <memory>
#include <string>

#include "platform/ui/Button.h"
#include "platform/ui/Control.h"
#include "platform/ui/Font.h"
#include "platform/ui/Label.h"
#include "platform/ui/ProgressBar.h"
#include "platform/ui/View.h"

namespace parlivo {

// The white box of the two download pop-ups (a module on the study screen, a package on the
// main page): title, megabytes, bar, "暂停"/"继续" and "取消", sized as fractions of the
// screen. They differ only in these few measures.
struct DownloadBoxMetrics {
    double boxHeight = 0;
    double percentHeight = 0;
    double barGap = 0;  // from the megabytes' top to the bar's
    std::string percentText;
};

// System font of 15 points on a screen at least 1024 points high, else 12.
ui::Font downloadBoxFont();

// What the two pop-ups share: the box, built centred in the pop-up (which takes every touch
// over its area) by layoutBox, its buttons calling the pop-up's actions.
class DownloadBoxView : public ui::View {
  public:
    virtual void btnPlayAction(ui::Control& button) = 0;
    virtual void btnStopAction(ui::Control& button) = 0;

    const std::shared_ptr<ui::View>& bgView() const { return bgView_; }
    const std::shared_ptr<ui::Label>& lbTitle() const { return lbTitle_; }
    const std::shared_ptr<ui::Label>& lbPercent() const { return lbPercent_; }
    const std::shared_ptr<ui::ProgressBar>& progressView() const { return progressView_; }
    const std::shared_ptr<ui::Button>& btnPlay() const { return btnPlay_; }
    const std::shared_ptr<ui::Button>& btnStop() const { return btnStop_; }

  protected:
    using ui::View::View;
    void layoutBox(const std::string& title, const DownloadBoxMetrics& metrics);

    std::shared_ptr<ui::View> bgView_;
    std::shared_ptr<ui::Label> lbTitle_;
    std::shared_ptr<ui::Label> lbPercent_;
    std::shared_ptr<ui::ProgressBar> progressView_;
    std::shared_ptr<ui::Button> btnPlay_;
    std::shared_ptr<ui::Button> btnStop_;
};

}  // namespace parlivo
