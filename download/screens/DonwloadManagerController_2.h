#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "download/engine/BookUnitDownloadDelegate.h"
#include "download/engine/NetWorkServiceUnitDownloadManager.h"
#include "download/screens/ModuleManagerScreen.h"
#include "download/store/ServiceProgressOfManager.h"

namespace parlivo {

// The older "下载管理": the same screen and queue over the earlier module download service
// (NetWorkServiceUnitDownloadManager), its download and user rows (DaoOfDownloadUnitsWithoutDB_2)
// and per-book queues by book id (ServiceProgressOfManager), and the service's delegate. It keeps
// no list of the modules not on the device: "全部开始" neither says that all is done nor opens the
// download gate, and a book's last module finishing shows no tip. Its rows number the local
// states 1 on the device, 2 not on the device, 3 being handled. Nothing in the application opens
// it.
//
// Sources: DonwloadManagerController_2.cpp (the rows and the service: the screen's source) and
// DonwloadManagerController_2Reports.cpp (the service's reports).
class DonwloadManagerController_2 : public ModuleManagerScreen, public BookUnitDownloadDelegate {
  public:
    DonwloadManagerController_2();

    void viewWillAppear(bool animated) override;

    // Set on every appearance; nothing reads it.
    std::optional<bool> isShowOnlineTips() const { return isShowOnlineTips_; }
    std::shared_ptr<DownloadManagerModel> downloadMModel() const { return model(); }
    std::shared_ptr<DownloadSelectBookInfoModel> curSelect_Book() const { return selection(); }
    // The shared older module download service the screen drives.
    const std::shared_ptr<NetWorkServiceUnitDownloadManager>& serviceDownloadUnits() const {
        return serviceDownloadUnits_;
    }
    const std::shared_ptr<ServiceProgressOfManager>& downloadManager() const { return downloadManager_; }

    // A start after the network check, without a cancel step.
    void onlineStateChangedAction(Done goOn);
    // Takes the service back and reloads the unit list.
    void huifuXiazai();

    // ---- the service's reports (any queue)

    void bookUnitUrlLocation_bookId_bookEid_unit(const std::string& url, const std::string& bookId,
                                                 const std::string& bookEid,
                                                 const std::string& unit) override;
    void bookUnitGetUrlLocationFailed_bookEid_unit_response(const std::string& bookId,
                                                            const std::string& bookEid,
                                                            const std::string& unit,
                                                            const std::optional<HttpError>& error) override;
    void bookUnitProgressOfBook_bookEid_unit_downProgressObj(const std::string& bookId,
                                                             const std::string& bookEid,
                                                             const std::string& unit,
                                                             const DownloadProgress& progress) override;
    void bookUnitDownloadFailedOfBook_bookEid_unit_response(const std::string& bookId,
                                                            const std::string& bookEid,
                                                            const std::string& unit,
                                                            const std::optional<HttpError>& error) override;
    void bookUnitCacheSuccessOfBook_bookEid_unit_response(const std::string& bookId,
                                                          const std::string& bookEid, const std::string& unit,
                                                          const std::string& response) override;
    // From "resumeTheDownloadTaskWithWWAN": the module of the identity, on the selected book's queue.
    void certainResumeDataWithIdentity(const std::string& identity) override;

  private:
    DonwloadManagerController_2(std::shared_ptr<NetWorkServiceUnitDownloadManager> service,
                                std::shared_ptr<ServiceProgressOfManager> queues);

    std::optional<bool> isShowOnlineTips_;
    // The source's service and queues.
    const std::shared_ptr<NetWorkServiceUnitDownloadManager> serviceDownloadUnits_;
    const std::shared_ptr<ServiceProgressOfManager> downloadManager_;
};

}  // namespace parlivo
