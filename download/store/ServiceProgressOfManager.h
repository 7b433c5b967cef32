#pragma once

#include <map>
#include <memory>
#include <string>

#include "download/store/ServiceManagerModel.h"

namespace parlivo {

// The module queues of every book of the older download screen, by book id. Each operation
// takes the book id first; only modelOfManagerOfWhich_bookCode reads the code (and is the only
// one that makes a queue): the others change nothing and answer false for a book id without one.
class ServiceProgressOfManager {
  public:
    using Queue = std::shared_ptr<ServiceManagerModel>;

    const std::map<std::string, Queue>& downloadProgressTotal_dict() const {
        return downloadProgressTotal_dict_;
    }

    Queue modelOfManagerOfWhich_bookCode(const std::string& bookId, const std::string& bookCode);
    // The two appends leave a name already there where it is.
    void addItToDownloadList_bookCode_moduleName(const std::string& bookId, const std::string& bookCode,
                                                 const std::string& moduleName);
    void addItToWaitingList_bookCode_moduleName(const std::string& bookId, const std::string& bookCode,
                                                const std::string& moduleName);
    void removeItFromDownloadList_bookCode_moduleName(const std::string& bookId, const std::string& bookCode,
                                                      const std::string& moduleName);
    void removeItFromWaitingList_bookCode_moduleName(const std::string& bookId, const std::string& bookCode,
                                                     const std::string& moduleName);
    void clearDownloadingList_bookCode(const std::string& bookId, const std::string& bookCode);
    void clearWaitingList_bookCode(const std::string& bookId, const std::string& bookCode);
    bool isItInDownloadingList_bookCode_moduleName(const std::string& bookId, const std::string& bookCode,
                                                   const std::string& moduleName) const;
    bool isItInWaitingList_bookCode_moduleName(const std::string& bookId, const std::string& bookCode,
                                               const std::string& moduleName) const;
    bool isItInDownloadingOrWaitingList_bookCode_moduleName(const std::string& bookId,
                                                            const std::string& bookCode,
                                                            const std::string& moduleName) const;
    bool isHasWaitingItems_bookCode(const std::string& bookId, const std::string& bookCode) const;

  private:
    Queue queueOf(const std::string& bookId) const;

    std::map<std::string, Queue> downloadProgressTotal_dict_;
};

}  // namespace parlivo
