/*
 * Builds the grouped table the profile editors share and reads the signed-in account's cached
 * profile. The kit table serves as both delegate and data source, and the returned struct holds it
 * together with the table view.
 */
#include "messaging/views/settingcells/EditorTable.h"

#include <utility>

#include "messaging/views/settingcells/SettingCellClasses.h"
#include "platform/im/ImClient.h"
#include "platform/im/ImLoginService.h"
#include "platform/ui/Color.h"
#include "platform/ui/ViewController.h"

namespace parlivo {

EditorTable EditorTable::make(ui::ViewController& editor, ChatKitTable::TableData data,
                              ChatKitTable::ActionHandler actions) {
    // Registered before the reload at the end, which is when the table asks for its rows.
    registerSettingCellClasses();
    EditorTable table;
    table.delegator = ChatKitTable::initWithTableData(std::move(data));
    table.delegator->setActionHandler(std::move(actions));
    table.tableView = ui::TableView::create(editor.view()->bounds(), ui::TableViewStyle::Grouped);
    // Flexible width and height keep the table filling the editor's view when that view is
    // resized.
    table.tableView->setAutoresizingMask(ui::FlexibleWidth | ui::FlexibleHeight);
    table.tableView->setBackgroundColor(
        ui::Color::colorWithRed_green_blue_alpha(227 / 255.0, 230 / 255.0, 234 / 255.0, 1));
    table.tableView->setSeparatorStyle(ui::TableViewCellSeparatorStyle::None);
    table.tableView->setDelegate(table.delegator);
    table.tableView->setDataSource(table.delegator);
    editor.view()->addSubview(table.tableView);
    table.tableView->reloadData();
    return table;
}

std::optional<ImUserInfo> kovaMyUserInfo() {
    const auto client = ImClient::instance();
    const auto me = client->userService()->userInfo(client->loginService()->currentAccount());
    // Empty both when the account has no cached user and when that user carries no profile.
    return me ? me->userInfo : std::nullopt;
}

}  // namespace parlivo
