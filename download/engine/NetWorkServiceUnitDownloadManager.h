#pragma once

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "download/engine/BookUnitDownloadDelegate.h"
#include "download/engine/DownloadEngine.h"
#include "platform/core/Value.h"

namespace parlivo {

class NetworkOfDownload;

// The earlier module download service: one module of a book on the device (book id, book code,
// module name) from its package address on the content server to its files in the book's
// folder, with the earlier module rows (DaoOfDownloadUnitsWithoutDB_2: the download rows and
// the login user's rows follow every state), resume data in "book_unit_<code>_<module>_temp",
// and the library rows of the finished module; every step reported to one
// BookUnitDownloadDelegate. It keeps no queue: the screen decides which modules run.
//
// The steps run on the download queue of the current engines, with their rules: one flight
// per module; a cancel, no network or a dropped connection keeps the state and the transfer's
// resume data, any other transfer error (and a package that cannot be copied or unpacked)
// takes the failure step once. Names that cannot name a file are refused like a missing
// address. Its transfers run on a client of its own.
class NetWorkServiceUnitDownloadManager : public DownloadEngine {
  public:
    using Done = std::function<void()>;
    using ModuleNamesSuccess = std::function<void(const std::optional<std::vector<std::string>>& names)>;
    using ErrorBlock = std::function<void(const HttpError& error)>;

    static constexpr const char* kUnpackedResponse = "下载并解压完成";

    static std::shared_ptr<NetWorkServiceUnitDownloadManager> sharedNetworkServiceOfUnitDownload();

    NetWorkServiceUnitDownloadManager();

    std::shared_ptr<BookUnitDownloadDelegate> delegateOfBookUnit() const;
    void setDelegateOfBookUnit(const std::shared_ptr<BookUnitDownloadDelegate>& delegate);
    // The service's own client for package transfers.
    std::shared_ptr<HttpClient> serviceDownloadManager() const;

    // Always a new address (and a new download row when it comes).
    void requestBookUnitGetMetaDataWithBid_eid_moduleName(const std::string& bookId, const std::string& eid,
                                                          const std::string& moduleName);
    // State 4 and a transfer of the address, or from the resume data when given; nothing
    // without a download row or while the module is in flight.
    void downLoadBookModuleUnitWithLocation_bookId_eid_moduleName_parameters_resumeData(
        const std::optional<std::string>& location, const std::string& bookId, const std::string& eid,
        const std::string& moduleName, const Value& parameters, const Data& resumeData);
    // The module's transfer is found by the module, whichever address it loads (the address is
    // not read). No transfer: neither callback. Refused (failure)
    // without a download row, from 98 % of its bytes, and when the module is on the device
    // (its rows are then deleted). Success once the resume data are on disk.
    void pauseTheDownloadTask_book_eid_moduleName_withSuccessPause_isFailPause(const std::string& url,
                                                                               const std::string& bookId,
                                                                               const std::string& eid,
                                                                               const std::string& moduleName,
                                                                               Done success, Done fail);
    // The same without refusals: a transfer found is paused, the failure never runs.
    void pauseTheDownloadTaskWithZip_book_eid_moduleName_withSuccessPause_isFailPause(
        const std::string& url, const std::string& bookId, const std::string& eid,
        const std::string& moduleName, Done success, Done fail);
    // Resume data when readable, else a new address. Without a download row both rows go to 10
    // and the failure runs; success as soon as it is under way.
    void resumeDownloadTaskWithTheBook_eid_moduleName_withSuccessResume_isFailResume(
        const std::string& bookId, const std::string& eid, const std::string& moduleName, Done success,
        Done fail);
    // Stops the module's transfer, if one runs, without keeping what it fetched; its rows and
    // files are the caller's to delete. Done on the download queue before returning.
    void stopTransferOfModule(const std::string& bookId, const std::string& eid,
                              const std::string& moduleName);
    // Pauses the first module in state 4 whose transfer runs (or drops its rows when it is on the
    // device), and ends there.
    void pauseAllDownlaodUnitProgress();
    // The modules the content server offers for the book, in their fixed order (none for a
    // reply of another shape); exactly one callback runs, on the main thread.
    static void requestGetBookDownloadableModuleUnitBookEid_success_failure(const std::string& eid,
                                                                            ModuleNamesSuccess success,
                                                                            ErrorBlock failure);

    // -1 unknown, 0 none, 1 mobile data, 2 Wi-Fi.
    int onlineStateOfWifi() const;
    bool isOnline() const;
    // Wi-Fi runs `wifi`; mobile data asks first; no network runs nothing.
    void downloadLoadUseUnWIFIcertain_cancel_wifiMethod(Done certain, Done cancel, Done wifi);

  private:
    struct Unit {
        std::string bookId;
        std::string eid;
        std::string moduleName;
    };

    void runStep(std::function<void()> work) override;
    void runStepNow(const std::function<void()>& work) override;
    void holdStep() override;
    void releaseStep() override;
    void resume(const std::string& identity, Callback success, Callback fail) override;
    std::shared_ptr<NetworkOfDownload> transport() const override;
    std::optional<std::string> resumeFileOf(const std::string& identity) const override;
    void setState(const std::string& identity, std::int64_t state) override;
    void progressArrived(const std::string& identity, const DownloadProgress& progress) override;
    bool keepsDownloadAfter(int code) const override;
    void endInFailure(const std::string& identity, const std::optional<HttpError>& error) override;

    // On the download queue.
    // The module's identity, known from then on; none when its names cannot name a file.
    std::optional<std::string> identityOf(const Unit& unit);
    void startUnit(const Unit& unit);
    void addressArrived(const std::string& identity, const std::optional<std::string>& location,
                        const std::optional<HttpError>& error);
    void addressFailed(const Unit& unit, const std::optional<HttpError>& error);
    void downloadDownWithPath(const std::string& path, const std::string& identity);
    void unpackingEnded(const std::string& identity, bool unpacked);
    void pause(const Unit& unit, bool refuse, const Done& success, const Done& fail);
    void tellUnits(const std::function<void(BookUnitDownloadDelegate&)>& call) const;

    const std::shared_ptr<NetworkOfDownload> transport_;
    mutable std::mutex delegateMutex_;
    std::weak_ptr<BookUnitDownloadDelegate> delegate_;
    // Touched on the download queue only.
    std::map<std::string, Unit> units_;
};

}  // namespace parlivo
