/*
 * Holds the module queues of the download screen in memory, one ConditionOfCurrentDownloadManager
 * per book code. The lists are handed out as shared pointers, so whoever receives one edits the
 * queue itself and not a copy. Access to the lists and the map goes through
 * checkDownloadModelThread(), and there is no lock.
 */
#include "download/engine/ControlOfDownloadList.h"

#include <algorithm>

namespace parlivo {

namespace {

bool contains(const std::vector<std::string>& names, const std::string& name) {
    return std::find(names.begin(), names.end(), name) != names.end();
}

}  // namespace

ConditionOfCurrentDownloadManager::ConditionOfCurrentDownloadManager(std::string identity)
    : identityOfManager_(std::move(identity)),
      array_downloadUnit_(std::make_shared<std::vector<std::string>>()),
      array_waitingUnit_(std::make_shared<std::vector<std::string>>()),
      array_end_download_(std::make_shared<std::vector<std::string>>()) {
    checkDownloadModelThread();
    // Only reserves room; a third name would still be accepted, so the limit is the caller's to
    // keep.
    array_downloadUnit_->reserve(kRunningModules);
}

const std::string& ConditionOfCurrentDownloadManager::identityOfManager() const {
    return identityOfManager_;
}

ModuleNameList ConditionOfCurrentDownloadManager::array_downloadUnit() const {
    checkDownloadModelThread();
    return array_downloadUnit_;
}

ModuleNameList ConditionOfCurrentDownloadManager::array_waitingUnit() const {
    checkDownloadModelThread();
    return array_waitingUnit_;
}

ModuleNameList ConditionOfCurrentDownloadManager::array_end_download() const {
    checkDownloadModelThread();
    return array_end_download_;
}

// A reference to the live map: queues added later show up in it.
const std::map<std::string, ControlOfDownloadList::Condition>& ControlOfDownloadList::dict_DetailInDownload()
    const {
    checkDownloadModelThread();
    return dict_DetailInDownload_;
}

ControlOfDownloadList::Condition ControlOfDownloadList::conditionOfManagerOfidentity(
    const std::string& bookCode) {
    checkDownloadModelThread();
    // operator[] adds a null entry for a new book, which is filled at once. The lookups below
    // dereference what they find without a null check and rely on this.
    auto& condition = dict_DetailInDownload_[bookCode];
    if (!condition) {
        condition = std::make_shared<ConditionOfCurrentDownloadManager>(bookCode);
    }
    return condition;
}

void ControlOfDownloadList::removeItFromWhichDownloadList_moduleName(const std::string& bookCode,
                                                                     const std::string& moduleName) {
    checkDownloadModelThread();
    const auto found = dict_DetailInDownload_.find(bookCode);
    if (found == dict_DetailInDownload_.end()) {
        return;
    }
    // The pointer returned is a temporary, but the queue keeps its own hold on the list, so the
    // reference stays valid.
    auto& downloading = *found->second->array_downloadUnit();
    // Removes every equal name, and does nothing when there is none.
    std::erase(downloading, moduleName);
}

bool ControlOfDownloadList::isItInDownloadingOrWaitingList_moduleName(const std::string& bookCode,
                                                                      const std::string& moduleName) const {
    checkDownloadModelThread();
    const auto found = dict_DetailInDownload_.find(bookCode);
    // With A downloading and C waiting, both names give true. The ended list is not consulted.
    return found != dict_DetailInDownload_.end() &&
           (contains(*found->second->array_downloadUnit(), moduleName) ||
            contains(*found->second->array_waitingUnit(), moduleName));
}

}  // namespace parlivo
