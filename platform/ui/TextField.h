#pragma once

#include <memory>
#include <optional>
#include <string>

#include "platform/ui/AttributedString.h"
#include "platform/ui/Control.h"
#include "platform/ui/Font.h"
#include "platform/ui/Range.h"
#include "platform/ui/TextInput.h"
#include "platform/ui/TextStyle.h"

namespace parlivo::ui {

class TextField;

// Decides about a text field's editing. Held weakly; every method is optional.
class TextFieldDelegate {
  public:
    virtual ~TextFieldDelegate() = default;
    virtual bool textFieldShouldBeginEditing(TextField& textField) {
        (void)textField;
        return true;
    }
    virtual void textFieldDidBeginEditing(TextField& textField) { (void)textField; }
    virtual bool textFieldShouldEndEditing(TextField& textField) {
        (void)textField;
        return true;
    }
    virtual void textFieldDidEndEditing(TextField& textField) { (void)textField; }
    // Asked before typed or pasted text replaces `range` (UTF-16 units) of the text; false
    // keeps the text as it is.
    virtual bool textField_shouldChangeCharactersInRange_replacementString(TextField& textField, Range range,
                                                                           const std::string& string) {
        (void)textField;
        (void)range;
        (void)string;
        return true;
    }
    virtual bool textFieldShouldClear(TextField& textField) {
        (void)textField;
        return true;
    }
    virtual bool textFieldShouldReturn(TextField& textField) {
        (void)textField;
        return true;
    }
};

// A one-line editable text. It edits while it is the first responder (it must be in a window
// for that): tapping it makes it first responder; the keyboard is the driver's typeText,
// deleteBackward, pressReturnKey and pressClearButton, which go through the delegate. The
// caret is always at the end of the text.
//
// A user's edit (never a setText) sends EditingChanged to the targets and posts
// "UITextFieldTextDidChangeNotification". Beginning and ending editing send EditingDidBegin
// and EditingDidEnd and post the notifications of TextInput.h.
class TextField : public Control {
  public:
    enum class BorderStyle { None, Line, Bezel, RoundedRect };
    enum class ViewMode { Never, WhileEditing, UnlessEditing, Always };

    explicit TextField(const Rect& frame = {});
    static std::shared_ptr<TextField> create(const Rect& frame = {}) { return make<TextField>(frame); }
    std::string kindName() const override { return "TextField"; }
    void describe(ViewDescription& description) const override;

    const std::string& text() const { return text_; }
    // Sets the text without asking the delegate or notifying (as on the platform).
    void setText(std::string text);
    // The text as attributed text in the field's font and colour; setting it takes its
    // characters (a field shows one font and colour).
    AttributedString attributedText() const;
    void setAttributedText(const AttributedString& text);
    const std::string& placeholder() const { return placeholder_; }
    void setPlaceholder(std::string placeholder);
    // Setting it sets the placeholder to its characters.
    const std::optional<AttributedString>& attributedPlaceholder() const { return attributedPlaceholder_; }
    void setAttributedPlaceholder(std::optional<AttributedString> placeholder);

    // The system font of 17 points until set, as on the platform.
    const Font& font() const { return font_; }
    void setFont(const Font& font);
    const Color& textColor() const { return textColor_; }
    void setTextColor(const Color& color);
    TextAlignment textAlignment() const { return alignment_; }
    void setTextAlignment(TextAlignment alignment);
    BorderStyle borderStyle() const { return borderStyle_; }
    void setBorderStyle(BorderStyle style);
    ImagePtr background() const { return background_; }
    void setBackground(ImagePtr image) { background_ = std::move(image); }

    // Typed characters show as dots ("•" for each character) in displayedText.
    bool isSecureTextEntry() const { return secureTextEntry_; }
    void setSecureTextEntry(bool secure) { secureTextEntry_ = secure; }
    KeyboardType keyboardType() const { return keyboardType_; }
    void setKeyboardType(KeyboardType type) { keyboardType_ = type; }
    ReturnKeyType returnKeyType() const { return returnKeyType_; }
    void setReturnKeyType(ReturnKeyType type) { returnKeyType_ = type; }
    AutocapitalizationType autocapitalizationType() const { return autocapitalization_; }
    void setAutocapitalizationType(AutocapitalizationType type) { autocapitalization_ = type; }
    AutocorrectionType autocorrectionType() const { return autocorrection_; }
    void setAutocorrectionType(AutocorrectionType type) { autocorrection_ = type; }
    bool enablesReturnKeyAutomatically() const { return enablesReturnKeyAutomatically_; }
    void setEnablesReturnKeyAutomatically(bool enables) { enablesReturnKeyAutomatically_ = enables; }
    bool clearsOnBeginEditing() const { return clearsOnBeginEditing_; }
    void setClearsOnBeginEditing(bool clears) { clearsOnBeginEditing_ = clears; }
    ViewMode clearButtonMode() const { return clearButtonMode_; }
    void setClearButtonMode(ViewMode mode) { clearButtonMode_ = mode; }
    // Whether the clear button shows now (by the mode, the editing state and a non-empty text).
    bool isClearButtonShown() const;
    // The clear button's picture; the platform's own while none is set. The description names
    // it ("clear=<name>") while the button shows.
    const ImagePtr& clearButtonImage() const { return clearButtonImage_; }
    void setClearButtonImage(ImagePtr image) { clearButtonImage_ = std::move(image); }

