/*
 * Lists bundled files in a table and passes the chosen one to a callback. The row number alone
 * decides the form of the file, so the label and the hand-over both ask handsBytes and cannot
 * disagree. A choice first pops the screen, then uses up the callback, then builds its arguments.
 */
#include "messaging/viewers/KOVAFileTransSelectViewController.h"

#include <filesystem>

#include "platform/core/BundleResources.h"
#include "platform/core/FileIo.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/TableViewCell.h"

namespace parlivo {

namespace {

// Odd rows hand the file over as bytes, even rows as its path.
bool handsBytes(int row) {
    // Rows count from zero: row 0 gives a path, row 1 gives bytes.
    return row % 2 == 1;
}

}  // namespace

void KOVAFileTransSelectViewController::viewDidLoad() {
    ui::ViewController::viewDidLoad();
    setTitle("文件列表");
    tableView_ = ui::TableView::create(view()->bounds());
    tableView_->setAutoresizingMask(ui::FlexibleWidth | ui::FlexibleHeight);
    // The table takes the two interfaces, while shared_from_this yields a base pointer, hence the
    // casts. The screen must already be owned by a shared_ptr.
    tableView_->setDataSource(std::dynamic_pointer_cast<ui::TableViewDataSource>(shared_from_this()));
    tableView_->setDelegate(std::dynamic_pointer_cast<ui::TableViewDelegate>(shared_from_this()));
    // No separators below the last row.
    tableView_->setTableFooterView(ui::make<ui::View>());
    view()->addSubview(tableView_);
    // Filled before reloadData, since the row count and the cells are read from data_.
    data_ = pathsForResourcesInDirectory("Files");
    tableView_->reloadData();
}

int KOVAFileTransSelectViewController::tableView_numberOfRowsInSection(ui::TableView&, int) {
    return static_cast<int>(data_.size());
}

std::shared_ptr<ui::TableViewCell> KOVAFileTransSelectViewController::tableView_cellForRowAtIndexPath(
    ui::TableView&, const ui::IndexPath& indexPath) {
    auto cell = ui::TableViewCell::create(ui::TableViewCellStyle::Default, "cell");
    std::string text =
        std::filesystem::path(data_.at(static_cast<std::size_t>(indexPath.row))).filename().string();
    if (handsBytes(indexPath.row)) {
        text += "(DATA 传输)";
    }
    cell->textLabel()->setText(text);
    return cell;
}

void KOVAFileTransSelectViewController::tableView_didSelectRowAtIndexPath(ui::TableView& tableView,
                                                                          const ui::IndexPath& indexPath) {
    tableView.deselectRowAtIndexPath_animated(indexPath, true);
    if (const auto navigation = navigationController()) {
        navigation->popViewControllerAnimated(true);
    }
    // Taken out of the member before it is called, so a second selection finds nothing to call.
    // The explicit null is needed because a moved-from std::function is left in an unspecified
    // state.
    const auto block = std::move(completionBlock_);
    completionBlock_ = nullptr;
    if (!block) {
        return;
    }
    const std::string& path = data_.at(static_cast<std::size_t>(indexPath.row));
    // The extension comes with its dot, which is cut off: "a.tar.gz" gives ".gz", then "gz". A
    // name without one passes an empty string.
    std::string extension = std::filesystem::path(path).extension().string();
    if (!extension.empty()) {
        extension.erase(0, 1);
    }
    if (handsBytes(indexPath.row)) {
        // A file that yields no contents is handed over as empty bytes, and the callback still
        // runs.
        const auto contents = fileio::readFile(path).value_or("");
        block(Data(contents.begin(), contents.end()), extension);
    } else {
        block(path, extension);
    }
}

}  // namespace parlivo
