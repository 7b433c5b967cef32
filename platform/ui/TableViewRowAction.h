#pragma once

#include <functional>
#include <memory>
#include <string>

#include "platform/ui/Color.h"
#include "platform/ui/IndexPath.h"

namespace parlivo::ui {

enum class TableViewRowActionStyle { Default, Normal };

// One of the buttons a swipe on an editable row shows in place of the delete button (see
// TableViewDelegate::tableView_editActionsForRowAtIndexPath). Pressing it runs the handler
// with the row; the handler ends the editing itself.
class TableViewRowAction {
  public:
    using Handler = std::function<void(TableViewRowAction& action, const IndexPath& indexPath)>;

    TableViewRowAction(TableViewRowActionStyle style, std::string title, Handler handler)
        : style_(style), title_(std::move(title)), handler_(std::move(handler)) {}
    static std::shared_ptr<TableViewRowAction> rowActionWithStyle_title_handler(TableViewRowActionStyle style,
                                                                                std::string title,
                                                                                Handler handler) {
        return std::make_shared<TableViewRowAction>(style, std::move(title), std::move(handler));
    }

    TableViewRowActionStyle style() const { return style_; }
    const std::string& title() const { return title_; }
    // Red unless set.
    const Color& backgroundColor() const { return backgroundColor_; }
    void setBackgroundColor(const Color& color) { backgroundColor_ = color; }

    void perform(const IndexPath& indexPath) {
        if (handler_) {
            handler_(*this, indexPath);
        }
    }

  private:
    TableViewRowActionStyle style_;
    std::string title_;
    Handler handler_;
    Color backgroundColor_ = Color::redColor();
};

}  // namespace parlivo::ui
