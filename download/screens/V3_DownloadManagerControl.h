#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "download/engine/ControlOfDownloadList.h"
#include "download/engine/DownloadManager.h"
#include "download/engine/V3_BooksOfDownloadManagerDelegate.h"
#include "download/screens/ModuleManagerScreen.h"
#include "download/store/V3_ModelOfDownloadManager.h"

namespace parlivo {

// "下载管理" over the module download manager (DownloadManager), its download rows and the
// per-book queues by book code. It keeps, per book, the modules not on the device: "全部开始"
// with none left says so, and the last of them finishing shows "本书已下载所有资源".
//
// Sources: V3_DownloadManagerControl.cpp (the rows and the manager) and
// V3_DownloadManagerControlReports.cpp (the manager's reports); the screen and its queue are
// ModuleManagerScreen's.
class V3_DownloadManagerControl : public ModuleManagerScreen, public V3_BooksOfDownloadManagerDelegate {
  public:
    std::shared_ptr<V3_ModelOfDownloadManager> modelOfDownloadManager() const {
        return std::static_pointer_cast<V3_ModelOfDownloadManager>(model());
    }
    std::shared_ptr<V3_ModelOfSelectBookInfoAboutDownload> curSelect_Book() const {
        return std::static_pointer_cast<V3_ModelOfSelectBookInfoAboutDownload>(selection());
    }
    const std::shared_ptr<ControlOfDownloadList>& controlOfManagerDownload() const {
        return controlOfManagerDownload_;
    }

    void reloadViewSeletedBook(std::int32_t index) override;

    // ---- the manager's reports (any queue)

    void requestTheBookLocationResult_withIdentity(const std::string& url,
                                                   const std::string& identity) override;
    void requestTheBookLocationResultFailed_response(const std::string& identity,
                                                     const std::optional<HttpError>& error) override;
    void downloadTheProgressOfTheTask_downProgressObj(const std::string& identity,
                                                      const DownloadProgress& progress) override;
    void cacheSuccessOfTheTask_response(const std::string& identity,
                                        const std::optional<std::string>& response) override;
    void cacheDataIsHasDelete_isDelete(const std::string& identity, bool isDelete) override;
    void deleteTaskOfCache(const std::string& identity) override;
    void downloadFailedOfTheTask_response(const std::string& identity,
                                          const std::optional<HttpError>& error) override;
    void cancelResumeDataWithWWan() override;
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
    // The modules not on the device; those the manager has in flight count as running.
    void bookListFilled(std::int32_t index) override;
    bool beginDownloadAll() override;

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
    // The book of a report's identity, its id from the screen's books.
    BookKey bookOfIdentity(const std::string& identity) const;

    std::shared_ptr<DownloadManager> serviceOfManagerDownload_ =
        DownloadManager::shareManagerOfDownloadBook();
    std::shared_ptr<ControlOfDownloadList> controlOfManagerDownload_ =
        std::make_shared<ControlOfDownloadList>();
};

}  // namespace parlivo
