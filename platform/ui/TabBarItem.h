#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>

#include "platform/ui/AttributedString.h"
#include "platform/ui/Geometry.h"
#include "platform/ui/Image.h"

namespace parlivo::ui {

class TabBar;

// What a tab bar shows for one tab: a title, an image (another one while selected) and an
// optional badge. Changes show at once on the bar that holds the item.
class TabBarItem {
  public:
    TabBarItem() = default;
    TabBarItem(const TabBarItem&) = delete;
    TabBarItem& operator=(const TabBarItem&) = delete;

    static std::shared_ptr<TabBarItem> withTitle_image_selectedImage(std::string title, ImagePtr image,
                                                                     ImagePtr selectedImage);

    const std::string& title() const { return title_; }
    void setTitle(std::string title);
    const ImagePtr& image() const { return image_; }
    void setImage(ImagePtr image);
    // Null: the image, tinted by the bar.
    const ImagePtr& selectedImage() const { return selectedImage_; }
    void setSelectedImage(ImagePtr image);
    int tag() const { return tag_; }
    void setTag(int tag) { tag_ = tag; }
    // No value: no badge.
    const std::optional<std::string>& badgeValue() const { return badgeValue_; }
    void setBadgeValue(std::optional<std::string> value);

    // The title's attributes per control state (Normal, Selected); a state without its own
    // takes Normal's.
    TextAttributes titleTextAttributesForState(unsigned state) const;
    void setTitleTextAttributes_forState(TextAttributes attributes, unsigned state);

    // How far the title is moved from its place (horizontal, vertical).
    const Point& titlePositionAdjustment() const { return titlePositionAdjustment_; }
    void setTitlePositionAdjustment(Point offset) {
        titlePositionAdjustment_ = offset;
        changed();
    }

    // The bar showing the item (set by the bar).
    void setBar(std::weak_ptr<TabBar> bar) { bar_ = std::move(bar); }

  private:
    void changed();

    std::string title_;
    ImagePtr image_;
    ImagePtr selectedImage_;
    int tag_ = 0;
    std::optional<std::string> badgeValue_;
    std::map<unsigned, TextAttributes> titleTextAttributes_;
    Point titlePositionAdjustment_;
    std::weak_ptr<TabBar> bar_;
};

}  // namespace parlivo::ui
