#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "books/list/BookTiles.h"
#include "books/list/BooksListViewDelegate.h"
#include "download/views/DownloadProgressViewDelegate.h"
#include "library/UserBookShelfOnLocal.h"
#include "library/UserDownloadRunningRecord.h"
#include "platform/ui/CollectionViewCell.h"
#include "platform/ui/GestureRecognizer.h"
#include "platform/ui/IndexPath.h"

namespace parlivo {

class DownloadProgressView;

// One book of the earlier bookshelf grid: cover, name, the missing-package badge and, while
// the earlier whole-book service has a row for the book, the circular download button. Filling
// the cell resumes a download that was interrupted, or that its row calls running or ending
// while no transfer exists (the application was restarted, say); a lost running one has its
// partial files cleared first.
class BooksOfLocalCell : public ui::CollectionViewCell, public DownloadProgressViewDelegate {
  public:
    using CollectionViewCell::CollectionViewCell;
    std::string kindName() const override { return "BooksOfLocalCell"; }

    void setDelegate(std::weak_ptr<BooksListViewDelegate> delegate) { delegate_ = std::move(delegate); }
    void setCurIndexPath(const ui::IndexPath& indexPath) { curIndexPath_ = indexPath; }

    void drawSubView();
    const UserBookShelfOnLocal& bookDetailModel() const { return bookDetailModel_; }
    void setBookDetailModel(const UserBookShelfOnLocal& item);

    std::uint64_t downloadState() const { return downloadState_; }
    void setDownloadState(std::uint64_t state);
    void drawDownloadProgressView();
    // Later, on the main queue.
    void resetPorgressView(float progress);

    const std::shared_ptr<UserDownloadRunningRecord>& record() const { return record_; }
    const std::shared_ptr<DownloadProgressView>& progressOfDownloadView() const {
        return progressOfDownloadView_;
    }
    const std::shared_ptr<ui::ImageView>& bookImgV() const { return tile_.bookImgV; }
    const std::shared_ptr<ui::Label>& booksNameLal() const { return tile_.booksNameLal; }
    const std::shared_ptr<ui::ImageView>& stateImgV() const { return tile_.stateImgV; }

    // The download button's presses.
    void downloadTaskWithPause() override;
    void downloadTaskWithDuring() override;
    void downloadTaskWithResume() override;
    void downloadTaskWithFailed() override;

  private:
    void restartLostDownload();
    void bookSelectAction();
    void handleLongPress(ui::GestureRecognizer& recognizer);
    void pauseTheDownload();

    std::weak_ptr<BooksListViewDelegate> delegate_;
    ui::IndexPath curIndexPath_;
    UserBookShelfOnLocal bookDetailModel_;
    std::shared_ptr<UserDownloadRunningRecord> record_;
    std::uint64_t downloadState_ = 0;
    BookTile tile_;
    std::shared_ptr<DownloadProgressView> progressOfDownloadView_;
};

}  // namespace parlivo
