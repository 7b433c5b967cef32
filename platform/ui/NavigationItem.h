#pragma once

#include <memory>
#include <string>
#include <vector>

namespace parlivo::ui {

class BarButtonItem;
class NavigationBar;
class View;

// What a navigation bar shows for one screen: a title view, bar button items on the left and
// the right, and the back button item the next screen's bar shows to come back here.
//
// Every item shows its title in a label title view, application-wide: setTitle goes through
// swizzling_setTitle and title through swizzling_title (see there). The item keeps no title
// of its own.
class NavigationItem {
  public:
    NavigationItem() = default;
    explicit NavigationItem(const std::string& title) { setTitle(title); }
    NavigationItem(const NavigationItem&) = delete;
    NavigationItem& operator=(const NavigationItem&) = delete;

    void setTitle(const std::string& title) { swizzling_setTitle(title); }
    std::string title() const { return swizzling_title(); }

    // When the item has no title view, a new label (zero frame, truncating in the middle)
    // becomes its title view; when the title view is a label, the title becomes its text (any
    // other title view is left alone); then the title view's superview is marked for layout.
    void swizzling_setTitle(const std::string& title);
    // The label title view's text; "" without one.
    std::string swizzling_title() const;

    const std::shared_ptr<View>& titleView() const { return titleView_; }
    void setTitleView(std::shared_ptr<View> view);

    // The first of the left / right items (the right ones run from the bar's right edge
    // inwards), or null.
    std::shared_ptr<BarButtonItem> leftBarButtonItem() const;
    void setLeftBarButtonItem(std::shared_ptr<BarButtonItem> item);
    const std::vector<std::shared_ptr<BarButtonItem>>& leftBarButtonItems() const { return leftItems_; }
    void setLeftBarButtonItems(std::vector<std::shared_ptr<BarButtonItem>> items);
    std::shared_ptr<BarButtonItem> rightBarButtonItem() const;
    void setRightBarButtonItem(std::shared_ptr<BarButtonItem> item);
    const std::vector<std::shared_ptr<BarButtonItem>>& rightBarButtonItems() const { return rightItems_; }
    void setRightBarButtonItems(std::vector<std::shared_ptr<BarButtonItem>> items);

    // Shown by the bar's back button while the next item is on top; null: the bar uses this
    // item's title.
    const std::shared_ptr<BarButtonItem>& backBarButtonItem() const { return backItem_; }
    void setBackBarButtonItem(std::shared_ptr<BarButtonItem> item);
    bool hidesBackButton() const { return hidesBackButton_; }
    void setHidesBackButton(bool hides);
    // Whether left items show next to the back button rather than in its place.
    bool leftItemsSupplementBackButton() const { return leftItemsSupplementBackButton_; }
    void setLeftItemsSupplementBackButton(bool supplements);

    // The bar showing the item (set by the bar); changes to the item refresh it.
    void setBar(std::weak_ptr<NavigationBar> bar) { bar_ = std::move(bar); }

  private:
    void changed();

    std::shared_ptr<View> titleView_;
    std::vector<std::shared_ptr<BarButtonItem>> leftItems_;
    std::vector<std::shared_ptr<BarButtonItem>> rightItems_;
    std::shared_ptr<BarButtonItem> backItem_;
    bool hidesBackButton_ = false;
    bool leftItemsSupplementBackButton_ = false;
    std::weak_ptr<NavigationBar> bar_;
};

}  // namespace parlivo::ui
