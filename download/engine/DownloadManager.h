#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "download/engine/DownloadEngine.h"
#include "download/engine/DownloadManagerModulesOfBooks.h"
#include "download/engine/NetworkOfDownload.h"
#include "library/DownloadTaskState.h"

namespace parlivo {

// Downloads single modules of a book that is on the device: the module package's address
// from the content server, the download row "module__<code>__<module>" and the login user's
// module row, the transfer through NetworkOfDownload, unpacking into the book's folder, and
// the rows that mark the module present; every step reported to one delegate. It keeps no
// queue of its own: the download screen decides which modules run. Its module operations are
// those of DownloadManagerModulesOfBooks; here are the steps they chain.
//
// Every step runs on the whole-book manager's download queue, so callbacks and delegate calls
// come there. Every download ends: a transfer error (bar a cancel or no network, which keep
// their resume data; a dropped connection keeps them too, for the next try), an archive that
// does not open or does not unpack whole marks both rows failed. Its isShowTipsOfUseWWan flag
// is kept for the screens; the module manager does not read it.
class DownloadManager : public DownloadEngine, public DownloadManagerModulesOfBooks {
  public:
    using Callback = DownloadEngine::Callback;

    static std::shared_ptr<DownloadManager> shareManagerOfDownloadBook();

  private:
    friend class DownloadManagerModulesOfBooks;

    DownloadManager();

    enum class Unpacked { Whole, ZipMissing, Broken };

    // Every step runs on the whole-book manager's download queue.
    void runStep(std::function<void()> work) override;
    void runStepNow(const std::function<void()>& work) override;
    void holdStep() override;
    void releaseStep() override;
    // The login user's module row follows the download row; a transfer that starts gives the
    // user a row when it has none.
    void followState(const std::string& identity, std::int64_t state) override;
    // The body of resumeBookModulesDownloadTaskWithIdentity_withSuccessPause_isFailPause.
    void resume(const std::string& identity, Callback success, Callback fail) override;

    // On the download queue.

    // The finished file of the module's transfer, at a temporary path that goes away once this
    // returns: thrown away for a cleared download, else copied to the package path and unpacked.
    void downloadEndToUnPackThePath_withIdentity(const std::string& temporaryPath,
                                                 const std::string& identity);
    // Puts the finished file at the package path, as the transport does; false when it cannot.
    bool UnPackToZipWithCachePath_purposeZip(const std::string& cachePath, const std::string& purposeZip);
    void resumeUnPackOperationOfToUnZipPathWithIdentity_pathOfZip_unZipPath(const std::string& identity,
                                                                            const std::string& zipPath,
                                                                            const std::string& unZipPath);
    // Unpacks the package at `zipPath` into the folder on the high-priority global queue
    // (entries of the same names replaced, others kept), then deletes it; exactly one callback
    // runs. No package: a failure with no text at once. A book (kind 1) whose folder exists: a
    // success with no text at once, nothing unpacked. A package that does not open or unpack
    // whole: a failure with "下载并解压失败".
    void downloadResumeUnPackOperationWithZipPath_unZipPath_withKindTask_withSuccessUnZip_isFailUnZip(
        const std::string& zipPath, const std::string& unZipPath, DownloadTaskKind kindTask,
        NetworkOfDownload::Unpacked success, NetworkOfDownload::Unpacked failure);
    void unpackingEnded(const std::string& identity, Unpacked result);
    // The rows of a finished module; false, with nothing written, when no row names its book.
    bool cacheSuccessWithDownloadTask(const std::string& identity);
};

}  // namespace parlivo
