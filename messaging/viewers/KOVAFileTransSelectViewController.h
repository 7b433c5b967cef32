#pragma once

#include <functional>
#include <memory>
#include <string>
#include <variant>
#include <vector>

#include "platform/core/Data.h"
#include "platform/ui/TableView.h"
#include "platform/ui/ViewController.h"

namespace parlivo {

// The files packed into the application's "Files" folder, one row each; choosing one pops the
// screen and hands the file to `completionBlock` once: every other row (the second, the
// fourth …) as its bytes, marked "(DATA 传输)", the others as their path.
class KOVAFileTransSelectViewController : public ui::ViewController,
                                          public ui::TableViewDataSource,
                                          public ui::TableViewDelegate {
  public:
    // The file (its path or its bytes) and the path's extension.
    using CompletionBlock =
        std::function<void(const std::variant<std::string, Data>& file, const std::string& extension)>;

    void viewDidLoad() override;

    void setCompletionBlock(CompletionBlock block) { completionBlock_ = std::move(block); }
    const std::vector<std::string>& data() const { return data_; }

    int tableView_numberOfRowsInSection(ui::TableView& tableView, int section) override;
    std::shared_ptr<ui::TableViewCell> tableView_cellForRowAtIndexPath(
        ui::TableView& tableView, const ui::IndexPath& indexPath) override;
    void tableView_didSelectRowAtIndexPath(ui::TableView& tableView, const ui::IndexPath& indexPath) override;

  private:
    std::shared_ptr<ui::TableView> tableView_;
    CompletionBlock completionBlock_;
    std::vector<std::string> data_;
};

}  // namespace parlivo
