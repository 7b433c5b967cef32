// The study screen's download of a missing module: the prompt, the network checks, the package
// address, the transfer with its pop-up, pause, continue, cancel, a package left by an earlier
// run, and the rows that mark the module as present.
#include <filesystem>
#include <string_view>

#include "api/NetworkService.h"
#include "api/NetworkServiceBooks.h"
#include "books/BookFolder.h"
#include "books/UtilBooksOnLocal.h"
#include "download/ModelBookRecordOfDownloadUnit.h"
#include "foundation/ConfigGlobal.h"
#include "foundation/HudTessal.h"
#include "foundation/UIAlertViewBlocks.h"
#include "platform/core/Clock.h"
#include "platform/core/DispatchQueue.h"
#include "platform/core/FileIo.h"
#include "platform/core/Text.h"
#include "platform/core/WeakCallback.h"
#include "platform/net/HttpClient.h"
#include "platform/net/HttpTask.h"
#include "platform/net/ReachabilityMonitor.h"
#include "platform/ui/Color.h"
#include "platform/ui/Screen.h"
#include "platform/zip/ZipExtractor.h"
#include "study/BookStudyController.h"
#include "study/ModelBookDataXml.h"

namespace parlivo {
namespace {

constexpr const char* kResumeSuffix = "_temp";
constexpr const char* kPackageSuffix = "_moduletemp.zip";
constexpr const char* kNoNetwork = "无法连接网络，请稍后重试";
constexpr const char* kAddressFailed = "获取下载内容失败，请稍后重试";
constexpr const char* kDownloadFailed = "下载出错，请确认网络连接";

// Makes the books folder when missing and writes the resume data whole over an older file.
void writeResumeFile(const std::string& path, const Data& resumeData) {
    if (!bookfolder::booksFolder()) {
        return;
    }
    try {
        fileio::writeFileAtomically(
            path, std::string_view(reinterpret_cast<const char*>(resumeData.data()), resumeData.size()),
            0644);
    } catch (const std::system_error&) {
        // A resume file that cannot be written only costs the bytes already received.
    }
}

// Pauses the transfer and writes its resume data to `resumePath` on the main loop (where the
// sandbox's folders are known); the screen need not outlive the pause.
void pauseIntoResumeFile(const std::shared_ptr<HttpTask>& task,
                         const std::optional<std::string>& resumePath) {
    if (!task) {
        return;
    }
    NetworkService::sharedNetworkService()->serviceManager()->pauseDownload(
        task, [resumePath](const Data& resumeData) {
            if (resumePath && !resumeData.empty()) {
                DispatchQueue::main()->async(
                    [path = *resumePath, resumeData] { writeResumeFile(path, resumeData); });
            }
        });
}

bool exists(const std::string& path) {
    std::error_code failed;
    return std::filesystem::exists(path, failed);
}

}  // namespace

BookStudyController::~BookStudyController() {
    if (downloadTask_ && downloadTask_->state() == HttpTask::State::Running) {
        pauseIntoResumeFile(downloadTask_, moduleFile(downloadingModuleUnit_, kResumeSuffix));
    }
}

std::optional<std::string> BookStudyController::moduleFile(const std::string& moduleName,
                                                           const char* suffix) const {
    if (!bookfolder::isSafePathComponent(bookEid_) || !bookfolder::isSafePathComponent(moduleName)) {
        return std::nullopt;
    }
    return bookfolder::pathInBooksFolder(bookEid_ + "_" + moduleName + suffix);
}

void BookStudyController::needDownloadModuleNotified(const Notification& notification) {
    (void)notification;
    needDownloadModule();
}

void BookStudyController::downloadModulePauseNotified(const Notification& notification) {
    (void)notification;
    downLoadPauseAction();
}

void BookStudyController::needDownloadModule() {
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

void BookStudyController::restartDownLoadTask() {
    isDownloadingModuleUnit_ = true;
    confirmDownLoadTaskResume();
}

void BookStudyController::confirmDownLoadTaskResume() {
    if (isDownloadingModuleUnit_) {
        checkNetworkThen(false);
    }
}

void BookStudyController::checkNetworkThen(bool setsFlag) {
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

void BookStudyController::downLoadTaskResume() {
    downloadingModuleUnit_ = viewModel_->currentModuleUnit().value_or("");
    if (!isDownloadingModuleUnit_) {
        return;
    }
    restartedAfterRefusedResume_ = false;
    const auto zipPath = moduleFile(downloadingModuleUnit_, kPackageSuffix);
    const auto resumePath = moduleFile(downloadingModuleUnit_, kResumeSuffix);
    if (!zipPath || !resumePath) {
        downloadAddressFailed();
        return;
    }
    if (exists(*zipPath)) {
        unpackLeftoverPackage(*zipPath);
        return;
    }
    if (!ModelBookRecordOfDownloadUnit::selectByPropertyMaps(
             {{"bookId", viewModel_->bookId()}, {"moduleName", downloadingModuleUnit_}})
             .empty()) {
        isDownloadingModuleUnit_ = false;
        hideProgressView();
        requests().onMain([this] { reloadCurrentPage(); });
        return;
    }
    if (const auto resumeData = fileio::readFile(*resumePath)) {
        downloadResourceWithLocation_withResumeData_withModuleName(
            moduleResourceLocation_, Data(resumeData->begin(), resumeData->end()), downloadingModuleUnit_);
        return;
    }
    downloadModuleUnitResource();
}

void BookStudyController::unpackLeftoverPackage(const std::string& zipPath) {
    isDownloadingModuleUnit_ = false;
    resetPorgressViewWithCurrentByte_WithTotalByte(1001, 1001);
    ZipExtractor extractor;
    if (!extractor.open(zipPath).ok()) {
        // A package that cannot be opened would block the module for good: it goes.
        HudTessal::showHud("解压失败");
        hideProgressView();
        bookfolder::removeInBooksFolder(zipPath);
        return;
    }
    const auto bookFolder = bookfolder::pathInBooksFolder(bookEid_);
    const bool unpacked = bookFolder && extractor.extractAll(*bookFolder, true).ok();
    hideProgressView();
    extractor.close();
    bookfolder::removeInBooksFolder(zipPath);
    if (unpacked) {
        saveDownloadRecord();
    } else {
        HudTessal::showHud("文件损坏，请重新下载");
    }
}

void BookStudyController::downloadModuleUnitResource() {
    isDownloadingModuleUnit_ = true;
    downloadingModuleUnit_ = viewModel_->currentModuleUnit().value_or("");
    setDownloadControlsEnabled(false);
    requests().send(
        NetworkServiceBooks::requestBookGetModuleUnitMetaDataWithBookId_withModuleName_success_failure,
        bookEid_, downloadingModuleUnit_,
        whenReceived([this](const std::string& location) {
            // An answer without an address is as good as a failed one.
            if (location.empty()) {
                downloadAddressFailed();
                return;
            }
            moduleResourceLocation_ = location;
            downloadResourceWithLocation_withResumeData_withModuleName(location, {}, downloadingModuleUnit_);
        }).onFailure([this] { downloadAddressFailed(); }));
}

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
    // The callbacks need the task's address (a refused resume restarts from it), and the task
    // is known only once the call returns; transport failures come later, on the main loop.
    auto started = std::make_shared<std::weak_ptr<HttpTask>>();
    downloadTask_ = NetworkServiceBooks::
        downLoadBookModuleUnitWithLocation_bookId_parameters_resumeData_progress_success_failure(
            location, viewModel_->bookEid(), Value(moduleName), resumeData,
            [this, weak = weak_from_this()](const DownloadProgress& progress) {
                DispatchQueue::main()->async(weakCallback(weak, [this, progress] {
                    const auto total = progress.totalUnitCount;
                    const auto completed = progress.completedUnitCount;
                    if (total > 500 && total >= completed) {
                        resetPorgressViewWithCurrentByte_WithTotalByte(static_cast<std::int32_t>(completed),
                                                                       static_cast<std::int32_t>(total));
                    }
                }));
            },
            [this, weak = weak_from_this()](const std::string&) {
                DispatchQueue::main()->async(weakCallback(weak, [this] {
                    isDownloadingModuleUnit_ = true;
                    hideProgressView();
                    saveDownloadRecord();
                }));
            },
            [this, weak = weak_from_this(), started, moduleName](const HttpError& error) {
                DispatchQueue::main()->async(weakCallback(weak, [this, started, moduleName, error] {
                    const auto task = started->lock();
                    downloadFailed(error, task ? task->originalUrl() : "", moduleName);
                }));
            });
    *started = downloadTask_;
    if (!downloadTask_) {
        // The book code or the module name cannot name a file: nothing was sent.
        hideProgressView();
    }
}

void BookStudyController::downloadFailed(const HttpError& error, const std::string& failingUrl,
                                         const std::string& moduleName) {
    if (error.code == kHttpErrorCancelled) {
        downLoadTaskPause();
        return;
    }
    if (error.code == 2 && !restartedAfterRefusedResume_) {
        clearResumeData(moduleName);
        if (failingUrl.empty()) {
            hideProgressView();
            HudTessal::showHud(kDownloadFailed);
        } else {
            restartedAfterRefusedResume_ = true;
            downloadResourceWithLocation_withResumeData_withModuleName(failingUrl, {}, moduleName);
        }
        return;
    }
    if (error.code == NetworkServiceBooks::kUnpackErrorCode) {
        hideProgressView();
        HudTessal::showHud("解压出错");
    }
    resumeDataDownload_ = error.resumeData;
    downLoadTaskCancel();
    HudTessal::showHud(kDownloadFailed);
}

void BookStudyController::downLoadPauseAction() {
    isDownloadingModuleUnit_ = false;
    pauseIntoResumeFile(downloadTask_, moduleFile(downloadingModuleUnit_, kResumeSuffix));
}

void BookStudyController::downLoadTaskPause() {
    isDownloadingModuleUnit_ = false;
    if (popDownloadView_) {
        popDownloadView_->setBtnStartSelected(true);
    }
    if (!downloadTask_) {
        keepResumeData({});
        return;
    }
    NetworkService::sharedNetworkService()->serviceManager()->pauseDownload(
        downloadTask_, [this, weak = weak_from_this()](const Data& resumeData) {
            DispatchQueue::main()->async(
                weakCallback(weak, [this, resumeData] { keepResumeData(resumeData); }));
        });
}

void BookStudyController::keepResumeData(const Data& resumeData) {
    const Data& kept = !resumeData.empty() ? resumeData : resumeDataDownload_;
    const auto resumePath = moduleFile(downloadingModuleUnit_, kResumeSuffix);
    if (kept.empty() || !resumePath) {
        return;
    }
    writeResumeFile(*resumePath, kept);
    resumeDataDownload_.clear();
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
                             downLoadTaskCancel();
                         }
                     }),
        nullptr);
}

