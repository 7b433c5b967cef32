#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "download/engine/DownloadBooksDelegate.h"
#include "download/engine/DownloadEngine.h"
#include "library/UserDownloadRunningRecord.h"
#include "platform/core/Value.h"

namespace parlivo {

class NetworkOfDownload;

// The earlier whole-book download service, keyed by book id: the package address from the
// content server (asked with the book code), the download rows of every user of the book
// (UserDownloadRunningRecord), the transfer with resume data in "book_<id>_temp", the package
// copied to "<id>.zip" and unpacked whole into the book's folder, and the library rows of the
// finished book; every step reported to one DownloadBooksDelegate. The application reaches
// only its pause-all, which it calls before the current manager's whenever downloads stop.
//
// The steps run on the download queue of the current engines, with their rules: one flight
// per book; a cancel, no network or a dropped connection keeps the state and the transfer's
// resume data, any other transfer error (and a package that cannot be copied or unpacked)
// takes the failure step once: state 10, files gone, the delegate told. A book id that cannot
// name a folder is refused like a missing address. Its transfers run on a client of its own.
class NetWorkServiceOfDownload : public DownloadEngine {
  public:
    using Done = std::function<void()>;

    static constexpr const char* kUnpackedResponse = "下载并解压完成";

    static std::shared_ptr<NetWorkServiceOfDownload> sharedNetworkServiceOfDownload();

    NetWorkServiceOfDownload();

    std::shared_ptr<DownloadBooksDelegate> delegate() const;
    void setDelegate(const std::shared_ptr<DownloadBooksDelegate>& delegate);
    // The service's own client for package transfers.
    std::shared_ptr<HttpClient> serviceDownloadManager() const;

    // Mode "preview" asks for the preview package; any other mode the whole book for a signed-in
    // user (with the user and the device), the preview for the signed-out one.
    void requestGetBookMetaDataWithBookId_withEid_withMode(const std::string& bookId, const std::string& eid,
                                                           const std::string& mode);
    // The preview package, the book id standing for the code.
    void requestGetBookMetaDataWithBookId_withMode(const std::string& bookId, const std::string& mode);
    // State 4 and a transfer of the address, or from the resume data when given; nothing
    // without a download row or while the book has a transfer.
    void requestDownLoadBookWithLocation_bookId_parameters_resumeData(
        const std::optional<std::string>& location, const std::string& bookId, const Value& parameters,
        const Data& resumeData);
    // The book's transfer is found by its id, whichever address it loads (a transfer the
    // service did not start, by the address). No transfer: neither callback. Refused (failure)
    // without a row, from a progress of 0.98, while the package unpacks, and when the book's
    // folder is there (the rows are then deleted). Success once the resume data are on disk.
    void pauseTheDownloadTask_book_withSuccessPause_isFailPause(const std::string& url,
                                                                const std::string& bookId, Done success,
                                                                Done fail);
    void pauseDownloadTaskWithTheBook_bookUrlLocation(const std::string& bookId, const std::string& url);
    // State 5 on the book's rows, then the transfer stops and its resume data go to the book's
    // resume file.
    void pauseDownloadTask_withBookId(const std::shared_ptr<HttpTask>& task, const std::string& bookId);
    // The book's running transfer: the one started for the book, else one of that address.
    std::shared_ptr<HttpTask> downloadTaskOfTheBook_withUrlLoaction(const std::string& bookId,
                                                                    const std::string& url) const;
    // With no transfer running, every book row becomes 6 (or is deleted when the book's folder
    // exists); otherwise the first row whose transfer runs is paused into 6 with its resume
    // data kept, and the pass ends there. A book being unpacked is left alone.
    void pauseAllDownlaodProgress();

    // Resume data when readable; else the stored address when it is the book's package on the
    // package host (query kept); else the files go (rows kept) and the preview address is asked.
    // Failure without a row; success as soon as it is under way.
    void resumeDownloadTaskWithTheBook_withBookCode_withSuccessResume_isFailResume(
        const std::string& bookId, const std::string& bookCode, Done success, Done fail);
    // Resume data: the transfer and `refresh` true; otherwise the preview address, no callback.
    void resumeDownloadTaskWithTheBook_withRefreshView(const std::string& bookId,
                                                       std::function<void(bool)> refresh);
    // The book's package, resume data and folder, and with the flag its rows. A running
    // transfer is not touched.
    void deleteCacheBook_withIsDeleteDataRecord(const std::string& bookId, bool isDeleteDataRecord);

    // Row operations; each returns once the record store has run it. All but the two that
    // name the login user read and change the rows of every user of the book.
    void downloadDoneWithBook(const std::string& bookId);
    // The login user's first row of the book (user 0 signed out).
    std::shared_ptr<UserDownloadRunningRecord> bookInLocalIsHasDownload(const std::string& bookId) const;
    void insertDownloadRunningBookInfo_progress_location_state(const std::string& bookId, float progress,
                                                               const std::string& location,
                                                               std::int64_t state);
    void updateDownloadBookProgress_progress(const std::string& bookId, float progress);
    void updateDownloadBookState_state(const std::string& bookId, std::int64_t state);
    void updateDownloadingBook_progress_state(const std::string& bookId, float progress, std::int64_t state);
    void updateDownloadingBook_location(const std::string& bookId, const std::string& location);

    // Wi-Fi runs `wifi`; mobile data asks first; no network runs nothing.
    void downloadLoadUseUnWIFIcertain_cancel_wifiMethod(Done certain, Done cancel, Done wifi);
    // Makes the books folder when missing.
    void unZaipPathWithBookId(const std::string& bookId);

  private:
    void runStep(std::function<void()> work) override;
    void runStepNow(const std::function<void()>& work) override;
    void holdStep() override;
    void releaseStep() override;
    void resume(const std::string& bookId, Callback success, Callback fail) override;
    std::shared_ptr<NetworkOfDownload> transport() const override;
    std::optional<std::string> resumeFileOf(const std::string& bookId) const override;
    void setState(const std::string& bookId, std::int64_t state) override;
    void progressArrived(const std::string& bookId, const DownloadProgress& progress) override;
    bool keepsDownloadAfter(int code) const override;
    void endInFailure(const std::string& bookId, const std::optional<HttpError>& error) override;

    // On the download queue.
    void requestAddress(const std::string& bookId, const std::string& eid, const Value& parameters,
                        bool isPreviewOfId);
    void addressArrived(const std::string& bookId, const std::optional<std::string>& location,
                        const std::optional<HttpError>& error, bool isPreviewOfId);
    // The finished file of the book's transfer, which goes away once this returns.
    void downloadDownWithPath_withBook(const std::string& path, const std::string& bookId);
    void unpackingEnded(const std::string& bookId, bool unpacked);
    void pause(const std::string& url, const std::string& bookId, Done success, Done fail);
    void pauseAll();
    void askAgain(const std::string& bookId, const std::string& bookCode);
    void tellBooks(const std::function<void(DownloadBooksDelegate&)>& call) const;

    const std::shared_ptr<NetworkOfDownload> transport_;
    mutable std::mutex delegateMutex_;
    std::weak_ptr<DownloadBooksDelegate> delegate_;
    // Touched on the download queue only: the code each book was asked for.
    std::map<std::string, std::string> bookCodes_;
};

}  // namespace parlivo
