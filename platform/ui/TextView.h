#pragma once

#include <memory>
#include <optional>
#include <string>

#include "platform/ui/AttributedString.h"
#include "platform/ui/Font.h"
#include "platform/ui/Range.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/TextInput.h"
#include "platform/ui/TextStyle.h"

namespace parlivo::ui {

class TextView;

// Decides about a text view's editing; also its scroll view delegate. Held weakly; every
// method is optional.
class TextViewDelegate : public ScrollViewDelegate {
  public:
    virtual bool textViewShouldBeginEditing(TextView& textView) {
        (void)textView;
        return true;
    }
    virtual void textViewDidBeginEditing(TextView& textView) { (void)textView; }
    virtual bool textViewShouldEndEditing(TextView& textView) {
        (void)textView;
        return true;
    }
    virtual void textViewDidEndEditing(TextView& textView) { (void)textView; }
    // Asked before typed or pasted text (a return key is "\n") replaces `range` (UTF-16
    // units); false keeps the text as it is.
    virtual bool textView_shouldChangeTextInRange_replacementText(TextView& textView, Range range,
                                                                  const std::string& text) {
        (void)textView;
        (void)range;
        (void)text;
        return true;
    }
    virtual void textViewDidChange(TextView& textView) { (void)textView; }
    virtual void textViewDidChangeSelection(TextView& textView) { (void)textView; }
};

// A multi-line, scrolling text, editable by default. It edits while it is the first
// responder (in a window): tapping an editable text view makes it first responder; the
// keyboard is typeText / insertText / deleteBackward / pressReturnKey, through the delegate.
// Typing replaces the selected range (the caret: at the end of the text after setText) and
// leaves the caret after what was typed.
//
// A user's edit tells the delegate (textViewDidChange) and posts
// "UITextViewTextDidChangeNotification"; setText does neither. The content size follows the
// text: its wrapped height within the bounds' width less the text container insets (after a
// user's edit, from the next layout pass: a keystroke does not lay out the whole text again).
class TextView : public ScrollView {
  public:
    explicit TextView(const Rect& frame = {});
    static std::shared_ptr<TextView> create(const Rect& frame = {}) { return make<TextView>(frame); }
    std::string kindName() const override { return "TextView"; }
    void describe(ViewDescription& description) const override;

    const std::string& text() const { return text_; }
    void setText(std::string text);
    // Null when the text was set plainly.
    const std::optional<AttributedString>& attributedText() const { return attributedText_; }
    void setAttributedText(std::optional<AttributedString> text);
    // The system font of 12 points until set.
    const Font& font() const { return font_; }
    void setFont(const Font& font);
    const Color& textColor() const { return textColor_; }
    void setTextColor(const Color& color);
    TextAlignment textAlignment() const { return alignment_; }
    void setTextAlignment(TextAlignment alignment);
    // Padding around the text: 8 points at the top and the bottom, 5 at the sides (the
    // platform's inset plus its line padding).
    const EdgeInsets& textContainerInset() const { return textContainerInset_; }
    void setTextContainerInset(const EdgeInsets& insets);

    bool isEditable() const { return editable_; }
    void setEditable(bool editable);
    bool isSelectable() const { return selectable_; }
    void setSelectable(bool selectable) { selectable_ = selectable; }
    // In UTF-16 units.
    Range selectedRange() const { return selectedRange_; }
    void setSelectedRange(Range range);

    bool isSecureTextEntry() const { return secureTextEntry_; }
    void setSecureTextEntry(bool secure) { secureTextEntry_ = secure; }
    KeyboardType keyboardType() const { return keyboardType_; }
    void setKeyboardType(KeyboardType type) { keyboardType_ = type; }
    ReturnKeyType returnKeyType() const { return returnKeyType_; }
    void setReturnKeyType(ReturnKeyType type) { returnKeyType_ = type; }
    const std::shared_ptr<View>& inputAccessoryView() const { return inputAccessoryView_; }
    void setInputAccessoryView(std::shared_ptr<View> view) { inputAccessoryView_ = std::move(view); }

    // The delegate is also the scroll view delegate.
    std::shared_ptr<TextViewDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(std::weak_ptr<TextViewDelegate> delegate);

    bool isEditing() const { return editing_; }

    // ---- The keyboard (the driver's entry points); see TextField for the rules ----------
    bool typeText(const std::string& text);
    bool insertText(const std::string& text);
    bool deleteBackward();
    // Types "\n".
    bool pressReturnKey();

    // The text wrapped to the view's width (less the insets), in the view's font.
    Size sizeThatFits(Size size) const override;
    bool canBecomeFirstResponder() const override;
    bool canResignFirstResponder() override;
    bool becomeFirstResponder() override;
    void touchesEnded_withEvent(const Touch& touch) override;
    void layoutSubviews() override;
    void drawRect(GraphicsContext& context, const Rect& rect) override;

  protected:
    void didBecomeFirstResponder() override;
    void didResignFirstResponder() override;

  private:
    AttributedString content() const;
    bool applyEdit(Range range, const std::string& replacement);
    bool ensureEditing();
    void updateContentSize();
    void postNotification(const char* name);

    std::string text_;
    std::size_t textLength_ = 0;  // of text_, in UTF-16 units
    std::optional<AttributedString> attributedText_;
    Font font_ = Font::systemFontOfSize(12);
    Color textColor_ = Color::blackColor();
    TextAlignment alignment_ = TextAlignment::Natural;
    EdgeInsets textContainerInset_{8, 5, 8, 5};
    bool editable_ = true;
    bool selectable_ = true;
    Range selectedRange_;
    bool secureTextEntry_ = false;
    KeyboardType keyboardType_ = KeyboardType::Default;
    ReturnKeyType returnKeyType_ = ReturnKeyType::Default;
    std::shared_ptr<View> inputAccessoryView_;
    std::weak_ptr<TextViewDelegate> delegate_;
    bool editing_ = false;
};

}  // namespace parlivo::ui
