/*
 * Builds table views ready for use, the longer variant calling the shorter one and then adding the
 * separator's look. Neither keeps a reference to the table, delegate or data source.
 */
#include "foundation/views/UITableViewCreation.h"

namespace parlivo::UITableViewCreation {

std::shared_ptr<ui::TableView> createTableViewWithFrame_style_backgroundColor_delegate_dataSource(
    const ui::Rect& frame, ui::TableViewStyle style, std::optional<ui::Color> backgroundColor,
    std::weak_ptr<ui::TableViewDelegate> delegate, std::weak_ptr<ui::TableViewDataSource> dataSource) {
    auto table = ui::TableView::create(frame, style);
    table->setBackgroundColor(std::move(backgroundColor));
    // Only weak references are handed over, so the caller must keep both objects alive for as long
    // as the table should use them.
    table->setDelegate(std::move(delegate));
    table->setDataSource(std::move(dataSource));
    return table;
}

std::shared_ptr<ui::TableView>
createTableViewWithFrame_style_backgroundColor_delegate_dataSource_separatorColor_separatorInset(
    const ui::Rect& frame, ui::TableViewStyle style, std::optional<ui::Color> backgroundColor,
    std::weak_ptr<ui::TableViewDelegate> delegate, std::weak_ptr<ui::TableViewDataSource> dataSource,
    const ui::Color& separatorColor, const ui::EdgeInsets& separatorInset) {
    auto table = createTableViewWithFrame_style_backgroundColor_delegate_dataSource(
        frame, style, std::move(backgroundColor), std::move(delegate), std::move(dataSource));
    // The separator settings come last because the table must first be built by the shorter
    // variant.
    table->setSeparatorColor(separatorColor);
    table->setSeparatorInset(separatorInset);
    return table;
}

}  // namespace parlivo::UITableViewCreation
