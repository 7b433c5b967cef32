#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Value.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TableViewCell.h"

namespace parlivo {

// A section of the chat kit's dictionary table, read from a section dictionary: "headerTitle",
// "footerTitle", "row" (the row dictionaries), "headerHeight" and "footerHeight" (44 when absent
// or 0); a section or row with "disable" true is left out.
struct ChatKitTableSection {
    std::string headerTitle;
    std::string footerTitle;
    std::vector<Value> rows;
    double headerHeight = 44;
    double footerHeight = 44;

    static std::vector<ChatKitTableSection> sectionsWithData(const Value& data);
};

// A cell the kit fills from its row dictionary.
class ChatKitTableCell {
  public:
    virtual ~ChatKitTableCell() = default;
    virtual void refreshData_tableView(const Value& row, ui::TableView& tableView) = 0;
};

// The kit's standard cell: the row's "title" on the left, its "detailTitle" on the right.
class ChatKitTableDefaultCell : public ui::TableViewCell, public ChatKitTableCell {
  public:
    using TableViewCell::TableViewCell;
    std::string kindName() const override { return "ChatKitTableDefaultCell"; }
    void refreshData_tableView(const Value& row, ui::TableView& tableView) override;
};

// The kit's round portrait: a picture address loaded with a placeholder.
class ChatKitAvatarView : public ui::ImageView {
  public:
    using ImageView::ImageView;
    std::string kindName() const override { return "ChatKitAvatarView"; }
    // The picture of the address: the one ChatKitImageCache holds for it at once, else fetched.
    void setAvatarUrl_placeholder(const std::string& url, const std::string& placeholder);
    // The same with a picture as the placeholder, shown until the address's picture arrives
    // and in its stead when the address is empty or refused.
    void setAvatarUrl_placeholderImage(const std::string& url, const ui::ImagePtr& placeholder);

  protected:
    void setUp() override;
};

// The kit's dictionary table: data source and delegate of a table described by sections of
// row dictionaries. Row keys: "title", "detailTitle", "cellClass" (a registered cell class; the
// standard cell when absent), "rowHeight" (50 when absent), "action" (handed to the action
// handler with the cell on a tap), "forbidSelect", "accessory" (a disclosure indicator, in any
// cell class), "extraInfo" (for the cell).
class ChatKitTable : public ui::TableViewDataSource, public ui::TableViewDelegate {
  public:
    using TableData = std::function<std::vector<ChatKitTableSection>()>;
    using CellFactory = std::function<std::shared_ptr<ui::TableViewCell>(const std::string& reuseIdentifier)>;
    using ActionHandler = std::function<void(const std::string& action, ui::TableViewCell& cell)>;

    // The data callback is asked on every question, so the table follows its owner's data.
    static std::shared_ptr<ChatKitTable> initWithTableData(TableData data);
    // Cell classes by name, as the rows name them.
    static void registerCellClass(const std::string& name, CellFactory factory);
    void setActionHandler(ActionHandler handler) { actionHandler_ = std::move(handler); }
    // Hands a row's action to the action handler, as a control inside the row's cell asks
    // (a switch turned, a box checked); nothing without a handler or an action.
    void sendAction_fromCell(const std::string& action, ui::TableViewCell& cell) const;

    int numberOfSectionsInTableView(ui::TableView& tableView) override;
    int tableView_numberOfRowsInSection(ui::TableView& tableView, int section) override;
    std::shared_ptr<ui::TableViewCell> tableView_cellForRowAtIndexPath(
        ui::TableView& tableView, const ui::IndexPath& indexPath) override;
    std::optional<std::string> tableView_titleForHeaderInSection(ui::TableView& tableView,
                                                                 int section) override;
    std::optional<std::string> tableView_titleForFooterInSection(ui::TableView& tableView,
                                                                 int section) override;
    std::optional<double> tableView_heightForRowAtIndexPath(ui::TableView& tableView,
                                                            const ui::IndexPath& indexPath) override;
    std::optional<double> tableView_heightForHeaderInSection(ui::TableView& tableView, int section) override;
    std::optional<double> tableView_heightForFooterInSection(ui::TableView& tableView, int section) override;
    void tableView_didSelectRowAtIndexPath(ui::TableView& tableView, const ui::IndexPath& indexPath) override;

  private:
    Value rowAt(const ui::IndexPath& indexPath) const;

    TableData data_;
    ActionHandler actionHandler_;
};

}  // namespace parlivo
