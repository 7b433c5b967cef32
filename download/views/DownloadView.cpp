/*
 * Runs a download pop-up that owns its task: byte counts go to the bar and text, and the play
 * button switches between pausing and continuing. A pause hands the resume data to setResumeData,
 * and a later continue passes them to the owner's callback, whose result becomes the new task. The
 * box must be laid out before progress or resume data arrive, since its parts are used unchecked.
 */
#include "download/views/DownloadView.h"

#include <cstdio>

#include "download/engine/CDNDownloader.h"
#include "platform/core/WeakCallback.h"
#include "platform/ui/Screen.h"

namespace parlivo {

namespace {

constexpr double kBytesPerMegabyte = 1024.0 * 1024.0;

}  // namespace

std::shared_ptr<DownloadView> DownloadView::initWithTitle(const std::string& title) {
    auto view = ui::make<DownloadView>(ui::Screen::mainScreen().bounds());
    view->layoutViewWithTitle(title);
    return view;
}

void DownloadView::layoutViewWithTitle(const std::string& title) {
    const double H = ui::Screen::mainScreen().bounds().size.height;
    // Sizes scale with the screen height from a 1024-point base: 220 stays 220 there and becomes
    // about 122 at a height of 568.
    layoutBox(title, {220 / 1024.0 * H, 17 / 1024.0 * H, 20 / 1024.0 * H, "0/0M"});
}

void DownloadView::showInView(const std::shared_ptr<ui::View>& view) {
    if (view) {
        view->addSubview(std::static_pointer_cast<ui::View>(shared_from_this()));
    }
}

void DownloadView::dismiss() {
    removeFromSuperview();
}

void DownloadView::setProgressWithCurrentByte_withTotalByte(std::int64_t currentByte,
                                                            std::int64_t totalByte) {
    // Keeps the division below from a zero or negative total.
    if (totalByte < 1) {
        return;
    }
    progressView_->setProgress_animated(static_cast<float>(currentByte) / static_cast<float>(totalByte),
                                        false);
    char text[64];
    // For example, 1,572,864 of 10,485,760 bytes sets the bar to 0.15 and the text to "1.5/10.0M".
    std::snprintf(text, sizeof text, "%.1f/%.1fM", static_cast<double>(currentByte) / kBytesPerMegabyte,
                  static_cast<double>(totalByte) / kBytesPerMegabyte);
    lbPercent_->setText(text);
}

void DownloadView::setResumeData(Data resumeData) {
    resumeData_ = std::move(resumeData);
    btnPlay_->setEnabled(true);
}

void DownloadView::btnPlayAction(ui::Control& button) {
    // The flip comes first, so selected means paused from here on; without a task the button just
    // stays selected, ready for a continue.
    button.setSelected(!button.isSelected());
    if (button.isSelected()) {
        if (!task_) {
            return;
        }
        button.setEnabled(false);
        // The lambda holds a raw this, so it relies on the weak reference passed with it to be
        // skipped once the view is gone.
        CDNDownloader::sharedDownloader()->serviceManager()->pauseDownload(
            task_, weakCallbackOnMain(weak_from_this(),
                                      [this](const Data& resumeData) { setResumeData(resumeData); }));
        return;
    }
    if (resumeDownload_) {
        task_ = resumeDownload_(resumeData_);
    }
}

void DownloadView::btnStopAction(ui::Control&) {
    // Stopping is final here: the task is cancelled and the pop-up goes without asking the owner.
    if (task_) {
        task_->cancel();
    }
    removeFromSuperview();
}

}  // namespace parlivo
