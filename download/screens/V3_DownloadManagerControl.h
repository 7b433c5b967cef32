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
// per-book queues by book code, and the manager's delegate. It keeps, per book, the modules not on
// the device: "全部开始" with none left says so, and the last of them finishing shows
// "本书已下载所有资源".
//
// Sources: V3_DownloadManagerControl.cpp (the rows and the manager: the screen's source) and
// V3_DownloadManagerControlReports.cpp (the manager's reports); the screen and its queue are
// ModuleManagerScreen's.
class V3_DownloadManagerControl : public ModuleManagerScreen, public V3_BooksOfDownloadManagerDelegate {
  public:
    V3_DownloadManagerControl();

    std::shared_ptr<V3_ModelOfDownloadManager> modelOfDownloadManager() const {
        return std::static_pointer_cast<V3_ModelOfDownloadManager>(model());
    }
    std::shared_ptr<V3_ModelOfSelectBookInfoAboutDownload> curSelect_Book() const {
        return std::static_pointer_cast<V3_ModelOfSelectBookInfoAboutDownload>(selection());
    }
    // The shared module download service the screen drives.
    const std::shared_ptr<DownloadManager>& serviceOfManagerDownload() const {
        return serviceOfManagerDownload_;
    }
    const std::shared_ptr<ControlOfDownloadList>& controlOfManagerDownload() const {
        return controlOfManagerDownload_;
    }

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

  private:
    V3_DownloadManagerControl(std::shared_ptr<DownloadManager> service,
                              std::shared_ptr<ControlOfDownloadList> control);
    // The book of a report's identity, its id from the screen's books.
    BookKey bookOfIdentity(const std::string& identity) const;

    // The source's service and queues.
    const std::shared_ptr<DownloadManager> serviceOfManagerDownload_;
    const std::shared_ptr<ControlOfDownloadList> controlOfManagerDownload_;
};

}  // namespace parlivo
