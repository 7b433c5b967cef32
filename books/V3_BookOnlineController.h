#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "books/V3_BookOnlineView.h"
#include "books/V3_BookOperationDelegate.h"
#include "foundation/BaseViewController.h"
#include "library/BookStoreInfo.h"
#include "library/ModelBookInfoOfOnline.h"
#include "platform/ui/SwipeGestureRecognizer.h"

namespace parlivo {

// "在线书库": the catalogue one category at a time, chosen by the header's buttons or by
// swiping, reloaded by the refresh button; a tapped cover opens the book's detail by its code.
// A catalogue that cannot be had (no answer, or the server's refusal) says so and leaves.
class V3_BookOnlineController : public BaseViewController, public V3_BookOperationDelegate {
  public:
    V3_BookOnlineController();
    void viewDidLoad() override;

    std::int32_t curSelectCategoryBook() const { return curSelectCategoryBook_; }
    // Before the screen is shown.
    void setCurSelectCategoryBook(std::int32_t index) { curSelectCategoryBook_ = index; }
    const std::shared_ptr<V3_BookOnlineView>& viewStore() const { return viewStore_; }
    const std::vector<std::shared_ptr<BookStoreInfo>>& array_kinds_books() const {
        return array_kinds_books_;
    }
    const std::vector<std::shared_ptr<ModelBookInfoOfOnline>>& loadBooksData() const {
        return array_cur_Select_books_;
    }

    void loadData(bool refresh);
    void refreshResourceData() { loadData(true); }

    void booksCategoryChangedTo(std::int32_t index) override;
    void booksInIndexIsSelect(std::int64_t index) override;

  private:
    void setUpViews();
    void handleSwipes(ui::SwipeGestureRecognizer::Direction direction);
    void showCatalogue(std::vector<std::shared_ptr<BookStoreInfo>> categories);

    std::int32_t curSelectCategoryBook_ = 0;
    std::shared_ptr<V3_BookOnlineView> viewStore_;
    std::vector<std::shared_ptr<BookStoreInfo>> array_kinds_books_;
    std::vector<std::shared_ptr<ModelBookInfoOfOnline>> array_cur_Select_books_;
};

}  // namespace parlivo