void BookStudyController::downLoadTaskCancel() {
    downLoadTaskPause();
    hideProgressView();
}

void BookStudyController::downLoadTaskDelete() {
    isDownloadingModuleUnit_ = false;
    // The screen's own transfer, found also when it was continued from a resume file and so
    // has no stored address; the resume file of an earlier pause stays.
    if (downloadTask_) {
        downloadTask_->cancel();
    }
}

void BookStudyController::clearResumeData(const std::string& moduleName) {
    if (const auto resumePath = moduleFile(moduleName, kResumeSuffix)) {
        bookfolder::removeInBooksFolder(*resumePath);
    }
}

void BookStudyController::saveDownloadRecord() {
    const double now = Clock::currentTime();
    UtilBooksOnLocal::insertBookStoreUnitDownloadWithId_unitName_downloadTime(viewModel_->bookId(),
                                                                              downloadingModuleUnit_, now);
    UtilBooksOnLocal::insertBookStoreDownloadRecordWithId_moduleName_downloadTime(
        viewModel_->bookId(), downloadingModuleUnit_, now);
    UtilBooksOnLocal::insertBookOnLocalRecordWithId_moduleName_downloadTime(viewModel_->bookId(),
                                                                            downloadingModuleUnit_, now);
    requests().onMain([this] { reloadCurrentPage(); });
    setDownloadControlsEnabled(true);
}

