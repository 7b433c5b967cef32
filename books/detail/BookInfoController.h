#pragma once

#include <memory>
#include <optional>
#include <string>

#include "books/detail/BookInfoView.h"
#include "books/detail/BookInfoViewDelegate.h"
#include "foundation/BaseViewController.h"
#include "library/ModelBookInfoDetail.h"
#include "platform/core/Data.h"

namespace parlivo {

class ProgressDrawView;

// The simpler earlier "书本详情": cover, name and publisher of a book opened by id, its preview
// package downloaded by the API client with a pie over the cover, then "学习".
//
// One download at a time: its address in bookDownloadLocation, the resume data of a pause in
// the one file "book_temp" of the books folder. Those resume data continue only a download of
// this screen's address; any other (another book's pause, an earlier screen's) asks for a new
// address instead. The client's reports arrive on its transfer queue; each is handed to the
// main queue and dropped once the screen is gone.
class BookInfoController : public BaseViewController, public BookInfoViewDelegate {
  public:
    BookInfoController();

    const std::shared_ptr<ModelBookInfoDetail>& modelBook() const { return modelBook_; }
    void setModelBook(std::shared_ptr<ModelBookInfoDetail> model) { modelBook_ = std::move(model); }
    const std::shared_ptr<BookInfoView>& viewInfo() const { return viewInfo_; }
    const std::shared_ptr<ProgressDrawView>& progressView() const { return progressView_; }
    const std::string& bookDownloadLocation() const { return bookDownloadLocation_; }
    // The resume-data file of the last pause, whatever the book.
    static std::string resumeDataFile();

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;

    void loadData();
    // Without an address the resume data are continued.
    void downLoadBookWithLocation_withBookId_withResumeData(const std::optional<std::string>& location,
                                                            const std::string& bookId,
                                                            const Data& resumeData);
    void layoutPorgressView();
    void resetPorgressView(float progress);
    void hideProgressView();

    // The panel's requests.
    void downloadBookWithId(const std::string& bookId) override;
    void studyBookWithId(const std::string& bookId) override;
    void downLoadTaskPause() override;
    void downLoadTaskResume() override;

  private:
    void layoutView();
    void showAlert(const std::string& message);
    // The paused download's resume data, when they continue this screen's address.
    std::optional<Data> resumeDataOfThisDownload() const;

    std::shared_ptr<ModelBookInfoDetail> modelBook_ = std::make_shared<ModelBookInfoDetail>();
    std::shared_ptr<BookInfoView> viewInfo_;
    std::shared_ptr<ProgressDrawView> progressView_;
    std::string bookDownloadLocation_;
};

}  // namespace parlivo
