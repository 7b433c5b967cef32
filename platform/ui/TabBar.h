#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "platform/ui/Color.h"
#include "platform/ui/Control.h"
#include "platform/ui/Image.h"
#include "platform/ui/View.h"

namespace parlivo::ui {

class TabBar;
class TabBarItem;

// Hears taps on a tab bar's buttons. Held weakly; every method is optional.
class TabBarDelegate {
  public:
    virtual ~TabBarDelegate() = default;
    // Asked before a tapped item becomes the selected one; false keeps the selection.
    virtual bool tabBar_shouldSelectItem(TabBar& tabBar, TabBarItem& item) {
        (void)tabBar;
        (void)item;
        return true;
    }
    virtual void tabBar_didSelectItem(TabBar& tabBar, TabBarItem& item) {
        (void)tabBar;
        (void)item;
    }
};

// The bar of tabs at the bottom of the screen, 49 points high: one button (a control of kind
// "TabBarButton") per item, side by side in equal widths. A button shows the item's image
// (its selected image while selected), its title (a label) and, when the item has a badge
// value, a badge: a label inside a view with the accessibility identifier "badge". A tap on a
// button asks the delegate, then selects the item.
class TabBar : public View {
  public:
    static constexpr double kHeight = 49;

    explicit TabBar(const Rect& frame = {});
    static std::shared_ptr<TabBar> create(const Rect& frame = {}) { return make<TabBar>(frame); }
    std::string kindName() const override { return "TabBar"; }

    const std::vector<std::shared_ptr<TabBarItem>>& items() const { return items_; }
    void setItems_animated(std::vector<std::shared_ptr<TabBarItem>> items, bool animated);
    // Selecting from code does not ask or tell the delegate.
    std::shared_ptr<TabBarItem> selectedItem() const { return selectedItem_.lock(); }
    void setSelectedItem(const std::shared_ptr<TabBarItem>& item);
    // The button of each item, in the items' order.
    const std::vector<std::shared_ptr<Control>>& buttons() const { return buttons_; }
    // Called by an item that changed: its button shows it again.
    void itemChanged(const TabBarItem& item);

    const std::weak_ptr<TabBarDelegate>& delegate() const { return delegate_; }
    void setDelegate(std::weak_ptr<TabBarDelegate> delegate) { delegate_ = std::move(delegate); }

    const std::optional<Color>& barTintColor() const { return barTintColor_; }
    void setBarTintColor(std::optional<Color> color) { barTintColor_ = std::move(color); }
    // The colour of unselected items without title attributes of their own (grey until set).
    const std::optional<Color>& unselectedItemTintColor() const { return unselectedItemTintColor_; }
    void setUnselectedItemTintColor(std::optional<Color> color);
    const ImagePtr& backgroundImage() const { return backgroundImage_; }
    void setBackgroundImage(ImagePtr image) { backgroundImage_ = std::move(image); }
    const ImagePtr& shadowImage() const { return shadowImage_; }
    void setShadowImage(ImagePtr image) { shadowImage_ = std::move(image); }
    bool isTranslucent() const { return translucent_; }
    void setTranslucent(bool translucent) { translucent_ = translucent; }

    void layoutSubviews() override;

  private:
    void buttonTapped(const TabBarItem* item);
    void refreshButtons();

    std::vector<std::shared_ptr<TabBarItem>> items_;
    std::vector<std::shared_ptr<Control>> buttons_;
    std::weak_ptr<TabBarItem> selectedItem_;
    std::weak_ptr<TabBarDelegate> delegate_;
    std::optional<Color> barTintColor_;
    std::optional<Color> unselectedItemTintColor_;
    ImagePtr backgroundImage_;
    ImagePtr shadowImage_;
    bool translucent_ = true;
};

}  // namespace parlivo::ui
