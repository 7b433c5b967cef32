#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "download/views/DownloadBoxView.h"
#include "platform/core/Data.h"
#include "platform/net/HttpTask.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/ProgressBar.h"
#include "platform/ui/View.h"

namespace parlivo {

// The pop-up in which the main page downloads the grammar or dictionary package (through
// CDNDownloader): the whole screen, transparent but taking every touch, with a white box of
// the title, the megabytes, a bar, pause/continue and cancel. It holds the running task,
// pauses it keeping the resume data and asks its owner's `resumeDownload` for a new task when
// the user continues.
//
// A pause waits for its resume data: the button stays disabled until they arrive (from the
// pause itself or from the owner's failure report, both through setResumeData), so a
// continue never starts a second task from nothing while the first still writes.
class DownloadView : public DownloadBoxView {
  public:
    using ResumeDownload = std::function<std::shared_ptr<HttpTask>(const Data& resumeData)>;

    explicit DownloadView(const ui::Rect& frame = {}) : DownloadBoxView(frame) {}
    std::string kindName() const override { return "DownloadView"; }

    // A pop-up of the main screen's bounds.
    static std::shared_ptr<DownloadView> initWithTitle(const std::string& title);
    void layoutViewWithTitle(const std::string& title);
    void showInView(const std::shared_ptr<ui::View>& view);
    void dismiss();

    // A total below 1 changes nothing.
    void setProgressWithCurrentByte_withTotalByte(std::int64_t currentByte, std::int64_t totalByte);
    void btnPlayAction(ui::Control& button) override;
    void btnStopAction(ui::Control& button) override;

    const std::shared_ptr<HttpTask>& task() const { return task_; }
    void setTask(std::shared_ptr<HttpTask> task) { task_ = std::move(task); }
    const Data& resumeData() const { return resumeData_; }
    // Also ends the wait of a pause: the play button is enabled again.
    void setResumeData(Data resumeData);
    const ResumeDownload& resumeDownload() const { return resumeDownload_; }
    void setResumeDownload(ResumeDownload resumeDownload) { resumeDownload_ = std::move(resumeDownload); }

  private:
    std::shared_ptr<HttpTask> task_;
    Data resumeData_;
    ResumeDownload resumeDownload_;
};

}  // namespace parlivo
