#pragma once

#include <functional>
#include <memory>

#include "books/BookDetailViewDelegate.h"
#include "foundation/BaseViewController.h"

namespace parlivo {

class BookInfoView2;
class ModelBookInfoDetail;

// What both generations of "书本详情" share: the book's detail and the panel that shows it,
// which asks the screen to study, download, pause or resume.
class BookDetailPanelScreen : public BaseViewController, public BookDetailViewDelegate {
  public:
    BookDetailPanelScreen();
    ~BookDetailPanelScreen() override;

    const std::shared_ptr<ModelBookInfoDetail>& detailOfBook() const { return detailOfBook_; }
    void setDetailOfBook(std::shared_ptr<ModelBookInfoDetail> detail);
    const std::shared_ptr<BookInfoView2>& viewDetail() const { return viewDetail_; }

    // Fetches the full detail of the book and shows it on the panel.
    void loadData();

  protected:
    // What both detail screens set up when their view loads: the back button, the title, the
    // background, and `downloadsResumed` run each time the downloads are resumed.
    void setUpDetailScreen(std::function<void()> downloadsResumed);
    // Adds the panel over the screen's form, showing the detail held so far.
    void setUpViews();

    std::shared_ptr<ModelBookInfoDetail> detailOfBook_;
    std::shared_ptr<BookInfoView2> viewDetail_;
};

}  // namespace parlivo
