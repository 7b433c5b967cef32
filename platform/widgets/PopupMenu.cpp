/*
 * Shows a menu as a cover over the whole view, holding a panel with one button per item, and
 * remembers which cover is up. The shared state holds the cover weakly: the view it was added to
 * keeps it alive, so a menu destroyed along with its view counts as closed. A new menu, a tap
 * outside and a chosen item all close the old one through dismissMenu.
 */
#include "platform/widgets/PopupMenu.h"

#include <algorithm>

#include "platform/core/SingleInstance.h"
#include "platform/ui/Button.h"
#include "platform/ui/Color.h"
#include "platform/ui/Control.h"
#include "platform/ui/Font.h"

namespace parlivo {
namespace {

constexpr double kItemWidth = 140;
constexpr double kItemHeight = 40;
constexpr double kArrowGap = 8;

// The cover of the menu that is up.
struct MenuState {
    std::weak_ptr<ui::View> cover;
};

MenuState& state() {
    return *SingleInstance<MenuState>::get();
}

// Below the rectangle when the menu fits there, else above it; kept inside the view.
ui::Rect panelFrame(const ui::Rect& bounds, const ui::Rect& rect, std::size_t count) {
    const double height = kItemHeight * static_cast<double>(count);
    double y = rect.maxY() + kArrowGap;
    // Moves above only if the menu overflows below and fits above; when it fits neither way it
    // stays below. In a view 480 high, three items (120) under a rectangle from 400 to 440 would
    // end at 568, so the panel goes to 400 - 8 - 120 = 272.
    if (y + height > bounds.maxY() && rect.minY() - kArrowGap - height >= bounds.minY()) {
        y = rect.minY() - kArrowGap - height;
    }
    // std::clamp needs an upper limit no smaller than the lower one; the inner max ensures that in
    // a view narrower than the panel. In a view 320 wide, a rectangle centred at 300 gives 230,
    // which is pulled back to 180.
    const double x = std::clamp(rect.midX() - kItemWidth / 2, bounds.minX(),
                                std::max(bounds.minX(), bounds.maxX() - kItemWidth));
    return {x, y, kItemWidth, height};
}

}  // namespace

std::shared_ptr<PopupMenuItem> PopupMenuItem::menuItem_image_target_action(std::string title,
                                                                           ui::ImagePtr image,
                                                                           std::weak_ptr<const void> target,
                                                                           Action action) {
    auto item = std::make_shared<PopupMenuItem>();
    item->title_ = std::move(title);
    item->image_ = std::move(image);
    item->target_ = std::move(target);
    item->action_ = std::move(action);
    return item;
}

void PopupMenuItem::performAction() {
    // Holding the lock keeps the target alive until the action returns. An item made with an empty
    // target never runs its action.
    const auto keepAlive = target_.lock();
    if (keepAlive && action_) {
        action_(*this);
    }
}

void PopupMenu::showMenuInView_fromRect_menuItems(const std::shared_ptr<ui::View>& view, const ui::Rect& rect,
                                                  std::vector<std::shared_ptr<PopupMenuItem>> menuItems) {
    // Comes before the check, so a call without a view or items still closes the menu that is up.
    dismissMenu();
    if (!view || menuItems.empty()) {
        return;
    }
    auto cover = ui::Control::create(view->bounds());
    cover->setAccessibilityIdentifier("popupMenu");
    cover->addTarget(cover, ui::TouchUpInside, [](ui::Control&) { dismissMenu(); });

    auto panel = ui::View::create(panelFrame(view->bounds(), rect, menuItems.size()));
    panel->setBackgroundColor(ui::Color::colorWithWhite_alpha(0.2, 0.9));
    panel->layer().setCornerRadius(4);
    cover->addSubview(panel);
    double y = 0;
    for (auto& item : menuItems) {
        auto button = ui::Button::create({0, y, kItemWidth, kItemHeight});
        button->setTitle_forState(item->title(), ui::ControlStateNormal);
        button->setTitleColor_forState(ui::Color::whiteColor(), ui::ControlStateNormal);
        button->titleLabel()->setFont(ui::Font::systemFontOfSize(15));
        if (item->image()) {
            button->setImage_forState(item->image(), ui::ControlStateNormal);
        }
        // The handler owns its item, so the caller need not keep the items. Closing comes first:
        // an action that shows another menu would otherwise have it closed at once.
        button->addTarget(cover, ui::TouchUpInside, [item](ui::Control&) {
            dismissMenu();
            item->performAction();
        });
        panel->addSubview(button);
        y += kItemHeight;
    }
    view->addSubview(cover);
    state().cover = cover;
}

void PopupMenu::dismissMenu() {
    if (const auto cover = state().cover.lock()) {
        // Cleared before the removal, so a call to dismissMenu made during it finds nothing to
        // close.
        state().cover.reset();
        cover->removeFromSuperview();
    }
}

bool PopupMenu::isShowing() {
    const auto cover = state().cover.lock();
    // Something else may still hold a cover that has left its view, so being alive is not enough.
    return cover && cover->superview();
}

}  // namespace parlivo
