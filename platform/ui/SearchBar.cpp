/*
 * Lays out a text field beside a cancel button and passes the field's events on to the attached
 * search display and the delegate. The bar is itself the field's delegate for editing and the
 * return key, and a target of the field for text changes. Both listeners are held weakly and
 * looked up at each event, so either may be absent.
 */
#include "platform/ui/SearchBar.h"

#include "platform/ui/SearchDisplayController.h"

namespace parlivo::ui {

namespace {

constexpr double kFieldInset = 8;
constexpr double kFieldHeight = 28;
constexpr double kCancelWidth = 50;

}  // namespace

void SearchBar::setUp() {
    View::setUp();
    setBackgroundColor(Color::colorWithRed_green_blue_alpha(0.79, 0.79, 0.81, 1));
    field_ = TextField::create();
    field_->setBorderStyle(TextField::BorderStyle::RoundedRect);
    field_->setReturnKeyType(ReturnKeyType::Search);
    field_->setClearButtonMode(TextField::ViewMode::WhileEditing);
    field_->setPlaceholder("搜索");
    // shared_from_this needs a shared pointer that already owns the bar, so this wiring cannot
    // move into a constructor.
    field_->setDelegate(std::dynamic_pointer_cast<TextFieldDelegate>(shared_from_this()));
    field_->addTarget(weak_from_this(), EditingChanged, [this](Control&) { textChanged(); });
    addSubview(field_);
    cancelButton_ = Button::create();
    cancelButton_->setTitle_forState("取消", ControlStateNormal);
    cancelButton_->setHidden(true);
    cancelButton_->addTarget(weak_from_this(), TouchUpInside, [this](Control&) { cancel(); });
    addSubview(cancelButton_);
}

bool SearchBar::showsCancelButton() const {
    return !cancelButton_->isHidden();
}

void SearchBar::setShowsCancelButton(bool shows) {
    cancelButton_->setHidden(!shows);
    setNeedsLayout();
}

void SearchBar::cancel() {
    // Deactivating the display hides this button, ends the editing and takes the results away
    // before the text is emptied.
    if (const auto display = display_.lock()) {
        display->setActive(false);
    }
    field_->setText("");
}

const std::string& SearchBar::text() const {
    return field_->text();
}

void SearchBar::setText(std::string text) {
    field_->setText(std::move(text));
}

const std::string& SearchBar::placeholder() const {
    return field_->placeholder();
}

void SearchBar::setPlaceholder(std::string placeholder) {
    field_->setPlaceholder(std::move(placeholder));
}

bool SearchBar::isFirstResponder() const {
    return field_->isFirstResponder();
}

bool SearchBar::resignFirstResponder() {
    return field_->resignFirstResponder();
}

void SearchBar::textFieldDidBeginEditing(TextField&) {
    if (const auto display = display_.lock()) {
        display->searchBarDidBeginEditing();
    }
    if (const auto listener = delegate()) {
        listener->searchBarTextDidBeginEditing(*this);
    }
}

bool SearchBar::textFieldShouldReturn(TextField&) {
    if (const auto listener = delegate()) {
        listener->searchBarSearchButtonClicked(*this);
    }
    return false;
}

void SearchBar::textChanged() {
    // The delegate goes first because it may update the data that the display then reloads its
    // table from.
    if (const auto listener = delegate()) {
        listener->searchBar_textDidChange(*this, text());
    }
    if (const auto display = display_.lock()) {
        display->searchBarTextDidChange();
    }
}

void SearchBar::layoutSubviews() {
    const auto size = bounds().size;
    // On a bar of 320 × 44 the field is 304 wide at y 8. With the button shown it is 254 wide and
    // ends at 262, where the button begins.
    const double cancel = showsCancelButton() ? kCancelWidth : 0;
    field_->setFrame(
        {kFieldInset, (size.height - kFieldHeight) / 2, size.width - 2 * kFieldInset - cancel, kFieldHeight});
    cancelButton_->setFrame({size.width - kFieldInset - cancel, 0, cancel, size.height});
}

}  // namespace parlivo::ui
