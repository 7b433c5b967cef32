#pragma once

#include <memory>

#include "account/views/ClearCacheView.h"
#include "foundation/BaseViewController.h"

namespace parlivo {

// "清除缓存": deletes the chosen kinds of data of the chosen module units of one shelf book,
// after a confirmation.
class ClearCacheViewController : public BaseViewController {
  public:
    void viewDidLoad() override;

    const std::shared_ptr<ClearCacheView>& clearCacheView() const { return clearCacheView_; }

  private:
    void deleteUnits(const ModelBookStoreUser& book, const ClearCacheView::Units& units, bool courseware,
                     bool recordings);

    std::shared_ptr<ClearCacheView> clearCacheView_;
};

}  // namespace parlivo