    // Views inside the field at its left and right ends, shown by their modes (Never by
    // default); they are subviews while shown.
    const std::shared_ptr<View>& leftView() const { return leftView_; }
    void setLeftView(std::shared_ptr<View> view);
    ViewMode leftViewMode() const { return leftViewMode_; }
    void setLeftViewMode(ViewMode mode);
    const std::shared_ptr<View>& rightView() const { return rightView_; }
    void setRightView(std::shared_ptr<View> view);
    ViewMode rightViewMode() const { return rightViewMode_; }
    void setRightViewMode(ViewMode mode);
    // A view shown above the keyboard while editing (only kept).
    const std::shared_ptr<View>& inputAccessoryView() const { return inputAccessoryView_; }
    void setInputAccessoryView(std::shared_ptr<View> view) { inputAccessoryView_ = std::move(view); }
    // A view shown instead of the keyboard (a picker), only kept.
    const std::shared_ptr<View>& inputView() const { return inputView_; }
    void setInputView(std::shared_ptr<View> view) { inputView_ = std::move(view); }

    std::shared_ptr<TextFieldDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(std::weak_ptr<TextFieldDelegate> delegate) { delegate_ = std::move(delegate); }

    bool isEditing() const { return editing_; }

    // ---- The keyboard (the driver's entry points) ---------------------------------------
    // Types the text one character (code point) at a time at the end, each keystroke asked
    // of the delegate; a refused keystroke is dropped and typing goes on. Makes the field
    // first responder first when it is not. False when it cannot edit (disabled, not in a
    // window, refused); otherwise true, even when the delegate refused every keystroke.
    bool typeText(const std::string& text);
    // Pastes the text at the end in one change.
    bool insertText(const std::string& text);
    // Deletes the last character (both units of an emoji).
    bool deleteBackward();
    // Selecting all and deleting: the whole text goes in one edit.
    bool selectAllAndDelete();
    // The return key: asks textFieldShouldReturn; when it agrees, sends EditingDidEndOnExit
    // and, when some target listens to that event, ends editing (resigns). True when the
    // delegate agreed.
    bool pressReturnKey();
    // The clear button: asks textFieldShouldClear; when it agrees, empties the text as an edit.
    bool pressClearButton();

    // What the field shows: the text (dots when secure) or, when empty, the placeholder.
    std::string displayedText() const;
    bool isShowingPlaceholder() const { return text_.empty(); }

    // Rectangles of the parts in the bounds.
    Rect borderRectForBounds(const Rect& bounds) const;
    Rect textRectForBounds(const Rect& bounds) const;
    Rect placeholderRectForBounds(const Rect& bounds) const;
    Rect editingRectForBounds(const Rect& bounds) const;
    Rect clearButtonRectForBounds(const Rect& bounds) const;
    Rect leftViewRectForBounds(const Rect& bounds) const;
    Rect rightViewRectForBounds(const Rect& bounds) const;

    bool canBecomeFirstResponder() const override;
    bool canResignFirstResponder() override;
    bool becomeFirstResponder() override;
    void touchesEnded_withEvent(const Touch& touch) override;
    // The font's line height plus 7 points, at the given width.
    Size sizeThatFits(Size size) const override;
    void layoutSubviews() override;
    void drawRect(GraphicsContext& context, const Rect& rect) override;

  protected:
    void didBecomeFirstResponder() override;
    void didResignFirstResponder() override;

  private:
    // Asks the delegate and applies one edit replacing `range` by `replacement`.
    bool applyEdit(Range range, const std::string& replacement);
    void textDidChange();
    bool ensureEditing();
    bool isOverlayShown(ViewMode mode) const;
    void postNotification(const char* name);

    std::string text_;
    std::size_t textLength_ = 0;  // of text_, in UTF-16 units
    std::string placeholder_;
    std::optional<AttributedString> attributedPlaceholder_;
    Font font_;
    Color textColor_ = Color::blackColor();
    TextAlignment alignment_ = TextAlignment::Natural;
    BorderStyle borderStyle_ = BorderStyle::None;
    ImagePtr background_;
    bool secureTextEntry_ = false;
    KeyboardType keyboardType_ = KeyboardType::Default;
    ReturnKeyType returnKeyType_ = ReturnKeyType::Default;
    AutocapitalizationType autocapitalization_ = AutocapitalizationType::Sentences;
    AutocorrectionType autocorrection_ = AutocorrectionType::Default;
    bool enablesReturnKeyAutomatically_ = false;
    bool clearsOnBeginEditing_ = false;
    ViewMode clearButtonMode_ = ViewMode::Never;
    ImagePtr clearButtonImage_;
    std::shared_ptr<View> leftView_;
    ViewMode leftViewMode_ = ViewMode::Never;
    std::shared_ptr<View> rightView_;
    ViewMode rightViewMode_ = ViewMode::Never;
    std::shared_ptr<View> inputAccessoryView_;
    std::shared_ptr<View> inputView_;
    std::weak_ptr<TextFieldDelegate> delegate_;
    bool editing_ = false;
};

}  // namespace parlivo::ui
