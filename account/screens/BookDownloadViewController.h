#pragma once

#include <memory>

#include "account/views/BookDownloadView.h"
#include "foundation/BaseViewController.h"

namespace parlivo {

// "下载管理" of the earlier generation: the login user's shelf books and their units, marked
// downloaded or not; it starts and deletes nothing. Nothing in the application opens it.
class BookDownloadViewController : public BaseViewController {
  public:
    void viewDidLoad() override;

    const std::shared_ptr<BookDownloadView>& bookDownloadView() const { return bookDownloadView_; }

  private:
    std::shared_ptr<BookDownloadView> bookDownloadView_;
};

}  // namespace parlivo
