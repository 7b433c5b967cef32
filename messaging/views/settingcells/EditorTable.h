#pragma once

#include <memory>
#include <optional>

#include "platform/chatkit/ChatKitTable.h"
#include "platform/im/ImUserService.h"
#include "platform/ui/TableView.h"

namespace parlivo {

namespace ui {
class ViewController;
}

// The table every field editor of the own profile shows, and the personal card, the alias and
// the add-friend screens too: grouped, filling the screen's view, light blue-grey, no
// separators, driven by the kit table over the screen's rows (the setting cells registered).
// The table is added to the view and loaded.
struct EditorTable {
    std::shared_ptr<ChatKitTable> delegator;
    std::shared_ptr<ui::TableView> tableView;

    static EditorTable make(ui::ViewController& editor, ChatKitTable::TableData data,
                            ChatKitTable::ActionHandler actions = {});
};

// The signed-in account's profile as the messaging client caches it; none without one.
std::optional<ImUserInfo> kovaMyUserInfo();

}  // namespace parlivo
