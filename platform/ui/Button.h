#pragma once

#include <map>
#include <optional>
#include <string>

#include "platform/ui/AttributedString.h"
#include "platform/ui/Control.h"
#include "platform/ui/Image.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"

namespace parlivo::ui {

// A control with a title, an image and a background image per state. Its title label and
// image view are subviews that the button places at layout: the background image fills the
// bounds; the image (at its size, never larger than the content) and the title sit side by
// side (image first) within the bounds inset by the content edge insets, placed by the
// content alignments, each moved by its own insets.
//
// Per-state values: the value for the current state (state()) when one was set for it, else
// for Selected when the control is selected, else the value for Normal. A system button's
// title colour defaults to the tint colour (greyed when disabled), a custom button's to white.
class Button : public Control {
  public:
    enum class Type { Custom, System, DetailDisclosure, InfoLight, InfoDark, ContactAdd };

    explicit Button(Type type = Type::Custom, const Rect& frame = {});
    static std::shared_ptr<Button> buttonWithType(Type type) { return make<Button>(type); }
    static std::shared_ptr<Button> create(const Rect& frame = {}) {
        return make<Button>(Type::Custom, frame);
    }
    std::string kindName() const override { return "Button"; }
    void describe(ViewDescription& description) const override;

    Type buttonType() const { return type_; }

    void setTitle_forState(std::optional<std::string> title, unsigned state);
    void setAttributedTitle_forState(std::optional<AttributedString> title, unsigned state);
    void setTitleColor_forState(std::optional<Color> color, unsigned state);
    void setTitleShadowColor_forState(std::optional<Color> color, unsigned state);
    void setImage_forState(ImagePtr image, unsigned state);
    void setBackgroundImage_forState(ImagePtr image, unsigned state);

    std::optional<std::string> titleForState(unsigned state) const;
    std::optional<AttributedString> attributedTitleForState(unsigned state) const;
    std::optional<Color> titleColorForState(unsigned state) const;
    ImagePtr imageForState(unsigned state) const;
    ImagePtr backgroundImageForState(unsigned state) const;

    // For the current state.
    std::optional<std::string> currentTitle() const;
    std::optional<AttributedString> currentAttributedTitle() const;
    Color currentTitleColor() const;
    ImagePtr currentImage() const;
    ImagePtr currentBackgroundImage() const;

    // The title is shown by this label (its font is the button's title font: the system font
    // of 15 points until set; system buttons use 15 points too).
    const std::shared_ptr<Label>& titleLabel() const { return titleLabel_; }
    const std::shared_ptr<ImageView>& imageView() const { return imageView_; }

    const EdgeInsets& contentEdgeInsets() const { return contentEdgeInsets_; }
    void setContentEdgeInsets(const EdgeInsets& insets);
    const EdgeInsets& titleEdgeInsets() const { return titleEdgeInsets_; }
    void setTitleEdgeInsets(const EdgeInsets& insets);
    const EdgeInsets& imageEdgeInsets() const { return imageEdgeInsets_; }
    void setImageEdgeInsets(const EdgeInsets& insets);

    // When true (system buttons), highlighting dims the image instead of swapping it.
    bool adjustsImageWhenHighlighted() const { return adjustsImageWhenHighlighted_; }
    void setAdjustsImageWhenHighlighted(bool adjusts) { adjustsImageWhenHighlighted_ = adjusts; }
    bool showsTouchWhenHighlighted() const { return showsTouchWhenHighlighted_; }
    void setShowsTouchWhenHighlighted(bool shows) { showsTouchWhenHighlighted_ = shows; }

    // Where the parts go in `bounds` (the layout uses them).
    Rect backgroundRectForBounds(const Rect& bounds) const;
    Rect contentRectForBounds(const Rect& bounds) const;
    Rect titleRectForContentRect(const Rect& contentRect) const;
    Rect imageRectForContentRect(const Rect& contentRect) const;

    // The image and the title side by side plus the content insets, rounded up.
    Size sizeThatFits(Size size) const override;
    void layoutSubviews() override;
    void drawRect(GraphicsContext& context, const Rect& rect) override;

  protected:
    void setUp() override;
    void stateChanged() override;

  private:
    template <class T>
    using PerState = std::map<unsigned, T>;
    template <class T>
    static std::optional<T> lookUp(const PerState<T>& values, unsigned state);
    // Title and image sizes as laid out (the image's size, the title's single-line size).
    Size titleSize() const;
    Size imageSize() const;
    Size imageSizeIn(const Rect& area) const;
    // Copies the current title, colour and image into the label and image view.
    void updateContent();

    Type type_;
    PerState<std::string> titles_;
    PerState<AttributedString> attributedTitles_;
    PerState<Color> titleColors_;
    PerState<Color> titleShadowColors_;
    PerState<ImagePtr> images_;
    PerState<ImagePtr> backgroundImages_;
    std::shared_ptr<Label> titleLabel_;
    std::shared_ptr<ImageView> imageView_;
    EdgeInsets contentEdgeInsets_;
    EdgeInsets titleEdgeInsets_;
    EdgeInsets imageEdgeInsets_;
    bool adjustsImageWhenHighlighted_ = true;
    bool showsTouchWhenHighlighted_ = false;
};

}  // namespace parlivo::ui
