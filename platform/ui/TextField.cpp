/*
 * Keeps a text with its UTF-16 length and turns typing, deleting, clearing and return into steps
 * the delegate can refuse. Typing and deleting first make sure the field is first responder, then
 * go through applyEdit, which asks the delegate, changes the text and announces it through
 * textDidChange. The editing flag, set and cleared by the responder callbacks, decides with the
 * view modes which overlays show. The rect methods build on one another and serve both layout and
 * drawing.
 */
#include "platform/ui/TextField.h"

#include <algorithm>

#include "platform/core/NotificationCenter.h"
#include "platform/core/Text.h"
#include "platform/ui/TextEditing.h"
#include "platform/ui/Touch.h"

namespace parlivo::ui {

namespace {

constexpr double kClearButtonSide = 19;
constexpr double kOverlayMargin = 5;

double textPadding(TextField::BorderStyle style) {
    switch (style) {
        case TextField::BorderStyle::None:
            return 0;
        case TextField::BorderStyle::Line:
            return 2;
        case TextField::BorderStyle::Bezel:
        case TextField::BorderStyle::RoundedRect:
            return 7;
    }
    return 0;
}

}  // namespace

TextField::TextField(const Rect& frame) : Control(frame) {}

// Replaces the text without asking the delegate or sending EditingChanged. The length has to
// change together with the text, because typing appends at textLength_.
void TextField::setText(std::string text) {
    text_ = std::move(text);
    textLength_ = text::utf16Length(text_);
    setNeedsDisplay();
    setNeedsLayout();
}

AttributedString TextField::attributedText() const {
    TextAttributes attributes;
    attributes.font = font_;
    attributes.foregroundColor = textColor_;
    return AttributedString(text_, attributes);
}

// Only the characters are kept; attributedText() later dresses them in the field's own font and
// colour.
void TextField::setAttributedText(const AttributedString& text) {
    setText(text.string());
}

void TextField::setPlaceholder(std::string placeholder) {
    placeholder_ = std::move(placeholder);
    // Dropped so that an earlier attributed placeholder does not outlive the plain one that
    // replaces it.
    attributedPlaceholder_.reset();
    setNeedsDisplay();
}

void TextField::setAttributedPlaceholder(std::optional<AttributedString> placeholder) {
    // The plain string is read before the move below empties the argument; displayedText uses this
    // plain form.
    placeholder_ = placeholder ? placeholder->string() : std::string();
    attributedPlaceholder_ = std::move(placeholder);
    setNeedsDisplay();
}

void TextField::setFont(const Font& font) {
    font_ = font;
    setNeedsDisplay();
}

void TextField::setTextColor(const Color& color) {
    textColor_ = color;
    setNeedsDisplay();
}

void TextField::setTextAlignment(TextAlignment alignment) {
    alignment_ = alignment;
    setNeedsDisplay();
}

void TextField::setBorderStyle(BorderStyle style) {
    borderStyle_ = style;
    setNeedsDisplay();
    setNeedsLayout();
}

// The answer can depend on editing_, which is why the start and end of editing both request a new
// layout.
bool TextField::isOverlayShown(ViewMode mode) const {
    switch (mode) {
        case ViewMode::Never:
            return false;
        case ViewMode::WhileEditing:
            return editing_;
        case ViewMode::UnlessEditing:
            return !editing_;
        case ViewMode::Always:
            return true;
    }
    return false;
}

// An empty text hides the button even in the mode Always.
bool TextField::isClearButtonShown() const {
    return !text_.empty() && isOverlayShown(clearButtonMode_);
}

void TextField::setLeftView(std::shared_ptr<View> view) {
    // The old view is removed only if it still sits in this field, as it may have been given
    // another superview since. The new one is added by layoutSubviews, once its mode shows it.
    if (leftView_ && leftView_->superview().get() == this) {
        leftView_->removeFromSuperview();
    }
    leftView_ = std::move(view);
    setNeedsLayout();
}

void TextField::setLeftViewMode(ViewMode mode) {
    leftViewMode_ = mode;
    setNeedsLayout();
}

void TextField::setRightView(std::shared_ptr<View> view) {
    if (rightView_ && rightView_->superview().get() == this) {
        rightView_->removeFromSuperview();
    }
    rightView_ = std::move(view);
    setNeedsLayout();
}

void TextField::setRightViewMode(ViewMode mode) {
    rightViewMode_ = mode;
    setNeedsLayout();
}

// ---- Editing ----------------------------------------------------------------------------

bool TextField::canBecomeFirstResponder() const {
    return isEnabled();
}

bool TextField::canResignFirstResponder() {
    const auto owner = delegate();
    return !owner || owner->textFieldShouldEndEditing(*this);
}

// A field that is already first responder succeeds without asking the delegate again.
bool TextField::becomeFirstResponder() {
    if (isFirstResponder()) {
        return true;
    }
    if (!canBecomeFirstResponderNow()) {
        return false;
    }
    if (const auto owner = delegate(); owner && !owner->textFieldShouldBeginEditing(*this)) {
        return false;
    }
    return Control::becomeFirstResponder();
}

void TextField::didBecomeFirstResponder() {
    // The delegate and the actions called below may release the last outside reference to the
    // field; this one keeps it valid until the method returns.
    const auto keepAlive = sharedAs<TextField>();
    editing_ = true;
    // This clearing happens before the delegate hears of the editing, and sends neither
    // textFieldShouldClear nor EditingChanged.
    if (clearsOnBeginEditing_) {
        text_.clear();
        textLength_ = 0;
    }
    setNeedsLayout();
    setNeedsDisplay();
    if (const auto owner = delegate()) {
        owner->textFieldDidBeginEditing(*this);
    }
    sendActionsForControlEvents(EditingDidBegin);
    postNotification(kTextFieldTextDidBeginEditingNotification);
}

void TextField::didResignFirstResponder() {
    const auto keepAlive = sharedAs<TextField>();
    // Changed before the callbacks, so a delegate that looks at the field already finds it no
    // longer editing.
    editing_ = false;
    setNeedsLayout();
    setNeedsDisplay();
    if (const auto owner = delegate()) {
        owner->textFieldDidEndEditing(*this);
    }
    sendActionsForControlEvents(EditingDidEnd);
    postNotification(kTextFieldTextDidEndEditingNotification);
}

void TextField::touchesEnded_withEvent(const Touch& touch) {
    const auto keepAlive = sharedAs<TextField>();
    // Worked out before the base class handles the touch, so that nothing done there to the
    // field's frame or enabled state alters the answer.
    const bool tapped = isEnabled() && bounds().contains(touch.locationInView(this));
    Control::touchesEnded_withEvent(touch);
    if (tapped) {
        becomeFirstResponder();
    }
}

bool TextField::ensureEditing() {
    return isFirstResponder() || becomeFirstResponder();
}

// The delegate is asked while the old text is still in place. If it sets a text of its own and
// returns false, that text stays and no change is announced from here. If it shortens the text and
// returns true, replaceUtf16Range still clamps the range.
bool TextField::applyEdit(Range range, const std::string& replacement) {
    if (const auto owner = delegate();
        owner &&
        !owner->textField_shouldChangeCharactersInRange_replacementString(*this, range, replacement)) {
        return false;
    }
    replaceUtf16Range(text_, textLength_, range, replacement);
    textDidChange();
    return true;
}

// The common end of applyEdit and pressClearButton: the control's actions run first, then the
// notification goes out.
void TextField::textDidChange() {
    setNeedsDisplay();
    setNeedsLayout();
    sendActionsForControlEvents(EditingChanged);
    postNotification(kTextFieldTextDidChangeNotification);
}

void TextField::postNotification(const char* name) {
    // The sender travels as a shared_ptr<TextField> inside the std::any, and std::any_cast needs
    // exactly that type to get it back.
    NotificationCenter::defaultCenter().post(name, std::any(sharedAs<TextField>()), {}, this);
}

// True means that editing was under way, not that the characters were accepted: the delegate may
// refuse some or all of them.
bool TextField::typeText(const std::string& text) {
    const auto keepAlive = sharedAs<TextField>();
    if (!ensureEditing()) {
        return false;
    }
    for (const std::string& keystroke : keystrokesOf(text)) {
        if (!isFirstResponder()) {
            break;  // an action ended editing
        }
        // The end is read anew for each keystroke, since the delegate or an action may have
        // changed the text. Typing "ab" after "x" normally asks about {1, 0} and then {2, 0}.
        applyEdit({textLength_, 0}, keystroke);
    }
    return true;
}

// Unlike typeText, the whole string is one edit: one question to the delegate and at most one
// EditingChanged from it.
bool TextField::insertText(const std::string& text) {
    const auto keepAlive = sharedAs<TextField>();
    if (!ensureEditing()) {
        return false;
    }
    applyEdit({textLength_, 0}, text);
    return true;
}

bool TextField::deleteBackward() {
    const auto keepAlive = sharedAs<TextField>();
    if (!ensureEditing()) {
        return false;
    }
    if (!text_.empty()) {
        // For "a" followed by an emoji of two UTF-16 units the range is {1, 2}. An empty text
        // skips the edit, so the delegate is not asked, yet the call still returns true.
        applyEdit(lastCharacterRange(text_), "");
    }
    return true;
}

bool TextField::selectAllAndDelete() {
    const auto keepAlive = sharedAs<TextField>();
    if (!ensureEditing()) {
        return false;
    }
    if (!text_.empty()) {
        applyEdit({0, textLength_}, "");
    }
    return true;
}

bool TextField::pressReturnKey() {
    const auto keepAlive = sharedAs<TextField>();
    // Return does not start editing, unlike the typing and deleting methods.
    if (!editing_) {
        return false;
    }
    if (const auto owner = delegate(); owner && !owner->textFieldShouldReturn(*this)) {
        return false;
    }
    // Looked up before sending, because an action may remove its own registration while it runs.
    // Without an action for this event the field stays first responder.
    const bool dismisses = hasActionsForControlEvents(EditingDidEndOnExit);
    sendActionsForControlEvents(EditingDidEndOnExit);
    if (dismisses) {
        resignFirstResponder();
    }
    return true;
}

// Needs the button to be visible but not the field to be editing. The delegate is asked through
// textFieldShouldClear, not through the question applyEdit puts.
bool TextField::pressClearButton() {
    const auto keepAlive = sharedAs<TextField>();
    if (!isClearButtonShown()) {
        return false;
    }
    if (const auto owner = delegate(); owner && !owner->textFieldShouldClear(*this)) {
        return false;
    }
    text_.clear();
    textLength_ = 0;
    textDidChange();
    return true;
}

// The placeholder is shown as it is, even with secure entry; only the text itself becomes dots.
std::string TextField::displayedText() const {
    if (text_.empty()) {
        return placeholder_;
    }
    return secureTextEntry_ ? secureDots(text_) : text_;
}

// ---- Geometry ---------------------------------------------------------------------------

Rect TextField::borderRectForBounds(const Rect& bounds) const {
    return bounds;
}

Rect TextField::leftViewRectForBounds(const Rect& bounds) const {
    if (!leftView_ || !isOverlayShown(leftViewMode_)) {
        // A hidden view gets an empty rect on the left edge, so textRectForBounds can use its maxX
        // without a special case.
        return {bounds.minX(), bounds.midY(), 0, 0};
    }
    const Size size = leftView_->bounds().size;
    return {bounds.minX(), bounds.midY() - size.height / 2, size.width, size.height};
}

Rect TextField::rightViewRectForBounds(const Rect& bounds) const {
    if (!rightView_ || !isOverlayShown(rightViewMode_)) {
        return {bounds.maxX(), bounds.midY(), 0, 0};
    }
    const Size size = rightView_->bounds().size;
    return {bounds.maxX() - size.width, bounds.midY() - size.height / 2, size.width, size.height};
}

// Measured from the right view, or from the right edge if none shows: bounds of 200 by 30 give x
// 176 and y 5.5. The rect is returned whether or not the button shows, so callers check that
// themselves.
Rect TextField::clearButtonRectForBounds(const Rect& bounds) const {
    const double right = rightViewRectForBounds(bounds).minX() - kOverlayMargin;
    return {right - kClearButtonSide, bounds.midY() - kClearButtonSide / 2, kClearButtonSide,
            kClearButtonSide};
}

Rect TextField::textRectForBounds(const Rect& bounds) const {
    const double padding = textPadding(borderStyle_);
    // The overlay and the padding overlap instead of adding up: with a padding of 7, a left view
    // 20 wide starts the text at 20, not 27.
    const double left = std::max(leftViewRectForBounds(bounds).maxX(), bounds.minX() + padding);
    double right = std::min(rightViewRectForBounds(bounds).minX(), bounds.maxX() - padding);
    if (isClearButtonShown()) {
        // In a rounded field 200 wide without side views the text runs from 7 to 193; with the
        // clear button it ends at 176.
        right = clearButtonRectForBounds(bounds).minX();
    }
    // Overlays wider than the field would make the difference negative, so the width stops at 0.
    return {left, bounds.minY(), std::max(0.0, right - left), bounds.height()};
}

Rect TextField::placeholderRectForBounds(const Rect& bounds) const {
    return textRectForBounds(bounds);
}

Rect TextField::editingRectForBounds(const Rect& bounds) const {
    return textRectForBounds(bounds);
}

Size TextField::sizeThatFits(Size size) const {
    return {size.width, font_.lineHeight() + 7};
}

void TextField::layoutSubviews() {
    // Adds or removes the view only when its place in the hierarchy is wrong, so repeated layouts
    // do not add it again. A hidden view leaves the field but stays in the member, ready for the
    // next time its mode shows it.
    const auto place = [this](const std::shared_ptr<View>& view, ViewMode mode, const Rect& rect) {
        if (!view) {
            return;
        }
        if (!isOverlayShown(mode)) {
            if (view->superview().get() == this) {
                view->removeFromSuperview();
            }
            return;
        }
        if (view->superview().get() != this) {
            addSubview(view);
        }
        view->setFrame(rect);
    };
    place(leftView_, leftViewMode_, leftViewRectForBounds(bounds()));
    place(rightView_, rightViewMode_, rightViewRectForBounds(bounds()));
}

// The border, the button and the text are all placed from rect, so it has to be the field's full
// bounds, not a part of them.
void TextField::drawRect(GraphicsContext& context, const Rect& rect) {
    if (background_) {
        context.drawImage(background_, rect);
    }
    if (borderStyle_ == BorderStyle::RoundedRect) {
        context.setStrokeColor(Color::lightGrayColor());
        // A stroke is centred on its path; the half-point inset keeps a line one point wide inside
        // the rect.
        context.strokePath(Path::roundedRect(rect.insetBy(0.5, 0.5), 5));
    } else if (borderStyle_ == BorderStyle::Line || borderStyle_ == BorderStyle::Bezel) {
        context.setStrokeColor(Color::blackColor());
        context.strokeRect(rect.insetBy(0.5, 0.5));
    }
    if (clearButtonImage_ && isClearButtonShown()) {
        context.drawImage(clearButtonImage_, clearButtonRectForBounds(rect));
    }
    const std::string shown = displayedText();
    if (shown.empty()) {
        return;
    }
    const Rect area = textRectForBounds(rect);
    const double height = font_.lineHeight();
    // Centred unless the alignment is Top or Bottom: an area 30 high with a line height of 20
    // starts the text 5 points down.
    double y = area.midY() - height / 2;
    if (contentVerticalAlignment() == ContentVerticalAlignment::Top) {
        y = area.minY();
    } else if (contentVerticalAlignment() == ContentVerticalAlignment::Bottom) {
        y = area.maxY() - height;
    }
    // Tests the text, not what is shown, because the shown string may be the placeholder, which is
    // drawn in grey.
    const Color color = text_.empty() ? Color::colorWithWhite_alpha(0.7, 1) : textColor_;
    context.drawText(shown, {area.minX(), y, area.width(), height}, font_, color, alignment_);
}

// The text (dots when secure, never the text itself); when empty, the placeholder marked as
// such, so an empty field can be found by what it asks for.
void TextField::describe(ViewDescription& description) const {
    Control::describe(description);
    if (!text_.empty()) {
        description.texts.push_back(displayedText());
    } else if (!placeholder_.empty()) {
        description.texts.push_back(placeholder_);
        description.states.push_back("placeholder");
    }
    if (editing_) {
        description.states.push_back("editing");
    }
    // Follows drawRect, which draws no button without an image. The text rect and pressClearButton
    // do not depend on the image.
    if (clearButtonImage_ && isClearButtonShown()) {
        description.states.push_back("clear=" + clearButtonImage_->name());
    }
}

}  // namespace parlivo::ui
