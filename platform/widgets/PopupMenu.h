#pragma once

#include <any>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/ui/Geometry.h"
#include "platform/ui/Image.h"
#include "platform/ui/View.h"

namespace parlivo {

// One entry of a pop-up menu: a title, an optional image, the action run when it is chosen
// (only while its target lives) and a payload the owner reads back in the action.
class PopupMenuItem {
  public:
    using Action = std::function<void(PopupMenuItem& sender)>;

    static std::shared_ptr<PopupMenuItem> menuItem_image_target_action(std::string title, ui::ImagePtr image,
                                                                       std::weak_ptr<const void> target,
                                                                       Action action);

    const std::string& title() const { return title_; }
    const ui::ImagePtr& image() const { return image_; }
    const std::any& userInfo() const { return userInfo_; }
    void setUserInfo(std::any userInfo) { userInfo_ = std::move(userInfo); }

    // Runs the action when the target still lives.
    void performAction();

  private:
    std::string title_;
    ui::ImagePtr image_;
    std::weak_ptr<const void> target_;
    Action action_;
    std::any userInfo_;
};

// A menu of items shown over a view, pointing at a rectangle of it. One menu at a time: showing
// a menu closes the one up. A transparent cover over the whole view closes the menu on a tap
// outside it; choosing an item closes the menu, then runs the item's action.
class PopupMenu {
  public:
    static void showMenuInView_fromRect_menuItems(const std::shared_ptr<ui::View>& view, const ui::Rect& rect,
                                                  std::vector<std::shared_ptr<PopupMenuItem>> menuItems);
    // Closes the menu that is up, from anywhere; nothing without one.
    static void dismissMenu();
    static bool isShowing();
};

}  // namespace parlivo
