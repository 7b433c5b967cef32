// The study screen's download of a missing module: the prompt, the network checks, the pop-up
// with pause, continue and cancel, and what the screen shows at each end. The transfer, its
// files and the module's rows are the module download session's.
#include "api/NetworkServiceBooks.h"
#include "foundation/views/HudTessal.h"
#include "foundation/views/UIAlertViewBlocks.h"
#include "library/ModelBookRecordOfDownloadUnit.h"
#include "platform/core/DispatchQueue.h"
#include "platform/core/Text.h"
#include "platform/core/WeakCallback.h"
#include "platform/net/HttpClient.h"
#include "platform/net/HttpError.h"
#include "platform/net/ReachabilityMonitor.h"
#include "platform/ui/Color.h"
#include "platform/ui/Screen.h"
#include "study/BookStudyController.h"
#include "study/ModelBookDataXml.h"

namespace parlivo {
namespace {

// A download begins at the prompt or at a restart, passes the network check and reaches
// downLoadTaskResume, which picks the way to get the module: unpack a leftover package, reload
// when rows exist, continue from resume data, or ask for an address. The session reports back
// through callbacks tied to a weak reference to the controller. isDownloadingModuleUnit_ is the
// gate: downLoadTaskResume starts nothing while it is false, and pausing clears it. The pop-up is
// built, updated and removed in blocks given to requests().onMain, and the page field and contents
// button are disabled meanwhile.
constexpr const char* kNoNetwork = "无法连接网络，请稍后重试";
constexpr const char* kAddressFailed = "获取下载内容失败，请稍后重试";
constexpr const char* kDownloadFailed = "下载出错，请确认网络连接";

}  // namespace

void BookStudyController::needDownloadModuleNotified(const Notification& notification) {
    (void)notification;
    needDownloadModule();
}

void BookStudyController::downloadModulePauseNotified(const Notification& notification) {
    (void)notification;
    downLoadPauseAction();
}

void BookStudyController::needDownloadModule() {
    // Cleared until the user agrees, so confirmDownLoadTaskResume does nothing while the prompt is
    // open. Cancelling the prompt leaves it cleared.
    isDownloadingModuleUnit_ = false;
    if (textFiledPage_) {
        textFiledPage_->resignFirstResponder();
    }
    UIAlertViewBlocks::showAlertViewWithTitle_message_cancelButtonTitle_otherButtonTitles_onDismiss_onCancel(
        "您还未下载该模块数据包，请点击下载", "", "取消", {"立即下载"},
        weakCallback(weak_from_this(), [this](int) { confirmDownloadModuleUnitResource(); }), nullptr);
}

void BookStudyController::confirmDownloadModuleUnitResource() {
    checkNetworkThen(true);
}

// Sets the flag first because confirmDownLoadTaskResume refuses to go on without it. A download
// that was paused or deleted has the flag cleared, so continuing it has to come through here.
void BookStudyController::restartDownLoadTask() {
    isDownloadingModuleUnit_ = true;
    confirmDownLoadTaskResume();
}

void BookStudyController::confirmDownLoadTaskResume() {
    if (isDownloadingModuleUnit_) {
        checkNetworkThen(false);
    }
}

// With setsFlag the gate opens only once the network allows the download, as for a first start.
// Without it the flag must already be true, and if a pause clears it while the mobile-data
// question is open, downLoadTaskResume stops at its own check.
void BookStudyController::checkNetworkThen(bool setsFlag) {
    // go holds a plain this pointer, so it has to run at once, as on Wi-Fi, or inside a weak
    // callback, as after the mobile-data question.
    const auto go = [this, setsFlag] {
        if (setsFlag) {
            isDownloadingModuleUnit_ = true;
        }
        downLoadTaskResume();
    };
    switch (ReachabilityMonitor::shared().status()) {
        case ReachabilityMonitor::kNotReachable:
        case ReachabilityMonitor::kUnknown:
            UIAlertViewBlocks::
                showAlertViewWithTitle_message_cancelButtonTitle_otherButtonTitles_onDismiss_onCancel(
                    kNoNetwork, "", "确定", {}, nullptr, nullptr);
            break;
        case ReachabilityMonitor::kReachableViaWWAN:
            // Without a cancel button the first button answers −1, the second 0.
            UIAlertViewBlocks::
                showAlertViewWithTitle_message_cancelButtonTitle_otherButtonTitles_onDismiss_onCancel(
                    "未连接到wifi网络，是否使用流量下载", "", std::nullopt, {"取消", "确认下载"},
                    weakCallback(weak_from_this(),
                                 [this, go](int index) {
                                     if (index == 0) {
                                         go();
                                     } else {
                                         // Declining mobile data pauses the transfer and closes
                                         // the pop-up, so a continue that is turned down here does
                                         // not leave the pop-up open.
                                         downLoadTaskCancel();
                                     }
                                 }),
                    nullptr);
            break;
        case ReachabilityMonitor::kReachableViaWiFi:
            go();
            break;
        default:
            break;
    }
}

// The order of the checks matters: a leftover package is unpacked before the rows are looked up,
// and rows are looked up before resume data, so the network is used only when nothing local will
// do. The module name is set first because the session's checks below work on it.
void BookStudyController::downLoadTaskResume() {
    moduleDownload_->setDownloadingModuleUnit(viewModel_->currentModuleUnit().value_or(""));
    if (!isDownloadingModuleUnit_) {
        return;
    }
    // Each start that passes the gate is allowed one fresh restart after a refused resume;
    // downloadFailed uses it up.
    restartedAfterRefusedResume_ = false;
    if (!moduleDownload_->canNameFiles()) {
        downloadAddressFailed();
        return;
    }
    if (moduleDownload_->hasLeftoverPackage()) {
        unpackLeftoverPackage();
        return;
    }
    const std::string& moduleName = moduleDownload_->downloadingModuleUnit();
    // Rows for this book and module mean there is nothing to fetch, so the page is just drawn
    // again.
    if (!ModelBookRecordOfDownloadUnit::selectByPropertyMaps(
             {{"bookId", viewModel_->bookId()}, {"moduleName", moduleName}})
             .empty()) {
        isDownloadingModuleUnit_ = false;
        hideProgressView();
        requests().onMain([this] { reloadCurrentPage(); });
        return;
    }
    // Resuming uses the location the session already holds and skips the address request.
    if (const auto resumeData = moduleDownload_->readResumeData()) {
        downloadResourceWithLocation_withResumeData_withModuleName(moduleDownload_->moduleResourceLocation(),
                                                                   *resumeData, moduleName);
        return;
    }
    downloadModuleUnitResource();
}

void BookStudyController::unpackLeftoverPackage() {
    isDownloadingModuleUnit_ = false;
    // The setter ignores totals of 1000 or less, so 1001 of 1001 is the smallest pair that shows a
    // full bar. This path does not build a pop-up; it only fills one that is already open.
    resetPorgressViewWithCurrentByte_WithTotalByte(1001, 1001);
    moduleDownload_->unpackLeftoverPackage(weakCallback(weak_from_this(), [this](UnpackResult result) {
        hideProgressView();
        if (result == UnpackResult::Whole) {
            saveDownloadRecord();
        } else {
            // A package that could not be opened gets its own message; any other result short of
            // Whole asks for a new download.
            HudTessal::showHud(result == UnpackResult::NotOpened ? "解压失败" : "文件损坏，请重新下载");
        }
    }));
}

// Sets the flag and the module name itself, so it does not depend on downLoadTaskResume having
// run. The controls stay disabled while the address is fetched, and the failure alert enables them
// again.
void BookStudyController::downloadModuleUnitResource() {
    isDownloadingModuleUnit_ = true;
    moduleDownload_->setDownloadingModuleUnit(viewModel_->currentModuleUnit().value_or(""));
    setDownloadControlsEnabled(false);
    moduleDownload_->requestModuleResourceLocation(
        weakCallback(weak_from_this(),
                     [this](const std::string& location) {
                         // Empty resume data makes this a transfer from the beginning.
                         downloadResourceWithLocation_withResumeData_withModuleName(
                             location, {}, moduleDownload_->downloadingModuleUnit());
                     }),
        weakCallback(weak_from_this(), [this] { downloadAddressFailed(); }));
}

// The controls come back when the alert is closed, not when it appears, so the page field cannot
// be used beneath it.
void BookStudyController::downloadAddressFailed() {
    isDownloadingModuleUnit_ = false;
    UIAlertViewBlocks::showAlertViewWithTitle_message_cancelButtonTitle_otherButtonTitles_onDismiss_onCancel(
        "", kAddressFailed, "确定", {}, nullptr,
        weakCallback(weak_from_this(), [this] { setDownloadControlsEnabled(true); }));
}

void BookStudyController::downloadResourceWithLocation_withResumeData_withModuleName(
    const std::string& location, const Data& resumeData, const std::string& moduleName) {
    layoutPorgressView();
    isDownloadingModuleUnit_ = true;
    ModuleDownloadSession::Transfer transfer;
    transfer.progress = weakCallback(weak_from_this(), [this](const DownloadProgress& progress) {
        const auto total = progress.totalUnitCount;
        const auto completed = progress.completedUnitCount;
        // Drops progress without a usable total: a total of -1 with 4096 bytes completed is
        // ignored. A total of 800 passes here but is dropped by the setter, which wants more than
        // 1000.
        if (total > 500 && total >= completed) {
            resetPorgressViewWithCurrentByte_WithTotalByte(static_cast<std::int32_t>(completed),
                                                           static_cast<std::int32_t>(total));
        }
    });
    transfer.arrived = weakCallback(weak_from_this(), [this] {
        isDownloadingModuleUnit_ = true;
        hideProgressView();
        saveDownloadRecord();
    });
    // moduleName is captured by value, so a late failure clears the resume data of the module it
    // belongs to, even if another module has been named since.
    transfer.failed = weakCallback(weak_from_this(),
                                   [this, moduleName](const HttpError& error, const std::string& failingUrl) {
                                       downloadFailed(error, failingUrl, moduleName);
                                   });
    // When the session reports that it did not start, no callback is relied on, so the pop-up is
    // taken down here.
    if (!moduleDownload_->downloadResource(location, resumeData, moduleName, std::move(transfer))) {
        hideProgressView();
    }
}

void BookStudyController::downloadFailed(const HttpError& error, const std::string& failingUrl,
                                         const std::string& moduleName) {
    // A cancelled transfer is handled as a pause, without an error message; the pop-up stays if it
    // is still open.
    if (error.code == kHttpErrorCancelled) {
        downLoadTaskPause();
        return;
    }
    // The resume data is dropped and the same address is fetched from the start, once per start. A
    // second such error falls through to the ordinary failure below.
    if (error.code == kHttpErrorNoSuchFile && !restartedAfterRefusedResume_) {
        clearResumeData(moduleName);
        if (failingUrl.empty()) {
            hideProgressView();
            HudTessal::showHud(kDownloadFailed);
        } else {
            // Set before the restart so that a failure of the new transfer already sees it and
            // cannot loop.
            restartedAfterRefusedResume_ = true;
            downloadResourceWithLocation_withResumeData_withModuleName(failingUrl, {}, moduleName);
        }
        return;
    }
    if (error.code == NetworkServiceBooks::kUnpackErrorCode) {
        hideProgressView();
        HudTessal::showHud("解压出错");
    }
    moduleDownload_->keepFailedResumeData(error.resumeData);
    downLoadTaskCancel();
    HudTessal::showHud(kDownloadFailed);
}

// Unlike downLoadTaskPause, leaves the start button of the pop-up as it is.
void BookStudyController::downLoadPauseAction() {
    isDownloadingModuleUnit_ = false;
    moduleDownload_->pause();
}

// Also runs when a cancelled error arrives, so the session's pause has to accept a transfer that
// has already stopped.
void BookStudyController::downLoadTaskPause() {
    isDownloadingModuleUnit_ = false;
    if (popDownloadView_) {
        popDownloadView_->setBtnStartSelected(true);
    }
    moduleDownload_->pause();
}

void BookStudyController::confirmDownLoadTaskCancel() {
    // Without a cancel button "否" answers −1 and "是" 0.
    UIAlertViewBlocks::showAlertViewWithTitle_message_cancelButtonTitle_otherButtonTitles_onDismiss_onCancel(
        "确定删除当前未下载完的数据包吗?", "", std::nullopt, {"否", "是"},
        weakCallback(weak_from_this(),
                     [this](int index) {
                         if (index == 0) {
                             downLoadTaskDelete();
                             hideProgressView();
                         } else {
                             // Answering no keeps the package but still pauses the transfer and
                             // closes the pop-up; it does not carry on downloading.
                             downLoadTaskCancel();
                         }
                     }),
        nullptr);
}

// Despite the name nothing is deleted: the session is paused, and only downLoadTaskDelete calls
// its cancel.
void BookStudyController::downLoadTaskCancel() {
    downLoadTaskPause();
    hideProgressView();
}

void BookStudyController::downLoadTaskDelete() {
    isDownloadingModuleUnit_ = false;
    // The screen's own transfer, found also when it was continued from a resume file and so
    // has no stored address; the resume file of an earlier pause stays.
    moduleDownload_->cancel();
}

void BookStudyController::clearResumeData(const std::string& moduleName) {
    moduleDownload_->clearResumeData(moduleName);
}

void BookStudyController::saveDownloadRecord() {
    // The module is recorded before the reload is requested, so the page is drawn again with the
    // record in place.
    moduleDownload_->recordModulePresent(viewModel_->bookId());
    requests().onMain([this] { reloadCurrentPage(); });
    setDownloadControlsEnabled(true);
}

void BookStudyController::reloadCurrentPage() {
    // Turns a page number into a position by adding the covers: page 5 with 2 covers is position
    // 7. The sum is made in 64 bits so that a large cover count cannot overflow it.
    browerView_->displayPageCurIndex(std::int64_t{indexBrower_} + viewModel_->countCovers());
}

void BookStudyController::setDownloadControlsEnabled(bool enabled) {
    if (textFiledPage_) {
        textFiledPage_->setEnabled(enabled);
    }
    if (btnSelectModule_) {
        btnSelectModule_->setEnabled(enabled);
    }
}

void BookStudyController::layoutPorgressView() {
    setDownloadControlsEnabled(false);
    if (textFiledPage_) {
        textFiledPage_->resignFirstResponder();
    }
    requests().onMain([this] {
        // Checked inside the block, where the field is set, so a restarted transfer reuses the
        // open pop-up instead of stacking a second one.
        if (popDownloadView_) {
            return;
        }
        const ui::Size screen = ui::Screen::mainScreen().bounds().size;
        // Starts 64 above the view and is 64 taller than the screen, so its bottom edge still
        // falls at the screen's height.
        popDownloadView_ =
            ui::make<PopDownloadProgressView>(ui::Rect{0, -64, screen.width, screen.height + 64});
        popDownloadView_->setProgressWithCurrentByte_withTotalByte(0, 0);
        popDownloadView_->setBackgroundColor(ui::Color::blackColor().colorWithAlphaComponent(0.4));
        view()->addSubview(popDownloadView_);
        popDownloadView_->setDelegate(std::static_pointer_cast<BookStudyController>(shared_from_this()));
        const auto& book = viewModel_->modelXml();
        popDownloadView_->layoutViewWithTitle(text::format("%s : %s (%s)", "正在下载",
                                                           book ? book->bookname().c_str() : "",
                                                           moduleDownload_->downloadingModuleUnit().c_str()));
    });
}

void BookStudyController::resetPorgressViewWithCurrentByte_WithTotalByte(std::int32_t currentByte,
                                                                         std::int32_t totalByte) {
    if (totalByte > 1000 && popDownloadView_) {
        requests().onMain([this, currentByte, totalByte] {
            // Checked again because the pop-up may have been removed between the request and this
            // block.
            if (popDownloadView_) {
                popDownloadView_->setProgressWithCurrentByte_withTotalByte(currentByte, totalByte);
            }
        });
    }
}

// May be called repeatedly or with no pop-up open. The controls are enabled at once, and the inner
// check covers two removals requested in a row.
void BookStudyController::hideProgressView() {
    setDownloadControlsEnabled(true);
    if (popDownloadView_) {
        requests().onMain([this] {
            if (popDownloadView_) {
                popDownloadView_->removeFromSuperview();
                popDownloadView_.reset();
            }
        });
    }
}

}  // namespace parlivo
