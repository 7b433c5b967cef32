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
// and per-book queues by book id (ServiceProgressOfManager). It keeps no list of the modules not
// on the device: "全部开始" neither says that all is done nor opens the download gate, and a
// book's last module finishing shows no tip. Its rows number the local states 1 on the device,
// 2 not on the device, 3 being handled. Nothing in the application opens it.
//
// Sources: DonwloadManagerController_2.cpp (the rows and the service) and
// DonwloadManagerController_2Reports.cpp (the service's reports).
class DonwloadManagerController_2 : public ModuleManagerScreen, public BookUnitDownloadDelegate {
  public:
    void viewWillAppear(bool animated) override;

    const std::shared_ptr<NetWorkServiceUnitDownloadManager>& serviceDownloadUnits() const {
        return serviceDownloadUnits_;
    }
    // Set on every appearance; nothing reads it.
    std::optional<bool> isShowOnlineTips() const { return isShowOnlineTips_; }
    std::shared_ptr<DownloadManagerModel> downloadMModel() const { return model(); }
    std::shared_ptr<DownloadSelectBookInfoModel> curSelect_Book() const { return selection(); }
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

  protected:
    std::shared_ptr<DownloadManagerModel> makeModel() override;
    std::shared_ptr<DownloadSelectBookInfoModel> makeSelection() override;
    std::shared_ptr<V3_DownloadManagerView> makeView(const ui::Rect& frame) override;
    UnitQueue queueOf(const BookKey& book) override;
    bool isSelectedBook(const BookKey& book) const override;
    void becomeServiceDelegate() override;
    void requestModuleList(const BookKey& book,
                           std::function<void(const std::optional<std::vector<std::string>>&)> answered,
                           Done noAnswer) override;

    int onlineState() const override;
    bool isOnline() const override;
    bool unitIsInLocal(const BookKey& book, const std::string& unit) const override;
    std::optional<std::string> downloadRowAddress(const BookKey& book,
                                                  const std::string& unit) const override;
    void setDownloadRowState(const BookKey& book, const std::string& unit, std::int64_t state) override;
    void insertUserState(const BookKey& book, const std::string& unit, std::int64_t state) override;
    void updateUserState(const BookKey& book, const std::string& unit, std::int64_t state) override;
    void deleteUserRow(const BookKey& book, const std::string& unit) override;
    std::vector<UserUnitRow> userRowsOf(const BookKey& book) override;
    void deleteUnitRequestData(const BookKey& book, const std::string& unit) override;
    void requestUnitAddress(const BookKey& book, const std::string& unit) override;
    void resumeUnitTask(const BookKey& book, const std::string& unit, Done success, Done fail) override;
    void pauseUnitTask(const std::string& address, const std::string& bookId, const BookKey& book,
                       const std::string& unit, Done success, Done fail) override;
    void pauseUnitTaskIncludeZip(const std::string& address, const std::string& bookId, const BookKey& book,
                                 const std::string& unit, Done success, Done fail) override;

  private:
    std::shared_ptr<NetWorkServiceUnitDownloadManager> serviceDownloadUnits_ =
        NetWorkServiceUnitDownloadManager::sharedNetworkServiceOfUnitDownload();
    std::optional<bool> isShowOnlineTips_;
    std::shared_ptr<ServiceProgressOfManager> downloadManager_ = std::make_shared<ServiceProgressOfManager>();
};

}  // namespace parlivo
