#pragma once

#include <memory>

#include "platform/ui/TextField.h"

namespace parlivo::NavigationSearchField {

// The rounded search field that the search screens put into their navigation bar: centred,
// "根据姓名，学号搜索" as placeholder, the search picture at its left, a clear button while
// editing.
std::shared_ptr<ui::TextField> make(std::weak_ptr<ui::TextFieldDelegate> delegate);

}  // namespace parlivo::NavigationSearchField