void BookStudyController::reloadCurrentPage() {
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
        if (popDownloadView_) {
            return;
        }
        const ui::Size screen = ui::Screen::mainScreen().bounds().size;
        popDownloadView_ =
            ui::make<PopDownloadProgressView>(ui::Rect{0, -64, screen.width, screen.height + 64});
        popDownloadView_->setProgressWithCurrentByte_withTotalByte(0, 0);
        popDownloadView_->setBackgroundColor(ui::Color::blackColor().colorWithAlphaComponent(0.4));
        view()->addSubview(popDownloadView_);
        popDownloadView_->setDelegate(std::static_pointer_cast<BookStudyController>(shared_from_this()));
        const auto& book = viewModel_->modelXml();
        popDownloadView_->layoutViewWithTitle(text::format("%s : %s (%s)", "正在下载",
                                                           book ? book->bookname().c_str() : "",
                                                           downloadingModuleUnit_.c_str()));
    });
}

void BookStudyController::resetPorgressViewWithCurrentByte_WithTotalByte(std::int32_t currentByte,
                                                                         std::int32_t totalByte) {
    if (totalByte > 1000 && popDownloadView_) {
        requests().onMain([this, currentByte, totalByte] {
            if (popDownloadView_) {
                popDownloadView_->setProgressWithCurrentByte_withTotalByte(currentByte, totalByte);
            }
        });
    }
}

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
