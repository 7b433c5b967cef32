#pragma once

#include <functional>
#include <memory>
#include <string>

#include "platform/ui/Image.h"
#include "platform/ui/TargetActions.h"

namespace parlivo::ui {

class Button;
class View;

// A button of a navigation bar: either a custom view (which handles its own touches) or a
// title and/or image that the bar shows as a plain button. A tap on the plain button sends
// the item's action to its targets (held with weak owners) while the item is enabled.
class BarButtonItem : public std::enable_shared_from_this<BarButtonItem> {
  public:
    enum class Style { Plain, Bordered, Done };
    // The platform's own items, drawn with its icons.
    enum class SystemItem { Action };
    using Action = std::function<void(BarButtonItem& sender)>;

    BarButtonItem() = default;
    virtual ~BarButtonItem() = default;
    BarButtonItem(const BarButtonItem&) = delete;
    BarButtonItem& operator=(const BarButtonItem&) = delete;

    static std::shared_ptr<BarButtonItem> withTitle_style_target_action(std::string title, Style style,
                                                                        std::weak_ptr<const void> owner,
                                                                        Action action);
    static std::shared_ptr<BarButtonItem> withImage_style_target_action(ImagePtr image, Style style,
                                                                        std::weak_ptr<const void> owner,
                                                                        Action action);
    static std::shared_ptr<BarButtonItem> withCustomView(std::shared_ptr<View> view);
    // A system item: its icon, and its kind as the plain button's accessibility identifier
    // ("action"), since it shows no text.
    static std::shared_ptr<BarButtonItem> withBarButtonSystemItem_target_action(
        SystemItem systemItem, std::weak_ptr<const void> owner, Action action);

    const std::string& title() const { return title_; }
    void setTitle(std::string title);
    const ImagePtr& image() const { return image_; }
    void setImage(ImagePtr image);
    const std::shared_ptr<View>& customView() const { return customView_; }
    void setCustomView(std::shared_ptr<View> view);
    Style style() const { return style_; }
    void setStyle(Style style) { style_ = style; }
    bool isEnabled() const { return enabled_; }
    void setEnabled(bool enabled);
    int tag() const { return tag_; }
    void setTag(int tag) { tag_ = tag; }

    // The action runs only while `owner` lives; a null owner removes every action.
    void addTarget(std::weak_ptr<const void> owner, Action action);
    void removeTarget(const void* owner);
    // What a tap on the plain button does: the action, when enabled.
    void sendAction();

    // The view a bar shows for the item: the custom view, else the item's plain button (made
    // on first use, kept with the item so its frame survives a relayout).
    std::shared_ptr<View> barView();

  private:
    void updatePlainButton();

    std::string title_;
    ImagePtr image_;
    std::shared_ptr<View> customView_;
    std::shared_ptr<Button> plainButton_;
    std::string systemItemName_;
    Style style_ = Style::Plain;
    bool enabled_ = true;
    int tag_ = 0;
    TargetActions<BarButtonItem&> targets_;
};

}  // namespace parlivo::ui
