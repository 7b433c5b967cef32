#pragma once

#include <memory>

#include "platform/ui/TextField.h"
#include "platform/ui/ViewController.h"

namespace parlivo::NavigationSearchField {

// The rounded search field that the search screens put into their navigation bar: centred,
// "根据姓名，学号搜索" as placeholder, the search picture at its left, a clear button while
// editing.
std::shared_ptr<ui::TextField> make(std::weak_ptr<ui::TextFieldDelegate> delegate);

// Puts the screen's `field` on its navigation bar, making it (with the screen as its delegate)
// the first time; a screen outside a navigation controller shows none.
void showOnNavigationBar(ui::ViewController& screen, std::shared_ptr<ui::TextField>& field);

// Hides the keyboard of the screen's `field` (none yet is fine). The field lives on the
// navigation bar, outside the screen's view, so ending the view's editing would not reach it.
void endEditing(const std::shared_ptr<ui::TextField>& field);

}  // namespace parlivo::NavigationSearchField
