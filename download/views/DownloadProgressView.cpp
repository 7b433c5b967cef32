/*
 * Shows one download as a progress figure with a round button in it, whose title and tap both
 * follow from the state through faceOf. A state set before setUp is only stored, and setUp applies
 * it once the button exists. setProgress stores the value at once and leaves the widgets to a
 * block queued on the main thread, which may also move the state on to unzipping. A tap is passed
 * to the delegate operation of the current state.
 */
#include "download/views/DownloadProgressView.h"

#include <optional>

#include "foundation/views/FormMetrics.h"
#include "foundation/views/UIButtonCreations.h"
#include "foundation/views/UIColorHex.h"
#include "library/DownloadTaskState.h"
#include "platform/core/Localization.h"
#include "platform/core/WeakCallback.h"
#include "platform/ui/Screen.h"

namespace parlivo {

namespace {

using Operation = void (DownloadProgressViewDelegate::*)();

// What a state shows and what a tap on it reports; no title leaves the title as it was, no
// operation makes the tap do nothing.
struct StateFace {
    std::optional<std::string> title;
    Operation operation = nullptr;
};

// The single table for titles and taps, so a new state needs its case here to get either. States
// may share a title yet report different operations, as Ending and UnZip do.
StateFace faceOf(std::uint64_t state) {
    using D = DownloadProgressViewDelegate;
    switch (state) {
        case DownloadTaskStatePrepare:
            return {"准备下载", &D::downloadTaskWithPrepare};
        case DownloadTaskStateWaiting:
            return {"等待中", &D::downloadTaskWithWaiting};
        case DownloadTaskStateStart:
            return {"下载", &D::downloadTaskWithStart};
        case DownloadTaskStateDuring:
            return {"暂停", &D::downloadTaskWithDuring};
        case DownloadTaskStatePause:
        case DownloadTaskStateCleared:
            return {"继续", &D::downloadTaskWithPause};
        case DownloadTaskStateResume:
            return {"暂停", &D::downloadTaskWithResume};
        case DownloadTaskStateEnding:
            return {localizedString("解压中"), &D::downloadTaskWithEnding};
        case DownloadTaskStateDown:
            return {"", &D::downloadTaskWithDown};
        case DownloadTaskStateUnZip:
            return {localizedString("解压中"), &D::downloadTaskWithUnZip};
        case DownloadTaskStateFailed:
            return {"重新下载", &D::downloadTaskWithFailed};
        default:
            return {};
    }
}

std::uint64_t shownState(std::uint64_t state) {
    // Gives a zero state the face and tap of Prepare; other values pass through unchanged.
    return state == 0 ? std::uint64_t{DownloadTaskStatePrepare} : state;
}

}  // namespace

DownloadProgressView::DownloadProgressView(const ui::Rect& frame) : View(frame) {
    setBackgroundColor(ui::Color::clearColor());
}

void DownloadProgressView::setUp() {
    View::setUp();
    const double width = frame().width();
    progressView_ = ProgressOfDownloadView::progressView();
    // Only the frame's width counts, for both sides, so the figure is square whatever the height.
    progressView_->setFrame({0, 0, width, width});
    progressView_->setProgress(progress());
    addSubview(progressView_);

    const auto& screen = ui::Screen::mainScreen();
    const double screenWidth = screen.bounds().width();
    // On a tablet 768 points wide the inset is 8, on a phone 320 points wide it is 5. The button
    // shrinks by twice that, and its corner radius of half a side makes it a circle.
    const double inset = FormMetrics::isTablet() ? screenWidth / 96 : 5 * screenWidth / 320;
    const double side = width - 2 * inset;
    stateBtn_ =
        UIButtonCreations::createButtonwithFrame_backgroundColor_conrnerRadius_borderWidth_borderColor(
            {inset, inset, side, side}, UIColorHex::colorNaviBg(), side / 2, 1, ui::Color::clearColor());
    stateBtn_->addTarget(weak_from_this(), ui::TouchUpInside,
                         [this](ui::Control& sender) { downStateChangedAction(sender); });
    stateBtn_->titleLabel()->setFont(ui::Font::systemFontOfSize(FormMetrics::isLargeScreen() ? 15 : 12));
    stateBtn_->setTitleColor_forState(UIColorHex::colorWithHex_alpha(0x4CB7F8, 1), ui::ControlStateNormal);
    addSubview(stateBtn_);

    setDownloadState(shownState(downloadState_));
    if (progress() >= 1) {
        setDownloadState(DownloadTaskStateUnZip);
    }
}

void DownloadProgressView::setDownloadState(std::uint64_t state) {
    downloadState_ = state;
    // There is no button before setUp, so until then the state is just remembered.
    if (stateBtn_) {
        resetDownloadStateText();
    }
}

void DownloadProgressView::resetDownloadStateText() {
    // Cleared is turned into Pause in the stored state too, not only in the title. The nested call
    // comes back here with Pause, so it goes one level deep and ends.
    if (downloadState_ == DownloadTaskStateCleared) {
        setDownloadState(DownloadTaskStatePause);
        return;
    }
    if (auto title = faceOf(downloadState_).title) {
        stateBtn_->setTitle_forState(std::move(title), ui::ControlStateNormal);
    }
}

void DownloadProgressView::setProgress(double progress) {
    // Stored before the block is queued, so progress() gives the new value straight away.
    progress_.store(progress);
    // Kept: an update queued before the host let go of the button still runs.
    asyncOnMainKeeping(shared_from_this(), [this, progress] {
        // Draws the value this call was given, while the completion test below reads the latest
        // stored one. If 0.9 and 1 are both stored before the first block runs, that block draws
        // 0.9 but already switches to unzipping. The widgets are used unchecked, so setUp must
        // have run by then.
        progressView_->setProgress(progress);
        setDownloadState(shownState(downloadState_));
        // A failure told after the last bytes arrived (the disk full as they are stored) stays
        // shown with its retry: the complete progress queued before it does not hide it.
        if (this->progress() >= 1 && downloadState_ != DownloadTaskStateFailed) {
            stateBtn_->setTitle_forState(localizedString("解压中"), ui::ControlStateNormal);
            setDownloadState(DownloadTaskStateUnZip);
        }
    });
}

void DownloadProgressView::downStateChangedAction(ui::Control& sender) {
    (void)sender;
    handelDownloadStateChange();
}

void DownloadProgressView::handelDownloadStateChange() {
    const Operation operation = faceOf(downloadState_).operation;
    // Locking keeps the delegate alive during the call; once it is gone, a tap does nothing.
    const auto delegate = delegate_.lock();
    if (operation && delegate) {
        (delegate.get()->*operation)();
    }
}

}  // namespace parlivo
