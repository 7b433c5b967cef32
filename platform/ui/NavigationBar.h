#pragma once

#include <map>
#include <memory>
#include <optional>
#include <vector>

#include "platform/ui/AttributedString.h"
#include "platform/ui/Color.h"
#include "platform/ui/Image.h"
#include "platform/ui/View.h"

namespace parlivo::ui {

class Button;
class NavigationBar;
class NavigationItem;

enum class BarMetrics { Default, Compact };

// The look every bar made afterwards starts with, set once for the whole application.
struct NavigationBarAppearance {
    std::optional<Color> tintColor;
    std::optional<Color> barTintColor;
    std::optional<TextAttributes> titleTextAttributes;
    // The back indicator (and its transition mask) that every screen on a stack gives its bar
    // when its view loads; the application names its image.
    ImagePtr backIndicatorImage;
};

// Hears the bar's back button. Held weakly; every method is optional.
class NavigationBarDelegate {
  public:
    virtual ~NavigationBarDelegate() = default;
    // Asked when the back button is tapped; true lets the bar pop its top item itself (a
    // navigation controller answers false and pops its screen, which pops the item).
    virtual bool navigationBar_shouldPopItem(NavigationBar& bar, NavigationItem& item) {
        (void)bar;
        (void)item;
        return true;
    }
};

// The bar at the top of a navigation stack: 44 points high, under the 20-point status bar. It
// keeps a stack of navigation items and shows the top one: its title view in the middle, its
// left and right bar button items (custom views, or plain title buttons) at the sides and,
// while an item lies below the top one and the top one does not hide it, a back button with
// the back indicator image and the title of the item below (its back item's title, else its
// title, else "Back"). The back button has the accessibility identifier "back".
//
// Every bar of the application lays out in two steps: the standard layout, then the
// application's extension (swizzling_layoutSubviews and layoutLabel).
class NavigationBar : public View {
  public:
    static constexpr double kHeight = 44;

    explicit NavigationBar(const Rect& frame = {});
    static std::shared_ptr<NavigationBar> create(const Rect& frame = {}) {
        return make<NavigationBar>(frame);
    }
    std::string kindName() const override { return "NavigationBar"; }

    // The application-wide look of new bars (main thread only).
    static NavigationBarAppearance& appearance();

    // ---- Items --------------------------------------------------------------------------
    const std::vector<std::shared_ptr<NavigationItem>>& items() const { return items_; }
    void setItems_animated(std::vector<std::shared_ptr<NavigationItem>> items, bool animated);
    void pushNavigationItem_animated(std::shared_ptr<NavigationItem> item, bool animated);
    // The popped item, or null when there is none.
    std::shared_ptr<NavigationItem> popNavigationItemAnimated(bool animated);
    std::shared_ptr<NavigationItem> topItem() const;
    // The item below the top one, or null.
    std::shared_ptr<NavigationItem> backItem() const;
    // Called by an item that changed: the bar shows it again.
    void itemChanged(const NavigationItem& item);
    // The back button (shown or not).
    const std::shared_ptr<Button>& backButton() const { return backButton_; }

    const std::weak_ptr<NavigationBarDelegate>& delegate() const { return delegate_; }
    void setDelegate(std::weak_ptr<NavigationBarDelegate> delegate) { delegate_ = std::move(delegate); }

    // ---- Look ---------------------------------------------------------------------------
    const std::optional<Color>& barTintColor() const { return barTintColor_; }
    void setBarTintColor(std::optional<Color> color) { barTintColor_ = std::move(color); }
    const TextAttributes& titleTextAttributes() const { return titleTextAttributes_; }
    void setTitleTextAttributes(TextAttributes attributes);
    const ImagePtr& backIndicatorImage() const { return backIndicatorImage_; }
    void setBackIndicatorImage(ImagePtr image);
    const ImagePtr& backIndicatorTransitionMaskImage() const { return backIndicatorTransitionMaskImage_; }
    void setBackIndicatorTransitionMaskImage(ImagePtr image) {
        backIndicatorTransitionMaskImage_ = std::move(image);
    }
    // Null: the normal bar; an empty image: a transparent bar.
    ImagePtr backgroundImageForBarMetrics(BarMetrics metrics) const;
    void setBackgroundImage_forBarMetrics(ImagePtr image, BarMetrics metrics);
    const ImagePtr& shadowImage() const { return shadowImage_; }
    void setShadowImage(ImagePtr image) { shadowImage_ = std::move(image); }
    bool isTranslucent() const { return translucent_; }
    void setTranslucent(bool translucent) { translucent_ = translucent; }

    // "transparent" while the default background image is empty.
    void describe(ViewDescription& description) const override;

    // The standard layout, then the application's extension.
    void layoutSubviews() override;
    // The application's extension of every bar's layout: the top item's left custom view at
    // x 28; the title view takes the title text attributes' font and colour (each when
    // present) and fits its content; then layoutLabel.
    void swizzling_layoutSubviews();
    // Limits the title view's width to the room between the last left custom view's right
    // edge and the first right custom view's right edge (the bar's width without one), less
    // 86, and centres it in the bar.
    void layoutLabel();

  protected:
    void setUp() override;

  private:
    // Places the standard way: the back button or left items from the left, the right items
    // from the right, the title view centred.
    void standardLayout();
    // Shows the top item's views (and only those) as subviews.
    void refreshContent();
    bool showsBackButton() const;
    std::string backButtonTitle() const;
    void backButtonTapped();

    std::vector<std::shared_ptr<NavigationItem>> items_;
    std::vector<std::shared_ptr<View>> shownViews_;
    std::shared_ptr<Button> backButton_;
    std::weak_ptr<NavigationBarDelegate> delegate_;
    std::optional<Color> barTintColor_;
    TextAttributes titleTextAttributes_;
    ImagePtr backIndicatorImage_;
    ImagePtr backIndicatorTransitionMaskImage_;
    std::map<BarMetrics, ImagePtr> backgroundImages_;
    ImagePtr shadowImage_;
    bool translucent_ = true;
};

}  // namespace parlivo::ui
