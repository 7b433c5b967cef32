#pragma once

#include <cstdint>
#include <string>

namespace parlivo {

// What the earlier book grid and its cells report to the owning screen; every operation is
// optional. Downloads are named by book id.
class BooksListViewDelegate {
  public:
    virtual ~BooksListViewDelegate() = default;

    virtual void booksInIndexIsSelect(std::int64_t index) { (void)index; }
    // The add tile of the bookshelf.
    virtual void bookLocalAddAction() {}
    virtual void booksInIndexIsLongSelect(std::int64_t index) { (void)index; }
    // A category button of the catalogue.
    virtual void booksOnlineSegmentSelect(std::int32_t index) { (void)index; }
    virtual void booksDownloadPause_bookUrlLocation(const std::string& bookId, const std::string& url) {
        (void)bookId;
        (void)url;
    }
    // Also sent by a shelf cell that finds its book's download interrupted or lost.
    virtual void booksDownloadResume_withBookCode(const std::string& bookId, const std::string& bookCode) {
        (void)bookId;
        (void)bookCode;
    }
    virtual void booksDownloadStart_withEid(const std::string& bookId, const std::string& bookCode) {
        (void)bookId;
        (void)bookCode;
    }
};

}  // namespace parlivo
