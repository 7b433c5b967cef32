/*
 * Holds an editable text of many lines with its selection, and fits the scrollable content size to
 * it. The keyboard entry points first make the view first responder through ensureEditing, then
 * send each change to applyEdit, which asks the delegate, changes the text, and reports the change
 * to the delegate and the notification center. The setters change the text without asking or
 * reporting. The text, its UTF-16 length, the attributed text and the selection describe one state
 * and have to change together.
 */
#include "platform/ui/TextView.h"

#include <algorithm>
#include <cmath>

#include "platform/core/NotificationCenter.h"
#include "platform/core/Text.h"
#include "platform/ui/CodePoints.h"
#include "platform/ui/TextEditing.h"
#include "platform/ui/TextLayout.h"
#include "platform/ui/Touch.h"

namespace parlivo::ui {

TextView::TextView(const Rect& frame) : ScrollView(frame) {
    setBackgroundColor(Color::whiteColor());
    updateContentSize();
}

void TextView::setText(std::string text) {
    text_ = std::move(text);
    // Measured before the selection is set, which puts the caret at this length.
    textLength_ = text::utf16Length(text_);
    // Dropped because content prefers the attributed text and would go on showing the old one.
    attributedText_.reset();
    selectedRange_ = {textLength_, 0};
    updateContentSize();
    setNeedsDisplay();
}

void TextView::setAttributedText(std::optional<AttributedString> text) {
    // Copies the characters before the move below empties the parameter. No value gives an empty
    // text.
    text_ = text ? text->string() : std::string();
    textLength_ = text::utf16Length(text_);
    attributedText_ = std::move(text);
    selectedRange_ = {textLength_, 0};
    updateContentSize();
    setNeedsDisplay();
}

void TextView::setFont(const Font& font) {
    font_ = font;
    updateContentSize();
    setNeedsDisplay();
}

void TextView::setTextColor(const Color& color) {
    textColor_ = color;
    setNeedsDisplay();
}

void TextView::setTextAlignment(TextAlignment alignment) {
    alignment_ = alignment;
    setNeedsDisplay();
}

void TextView::setTextContainerInset(const EdgeInsets& insets) {
    textContainerInset_ = insets;
    updateContentSize();
    setNeedsDisplay();
}

void TextView::setEditable(bool editable) {
    // Set before resigning, so canBecomeFirstResponder already refuses while the end-editing
    // callbacks run.
    editable_ = editable;
    if (!editable) {
        resignFirstResponder();
    }
}

void TextView::setSelectedRange(Range range) {
    // Clamping the start first keeps the subtraction from wrapping around. In a text of length 5,
    // {3, 10} becomes {3, 2} and {9, 1} becomes {5, 0}.
    const std::size_t start = std::min(range.location, textLength_);
    selectedRange_ = {start, std::min(range.length, textLength_ - start)};
}

void TextView::setDelegate(std::weak_ptr<TextViewDelegate> delegate) {
    // The scroll view gets its copy first; after the move below the parameter would be empty.
    ScrollView::setDelegate(delegate);
    delegate_ = std::move(delegate);
}

AttributedString TextView::content() const {
    return attributedText_ ? *attributedText_ : AttributedString(text_);
}

// ---- Editing ----------------------------------------------------------------------------

bool TextView::canBecomeFirstResponder() const {
    return editable_;
}

bool TextView::canResignFirstResponder() {
    const auto owner = delegate();
    return !owner || owner->textViewShouldEndEditing(*this);
}

bool TextView::becomeFirstResponder() {
    // Returns before the delegate is asked, so a view that is already editing does not ask for
    // permission to begin again.
    if (isFirstResponder()) {
        return true;
    }
    if (!canBecomeFirstResponderNow()) {
        return false;
    }
    if (const auto owner = delegate(); owner && !owner->textViewShouldBeginEditing(*this)) {
        return false;
    }
    return ScrollView::becomeFirstResponder();
}

void TextView::didBecomeFirstResponder() {
    // The delegate may let go of the last other reference to the view; this one keeps it alive
    // until the notification is posted.
    const auto keepAlive = sharedAs<TextView>();
    editing_ = true;
    if (const auto owner = delegate()) {
        owner->textViewDidBeginEditing(*this);
    }
    postNotification(kTextViewTextDidBeginEditingNotification);
}

void TextView::didResignFirstResponder() {
    const auto keepAlive = sharedAs<TextView>();
    editing_ = false;
    if (const auto owner = delegate()) {
        owner->textViewDidEndEditing(*this);
    }
    postNotification(kTextViewTextDidEndEditingNotification);
}

void TextView::touchesEnded_withEvent(const Touch& touch) {
    // A touch lifted outside the bounds, or on a view that is not editable, goes to the scroll
    // view instead.
    if (editable_ && bounds().contains(touch.locationInView(this))) {
        becomeFirstResponder();
        return;
    }
    ScrollView::touchesEnded_withEvent(touch);
}

bool TextView::ensureEditing() {
    return isFirstResponder() || becomeFirstResponder();
}

// Returns false, with nothing changed, when the delegate refuses. The range is taken by value, so
// callers can pass selectedRange_ even though it is reset here.
bool TextView::applyEdit(Range range, const std::string& replacement) {
    if (const auto owner = delegate();
        owner && !owner->textView_shouldChangeTextInRange_replacementText(*this, range, replacement)) {
        return false;
    }
    // The caret goes just behind the replacement: putting "xy" over {1, 1} of "abc" gives "axyc"
    // with the caret at 1 + 2 = 3.
    const std::size_t caret = std::min(range.location, textLength_) + text::utf16Length(replacement);
    replaceUtf16Range(text_, textLength_, range, replacement);
    // Its attributes belong to the old characters, so after an edit the text shows in the view's
    // own font and colour.
    attributedText_.reset();
    selectedRange_ = {std::min(caret, textLength_), 0};
    // The layout pass fits the content size to the text.
    setNeedsLayout();
    setNeedsDisplay();
    // Looked up again, since the delegate is held weakly and may have gone or been replaced during
    // the question above. It hears of the selection first, then of the text.
    if (const auto owner = delegate()) {
        owner->textViewDidChangeSelection(*this);
        owner->textViewDidChange(*this);
    }
    postNotification(kTextViewTextDidChangeNotification);
    return true;
}

void TextView::postNotification(const char* name) {
    NotificationCenter::defaultCenter().post(name, std::any(sharedAs<TextView>()), {}, this);
}

bool TextView::typeText(const std::string& text) {
    const auto keepAlive = sharedAs<TextView>();
    if (!ensureEditing()) {
        return false;
    }
    for (const std::string& keystroke : keystrokesOf(text)) {
        if (!isFirstResponder()) {
            break;  // the delegate ended editing
        }
        // Reads the selection afresh each time, as applyEdit moves it. With "ell" selected in
        // "hello", typing "ip" first gives "hio" and then "hipo". A refused keystroke is skipped
        // and the loop goes on.
        applyEdit(selectedRange_, keystroke);
    }
    return true;
}

bool TextView::insertText(const std::string& text) {
    const auto keepAlive = sharedAs<TextView>();
    if (!ensureEditing()) {
        return false;
    }
    // The delegate is asked once for the whole text. Its refusal does not change the result, which
    // only says whether the view could edit.
    applyEdit(selectedRange_, text);
    return true;
}

bool TextView::deleteBackward() {
    const auto keepAlive = sharedAs<TextView>();
    if (!ensureEditing()) {
        return false;
    }
    if (selectedRange_.length > 0) {
        applyEdit(selectedRange_, "");
    } else if (selectedRange_.location > 0) {
        // The prefix starts at 0, so a range found in it is also valid in the whole text. At
        // location 0 there is nothing to delete, and the call still returns true.
        applyEdit(lastCharacterRange(text::utf16Substring(text_, 0, selectedRange_.location)), "");
    }
    return true;
}

bool TextView::pressReturnKey() {
    // Return is an ordinary keystroke here, so the delegate sees "\n" as the replacement and may
    // refuse it.
    return typeText("\n");
}

// ---- Layout and drawing -----------------------------------------------------------------

Size TextView::sizeThatFits(Size size) const {
    const double width = size.width > 0 ? size.width : bounds().size.width;
    // Kept at 1 or more because TextLayout takes a width of zero or less as no limit: 10 wide with
    // insets of 8 on both sides would give -6 and one endless line.
    const double textWidth = std::max(1.0, width - textContainerInset_.left - textContainerInset_.right);
    const auto layout = TextLayout::layout(content(), font_, {textWidth, 0}, 0, LineBreakMode::WordWrap);
    double height = layout.size.height;
    const auto characters = decodeCodePoints(text_);
    // The layout gives no line for an empty text and none after a final line break, yet the caret
    // needs a line there.
    if (text_.empty() ||
        (!characters.empty() && classifyCharacter(characters.back().value) == CharacterClass::LineBreak)) {
        height += font_.lineHeight();  // the caret's empty last line
    }
    return {width, std::ceil(height + textContainerInset_.top + textContainerInset_.bottom)};
}

void TextView::updateContentSize() {
    setContentSize(sizeThatFits({bounds().size.width, 0}));
}

void TextView::layoutSubviews() {
    ScrollView::layoutSubviews();
    // Picks up a new width as well as edits, since applyEdit only requests layout and leaves the
    // size to this pass.
    updateContentSize();
}

void TextView::drawRect(GraphicsContext& context, const Rect& rect) {
    (void)rect;
    const Rect area = Rect{{0, 0}, contentSize()}.inset(textContainerInset_);
    // Wraps at the content width less the insets, as sizeThatFits does, so the drawn lines match
    // the measured height.
    const auto layout = TextLayout::layout(content(), font_, {area.width(), 0}, 0, LineBreakMode::WordWrap);
    const AttributedString text = content();
    double y = area.minY();
    for (const TextLine& line : layout.lines) {
        // The attributes of a line's first character style the whole line, and its spacing is the
        // one the layout used.
        const TextAttributes attributes = text.attributesAtIndex(line.range.location);
        // Dots are put in after the layout, so the lines break where the real text breaks.
        const std::string shown = secureTextEntry_ ? secureDots(line.text) : line.text;
        context.drawText(shown, {area.minX(), y, area.width(), line.height}, attributes.font.value_or(font_),
                         attributes.foregroundColor.value_or(textColor_),
                         attributes.alignment.value_or(alignment_));
        y += line.height + attributes.lineSpacing.value_or(0);
    }
}

void TextView::describe(ViewDescription& description) const {
    ScrollView::describe(description);
    if (!text_.empty()) {
        // The dots also keep a secure text out of the description.
        description.texts.push_back(secureTextEntry_ ? secureDots(text_) : text_);
    }
    if (editing_) {
        description.states.push_back("editing");
    }
}

}  // namespace parlivo::ui
