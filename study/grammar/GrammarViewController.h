#pragma once

#include <memory>
#include <string>

#include "foundation/BaseViewController.h"
#include "study/grammar/GrammarView.h"

namespace parlivo {

// The grammar library (语法库): topics and grade books of the grammar package, each page
// opened in a GrammarDetailViewController. Reads local files only.
class GrammarViewController : public BaseViewController {
  public:
    void viewDidLoad() override;
    // Reads the topic index into the view; a missing or unreadable index gives no topics.
    void loadData();

    const std::shared_ptr<GrammarView>& grammarView() const { return grammarView_; }

  private:
    std::shared_ptr<GrammarView> grammarView_;
};

}  // namespace parlivo
