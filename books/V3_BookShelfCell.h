#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "books/V3_BookOperationDelegate.h"
#include "books/list/BookTiles.h"
#include "download/store/RecordOfModelKindsDownload.h"
#include "download/views/DownloadProgressView.h"
#include "library/UserBookShelfOnLocal.h"
#include "platform/ui/CollectionViewCell.h"
#include "platform/ui/Control.h"
#include "platform/ui/GestureRecognizer.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/IndexPath.h"
#include "platform/ui/Label.h"

namespace parlivo {

// One book of the bookshelf: the cover, the name, a mark when the package is missing and,
// while the book has a download row, the circular download button. Taps, long presses and the
// button's presses go to the delegate (the bookshelf view) with the row or the book's code.
// The download button is made once per cell and kept across reuse.
class V3_BookShelfCell : public ui::CollectionViewCell, public DownloadProgressViewDelegate {
  public:
    using CollectionViewCell::CollectionViewCell;
    std::string kindName() const override { return "V3_BookShelfCell"; }

    std::weak_ptr<V3_BookOperationDelegate> delegate() const { return delegate_; }
    void setDelegate(std::weak_ptr<V3_BookOperationDelegate> delegate) { delegate_ = std::move(delegate); }
    const ui::IndexPath& curIndexPath() const { return curIndexPath_; }
    void setCurIndexPath(const ui::IndexPath& indexPath) { curIndexPath_ = indexPath; }

    void drawSubView();
    const UserBookShelfOnLocal& bookDetailModel() const { return bookDetailModel_; }
    void setBookDetailModel(const UserBookShelfOnLocal& item);

    std::uint64_t downloadState() const { return downloadState_; }
    void setDownloadState(std::uint64_t state);
    void drawDownloadProgressView();
    void resetTheDownloadTaskOfProgressWithTotal_complete(std::int64_t total, std::int64_t complete);
    // 0 shows 0.001. Later, on the main queue.
    void resetPorgressView(float progress);
    void layoutPorgressView();
    void hideProgressView();

    const std::shared_ptr<DownloadProgressView>& progressOfDownloadView() const {
        return progressOfDownloadView_;
    }
    const std::shared_ptr<RecordOfModelKindsDownload>& record() const { return record_; }
    const std::shared_ptr<ui::ImageView>& bookImgV() const { return tile_.bookImgV; }
    const std::shared_ptr<ui::Label>& booksNameLal() const { return tile_.booksNameLal; }
    const std::shared_ptr<ui::ImageView>& stateImgV() const { return tile_.stateImgV; }

    // The download button's presses.
    void downloadTaskWithPrepare() override;
    void downloadTaskWithDuring() override;
    void downloadTaskWithResume() override;
    void downloadTaskWithPause() override;
    void downloadTaskWithFailed() override;

  private:
    void bookSelectAction();
    void handleLongPress(ui::GestureRecognizer& recognizer);
    void pauseWithLastCounts();

    std::weak_ptr<V3_BookOperationDelegate> delegate_;
    ui::IndexPath curIndexPath_;
    UserBookShelfOnLocal bookDetailModel_;
    std::uint64_t downloadState_ = 0;
    std::shared_ptr<RecordOfModelKindsDownload> record_;
    BookTile tile_;
    std::shared_ptr<DownloadProgressView> progressOfDownloadView_;
};

}  // namespace parlivo
