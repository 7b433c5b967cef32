#pragma once

#include <cstdint>
#include <string>

namespace parlivo {

// What the bookshelf and catalogue views report to their owners. Every operation is optional:
// it does nothing unless overridden.
class V3_BookOperationDelegate {
  public:
    virtual ~V3_BookOperationDelegate() = default;

    // The add tile of the bookshelf.
    virtual void booksOfLocalAddOperation() {}
    // A catalogue category chosen by its header button or a swipe.
    virtual void booksCategoryChangedTo(std::int32_t index) { (void)index; }
    virtual void booksInIndexIsSelect(std::int64_t index) { (void)index; }
    virtual void booksInIndexIsLongSelect(std::int64_t index) { (void)index; }
    // The download button of a shelf book, by the book's code.
    virtual void startDownloadTaskWithBookEid(const std::string& eid) { (void)eid; }
    virtual void resumeDownloadTaskWithBookEid(const std::string& eid) { (void)eid; }
    virtual void pauseDownloadTaskWithBookEid_downloadData_totalData(const std::string& eid,
                                                                     std::int64_t downloadData,
                                                                     std::int64_t totalData) {
        (void)eid;
        (void)downloadData;
        (void)totalData;
    }
    virtual void reDownloadTheDownloadFailedBookEid(const std::string& eid) { (void)eid; }
};

}  // namespace parlivo
