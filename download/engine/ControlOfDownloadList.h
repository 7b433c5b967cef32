#pragma once

#include <map>
#include <memory>
#include <string>

#include "download/store/V3_ModelOfDownloadManager.h"

namespace parlivo {

// One book's module queue on the download screen: the modules downloading (at most two, kept
// so by the screen) and those waiting, in queue order. In memory only.
class ConditionOfCurrentDownloadManager {
  public:
    static constexpr std::size_t kRunningModules = 2;

    explicit ConditionOfCurrentDownloadManager(std::string identity);  // initWithIdentity: the book code

    const std::string& identityOfManager() const;
    ModuleNameList array_downloadUnit() const;
    ModuleNameList array_waitingUnit() const;
    // Nothing fills it.
    ModuleNameList array_end_download() const;

  private:
    std::string identityOfManager_;
    ModuleNameList array_downloadUnit_;
    ModuleNameList array_waitingUnit_;
    ModuleNameList array_end_download_;
};

// The module queues of every book of the download screen, by book code.
class ControlOfDownloadList {
  public:
    using Condition = std::shared_ptr<ConditionOfCurrentDownloadManager>;

    const std::map<std::string, Condition>& dict_DetailInDownload() const;
    // The book's queue, made when there is none yet.
    Condition conditionOfManagerOfidentity(const std::string& bookCode);
    // From the downloading list only; a waiting name stays, and a book without a queue gets none.
    void removeItFromWhichDownloadList_moduleName(const std::string& bookCode, const std::string& moduleName);
    // False for a book without a queue, which gets none.
    bool isItInDownloadingOrWaitingList_moduleName(const std::string& bookCode,
                                                   const std::string& moduleName) const;

  private:
    std::map<std::string, Condition> dict_DetailInDownload_;
};

}  // namespace parlivo
