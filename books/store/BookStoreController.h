#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "books/list/BooksListOnLineView.h"
#include "books/list/BooksListViewDelegate.h"
#include "foundation/BaseViewController.h"
#include "library/BookStoreInfo.h"
#include "library/ModelBookInfoOfOnline.h"
#include "platform/ui/SwipeGestureRecognizer.h"

namespace parlivo {

// The earlier "在线书库": the catalogue one category at a time over the earlier grid, chosen by
// the bar's buttons or by swiping, fetched again whenever the screen shows and by the refresh
// button. A catalogue that cannot be had (no answer, or the server's refusal) says so and
// leaves. A tap on a cover opens the book's detail.
class BookStoreController : public BaseViewController, public BooksListViewDelegate {
  public:
    BookStoreController();
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;

    // Before the screen is shown.
    void setSelectedSegmentWithIndex(std::int32_t index) { initSelectedIndex_ = index; }
    std::int32_t initSelectedIndex() const { return initSelectedIndex_; }
    const std::shared_ptr<BooksListOnLineView>& viewStore() const { return viewStore_; }
    const std::vector<std::shared_ptr<BookStoreInfo>>& arrayStoreBooks() const { return arrayStoreBooks_; }
    const std::vector<std::shared_ptr<ModelBookInfoOfOnline>>& loadBooksData() const {
        return arrayBooksData_;
    }

    void loadData(bool showsTip);
    void refreshResourceData() { loadData(true); }

    void booksOnlineSegmentSelect(std::int32_t index) override;
    // A tap on a cover: the book's detail, by its code.
    void booksInIndexIsSelect(std::int64_t index) override;
    // The simpler detail of a book, by its id.
    void bookSelectedWithBookId(std::int32_t bookId);

  private:
    void layoutView();
    void handleSwipes(ui::SwipeGestureRecognizer::Direction direction);
    void showCatalogue(std::vector<std::shared_ptr<BookStoreInfo>> categories);

    std::int32_t initSelectedIndex_ = 0;
    std::shared_ptr<BooksListOnLineView> viewStore_;
    std::vector<std::shared_ptr<BookStoreInfo>> arrayStoreBooks_;
    std::vector<std::shared_ptr<ModelBookInfoOfOnline>> arrayBooksData_;
};

}  // namespace parlivo
