/*
 * Declares two ways to build a table view, one leaving the separators at the table's defaults and
 * one setting their colour and inset.
 */
#pragma once

#include <memory>
#include <optional>

#include "platform/ui/TableView.h"

namespace parlivo::UITableViewCreation {

// The delegate and data source are held weakly, as the table holds them.
std::shared_ptr<ui::TableView> createTableViewWithFrame_style_backgroundColor_delegate_dataSource(
    const ui::Rect& frame, ui::TableViewStyle style, std::optional<ui::Color> backgroundColor,
    std::weak_ptr<ui::TableViewDelegate> delegate, std::weak_ptr<ui::TableViewDataSource> dataSource);
// Behaves as the shorter variant for everything up to the data source, including the weak
// references, then applies the separator's colour and inset.
std::shared_ptr<ui::TableView>
createTableViewWithFrame_style_backgroundColor_delegate_dataSource_separatorColor_separatorInset(
    const ui::Rect& frame, ui::TableViewStyle style, std::optional<ui::Color> backgroundColor,
    std::weak_ptr<ui::TableViewDelegate> delegate, std::weak_ptr<ui::TableViewDataSource> dataSource,
    const ui::Color& separatorColor, const ui::EdgeInsets& separatorInset);

}  // namespace parlivo::UITableViewCreation
