#pragma once

#include <string>

#include "download/store/V3_ModelOfDownloadManager.h"

namespace parlivo {

// One book's module queue on the older download screen: the modules downloading (at most two,
// kept so by the screen) and those waiting, in queue order. In memory only.
class ServiceManagerModel {
  public:
    static constexpr std::size_t kRunningModules = 2;

    ServiceManagerModel(std::string bookId, std::string bookCode);  // initWithBookId:bookCode:
    explicit ServiceManagerModel(std::string bookCode);             // initWithBookCode:

    const std::string& bookId() const { return bookId_; }
    const std::string& bookCode() const { return bookCode_; }
    ModuleNameList array_downloadUnit() const { return array_downloadUnit_; }
    ModuleNameList array_waitingUnit() const { return array_waitingUnit_; }
    // Nothing fills it.
    ModuleNameList array_end_download() const { return array_end_download_; }

  private:
    std::string bookId_;
    std::string bookCode_;
    ModuleNameList array_downloadUnit_;
    ModuleNameList array_waitingUnit_;
    ModuleNameList array_end_download_;
};

}  // namespace parlivo
