/*
 * Resolves per-state values and shows the result. Setters store into maps keyed by state; those
 * that affect the label or the image view call updateContent(), as does stateChanged(), and it
 * copies the current values into the two subviews and asks for layout. layoutSubviews() then
 * places both from rects built on the same placing helper, while drawRect() takes the background
 * image straight from its map. setUp() has to make the subviews before layout can run.
 */
#include "platform/ui/Button.h"

#include <algorithm>
#include <cmath>

#include "platform/ui/IconState.h"

namespace parlivo::ui {

namespace {

constexpr double kTitleFontSize = 15;

// Where a block of `width` × `height` goes in `area` by the control's content alignments.
Rect placeBlock(const Rect& area, double width, double height, ContentHorizontalAlignment horizontal,
                ContentVerticalAlignment vertical) {
    // Centred unless a test below says otherwise. For an area from x 0 to 100 and a block 40 wide,
    // centre gives 30, left 0 and right 60.
    double x = area.midX() - width / 2;
    // Fill only pins the left edge here. Widening is left to titleRectForContentRect(), because
    // the title takes the spare width and the image does not.
    if (horizontal == ContentHorizontalAlignment::Left || horizontal == ContentHorizontalAlignment::Fill) {
        x = area.minX();
    } else if (horizontal == ContentHorizontalAlignment::Right) {
        x = area.maxX() - width;
    }
    double y = area.midY() - height / 2;
    if (vertical == ContentVerticalAlignment::Top) {
        y = area.minY();
    } else if (vertical == ContentVerticalAlignment::Bottom) {
        y = area.maxY() - height;
    } else if (vertical == ContentVerticalAlignment::Fill) {
        y = area.minY();
        height = area.height();
    }
    return {x, y, width, height};
}

}  // namespace

Button::Button(Type type, const Rect& frame) : Control(frame), type_(type) {}

void Button::setUp() {
    Control::setUp();
    imageView_ = make<ImageView>();
    // Both subviews start hidden and stay so until updateContent() finds something to show in
    // them.
    imageView_->setHidden(true);
    addSubview(imageView_);
    titleLabel_ = make<Label>();
    titleLabel_->setFont(Font::systemFontOfSize(kTitleFontSize));
    titleLabel_->setLineBreakMode(LineBreakMode::TruncateMiddle);
    titleLabel_->setHidden(true);
    addSubview(titleLabel_);
    adjustsImageWhenHighlighted_ = type_ != Type::System;
}

template <class T>
std::optional<T> Button::lookUp(const PerState<T>& values, unsigned state) {
    // For a highlighted and selected control this tries the exact combination, then Selected
    // alone, then Normal. A value set for Highlighted alone is not considered in that case.
    for (unsigned candidate : {state, state & ControlStateSelected, unsigned{ControlStateNormal}}) {
        if (const auto found = values.find(candidate); found != values.end()) {
            return found->second;
        }
    }
    return std::nullopt;
}

namespace {

template <class Map, class Value>
void store(Map& values, std::optional<Value> value, unsigned state) {
    // Nullopt erases the entry, so that lookUp() falls back to a less specific state again.
    if (value) {
        values[state] = std::move(*value);
    } else {
        values.erase(state);
    }
}

template <class Map>
void storeImage(Map& values, ImagePtr image, unsigned state) {
    // A stored null would count as found in lookUp() and hide the Normal image, so null erases the
    // entry instead.
    if (image) {
        values[state] = std::move(image);
    } else {
        values.erase(state);
    }
}

}  // namespace

void Button::setTitle_forState(std::optional<std::string> title, unsigned state) {
    store(titles_, std::move(title), state);
    updateContent();
}

void Button::setAttributedTitle_forState(std::optional<AttributedString> title, unsigned state) {
    store(attributedTitles_, std::move(title), state);
    updateContent();
}

void Button::setTitleColor_forState(std::optional<Color> color, unsigned state) {
    store(titleColors_, std::move(color), state);
    updateContent();
}

void Button::setTitleShadowColor_forState(std::optional<Color> color, unsigned state) {
    store(titleShadowColors_, std::move(color), state);
}

void Button::setImage_forState(ImagePtr image, unsigned state) {
    storeImage(images_, std::move(image), state);
    updateContent();
}

void Button::setBackgroundImage_forState(ImagePtr image, unsigned state) {
    storeImage(backgroundImages_, std::move(image), state);
    // The background is drawn by the button itself and has no part in its layout or fitting size,
    // so a redraw is enough.
    setNeedsDisplay();
}

std::optional<std::string> Button::titleForState(unsigned state) const {
    return lookUp(titles_, state);
}

std::optional<AttributedString> Button::attributedTitleForState(unsigned state) const {
    return lookUp(attributedTitles_, state);
}

std::optional<Color> Button::titleColorForState(unsigned state) const {
    return lookUp(titleColors_, state);
}

ImagePtr Button::imageForState(unsigned state) const {
    return lookUp(images_, state).value_or(nullptr);
}

ImagePtr Button::backgroundImageForState(unsigned state) const {
    return lookUp(backgroundImages_, state).value_or(nullptr);
}

std::optional<std::string> Button::currentTitle() const {
    // An attributed title wins over a plain one even when it comes from a fallback: one set for
    // Normal beats a plain title set for exactly the current state.
    if (const auto attributed = currentAttributedTitle()) {
        return attributed->string();
    }
    return titleForState(state());
}

std::optional<AttributedString> Button::currentAttributedTitle() const {
    return attributedTitleForState(state());
}

Color Button::currentTitleColor() const {
    if (const auto color = titleColorForState(state())) {
        return *color;
    }
    // Every type other than Custom goes on to the tint colour or grey.
    if (type_ == Type::Custom) {
        return Color::whiteColor();
    }
    return isEnabled() ? tintColor() : Color::grayColor();
}

ImagePtr Button::currentImage() const {
    return imageForState(state());
}

ImagePtr Button::currentBackgroundImage() const {
    return backgroundImageForState(state());
}

void Button::updateContent() {
    // Before setUp() has made the views, values just stay in the maps. The label is made after the
    // image view, so this one test covers both.
    if (!titleLabel_) {
        return;
    }
    if (const auto attributed = currentAttributedTitle()) {
        titleLabel_->setAttributedText(*attributed);
    } else {
        titleLabel_->setText(titleForState(state()).value_or(""));
    }
    titleLabel_->setTextColor(currentTitleColor());
    // Testing the label's own text covers plain and attributed titles alike.
    titleLabel_->setHidden(titleLabel_->text().empty());
    const ImagePtr image = currentImage();
    imageView_->setImage(image);
    imageView_->setHidden(!image || image->isEmpty());
    setNeedsLayout();
    setNeedsDisplay();
}

void Button::stateChanged() {
    // A change of state can select other entries in the maps, so title, colour and image are all
    // looked up again.
    updateContent();
}

void Button::setContentEdgeInsets(const EdgeInsets& insets) {
    contentEdgeInsets_ = insets;
    setNeedsLayout();
}

void Button::setTitleEdgeInsets(const EdgeInsets& insets) {
    titleEdgeInsets_ = insets;
    setNeedsLayout();
}

void Button::setImageEdgeInsets(const EdgeInsets& insets) {
    imageEdgeInsets_ = insets;
    setNeedsLayout();
}

Size Button::titleSize() const {
    if (!titleLabel_ || titleLabel_->text().empty()) {
        return {};
    }
    // The title is measured without regard to the button's width; the rect methods cut the result
    // to the room there is.
    return titleLabel_->sizeThatFits({0, 0});
}

Size Button::imageSize() const {
    const ImagePtr image = currentImage();
    return image ? image->size() : Size{};
}

Rect Button::backgroundRectForBounds(const Rect& bounds) const {
    return bounds;
}

Rect Button::contentRectForBounds(const Rect& bounds) const {
    return bounds.inset(contentEdgeInsets_);
}

// The image as laid out: never larger than the area it is placed in.
Size Button::imageSizeIn(const Rect& area) const {
    const Size image = imageSize();
    // Insets larger than the content make the area's width or height negative, hence the floor of
    // zero.
    return {std::min(image.width, std::max(0.0, area.width())),
            std::min(image.height, std::max(0.0, area.height()))};
}

Rect Button::titleRectForContentRect(const Rect& contentRect) const {
    const Rect area = contentRect.inset(titleEdgeInsets_);
    const Size image = imageSizeIn(area);
    const Size title = titleSize();
    // std::clamp needs its upper bound to be no less than the lower one, which the inner max
    // ensures when the image fills the area. In an area 100 wide with an image 20 wide, a title of
    // 120 is cut to 80.
    const double titleWidth = std::clamp(title.width, 0.0, std::max(0.0, area.width() - image.width));
    const double titleHeight = std::min(title.height, std::max(0.0, area.height()));
    // Image and title are placed as one block. In a 100 by 40 area with a 20 by 20 image and a 50
    // by 18 title, all centred, the block is 70 wide and starts at x 15, so the title starts at x
    // 35 and y 11.
    const Rect block = placeBlock(area, image.width + titleWidth, titleHeight, contentHorizontalAlignment(),
                                  contentVerticalAlignment());
    // With Fill the title gets all the width beside the image, not just what its text needs.
    const double width = contentHorizontalAlignment() == ContentHorizontalAlignment::Fill
                             ? std::max(0.0, area.width() - image.width)
                             : titleWidth;
    return {block.minX() + image.width, block.minY(), width, block.height()};
}

Rect Button::imageRectForContentRect(const Rect& contentRect) const {
    const Rect area = contentRect.inset(imageEdgeInsets_);
    const Size image = imageSizeIn(area);
    const Size title = titleSize();
    const double titleWidth = std::clamp(title.width, 0.0, std::max(0.0, area.width() - image.width));
    // The title's width is counted here too, so that with equal insets the image ends where the
    // title begins: x 15 to 35 in the example above. Different insets move the two independently.
    const Rect block = placeBlock(area, image.width + titleWidth, image.height, contentHorizontalAlignment(),
                                  contentVerticalAlignment());
    // The block's height is used, so vertical Fill stretches the image to the height of the area.
    return {block.minX(), block.minY(), image.width, block.height()};
}

Size Button::sizeThatFits(Size size) const {
    (void)size;
    const Size image = imageSize();
    const Size title = titleSize();
    // Title and image insets are not counted, only the content insets. A 20 by 20 image, a title
    // of 50.2 by 18 and content insets of 5 on each side give 80.2 by 30, rounded up to 81 by 30,
    // so the title is not cut for a fraction of a point.
    return {
        std::ceil(image.width + title.width + contentEdgeInsets_.left + contentEdgeInsets_.right),
        std::ceil(std::max(image.height, title.height) + contentEdgeInsets_.top + contentEdgeInsets_.bottom)};
}

void Button::layoutSubviews() {
    const Rect content = contentRectForBounds(bounds());
    imageView_->setFrame(imageRectForContentRect(content));
    titleLabel_->setFrame(titleRectForContentRect(content));
}

void Button::drawRect(GraphicsContext& context, const Rect& rect) {
    if (const ImagePtr background = currentBackgroundImage()) {
        context.drawImage(background, backgroundRectForBounds(rect));
    }
}

void Button::describe(ViewDescription& description) const {
    Control::describe(description);
    std::string title = currentTitle().value_or("");
    if (title.empty()) {
        if (const auto attributed = currentAttributedTitle()) {
            title = attributed->string();
        }
    }
    // A button with a title is described by its text alone; its pictures are left out.
    if (!title.empty()) {
        description.texts.push_back(std::move(title));
        return;
    }
    // A button drawn only by a picture is known by the picture's name.
    for (const auto& image : {currentImage(), currentBackgroundImage()}) {
        // The foreground image comes first. One that is empty or has no name is passed over, so
        // the background can still identify the button.
        if (image && !image->isEmpty() && !image->name().empty()) {
            description.states.push_back(std::string(kIconState) + image->name());
            return;
        }
    }
}

}  // namespace parlivo::ui
