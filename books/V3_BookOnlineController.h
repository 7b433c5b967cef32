#pragma once

#include <cstdint>

#include "foundation/BaseViewController.h"

namespace parlivo {

// "在线书库": the online catalogue by category.
class V3_BookOnlineController : public BaseViewController {
  public:
    V3_BookOnlineController();
    void viewDidLoad() override;

    std::int32_t curSelectCategoryBook() const { return curSelectCategoryBook_; }
    void setCurSelectCategoryBook(std::int32_t index) { curSelectCategoryBook_ = index; }

  private:
    std::int32_t curSelectCategoryBook_ = 0;
};

}  // namespace parlivo
