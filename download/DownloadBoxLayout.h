#pragma once

#include <memory>
#include <string>

#include "platform/ui/Button.h"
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

struct DownloadBoxParts {
    std::shared_ptr<ui::View> bgView;
    std::shared_ptr<ui::Label> lbTitle;
    std::shared_ptr<ui::Label> lbPercent;
    std::shared_ptr<ui::ProgressBar> progressView;
    std::shared_ptr<ui::Button> btnPlay;
    std::shared_ptr<ui::Button> btnStop;
};

// System font of 15 points on a screen at least 1024 points high, else 12.
ui::Font downloadBoxFont();

// Builds the box centred in the pop-up, which takes every touch over its area. The buttons
// have no actions yet.
DownloadBoxParts layoutDownloadBox(ui::View& popup, const std::string& title,
                                   const DownloadBoxMetrics& metrics);

}  // namespace parlivo
