#pragma once

#include <memory>

#include "foundation/BaseViewController.h"
#include "study/dictionary/DictionaryView.h"

namespace parlivo {

// The dictionary (词典): an English word looked up in the dictionary package.
class DictionaryViewController : public BaseViewController {
  public:
    void viewDidLoad() override;

    const std::shared_ptr<DictionaryView>& dictionaryView() const { return dictionaryView_; }

  private:
    std::shared_ptr<DictionaryView> dictionaryView_;
};

}  // namespace parlivo
