/*
 * Places a label in a text view and from then on only shows or hides it. attachTo creates the
 * label, setUp styles and sizes it and subscribes to the view's text changes, and each
 * notification ends in textDidChange.
 */
#include "platform/widgets/EmptyTextHint.h"

#include <limits>
#include <utility>

#include "platform/core/NotificationCenter.h"
#include "platform/ui/TextInput.h"

namespace parlivo {

EmptyTextHint::EmptyTextHint(std::weak_ptr<ui::TextView> textView, std::string hint)
    : textView_(std::move(textView)), hint_(std::move(hint)) {}

EmptyTextHint::~EmptyTextHint() {
    NotificationCenter::defaultCenter().removeObserver(this);
}

std::shared_ptr<EmptyTextHint> EmptyTextHint::attachTo(const std::shared_ptr<ui::TextView>& textView,
                                                       std::string hint) {
    auto label = ui::make<EmptyTextHint>(textView, std::move(hint));
    textView->addSubview(label);
    return label;
}

void EmptyTextHint::setUp() {
    Label::setUp();
    const auto textView = textView_.lock();
    if (!textView) {
        return;
    }
    setText(hint_);
    setFont(textView->font());
    setTextColor(ui::Color::lightGrayColor());
    setBackgroundColor(ui::Color::clearColor());
    setNumberOfLines(0);
    const auto inset = textView->textContainerInset();
    // A view 300 wide with side insets of 8 gives a width of 284; the height is left unbounded so
    // that the wrapped hint gets all the lines it needs.
    const double width = textView->bounds().size.width - inset.left - inset.right;
    const auto fitted = sizeThatFits({width, std::numeric_limits<double>::max()});
    setFrame({inset.left, inset.top, width, fitted.height});
    // Passing the text view as the sender keeps out changes in other text views. The callback
    // holds a plain this, which is why the destructor removes the observer.
    NotificationCenter::defaultCenter().addObserver(weak_from_this(), ui::kTextViewTextDidChangeNotification,
                                                    textView.get(),
                                                    [this](const Notification&) { textDidChange(); });
    // The view may already hold text when the hint is attached.
    textDidChange();
}

void EmptyTextHint::textDidChange() {
    const auto textView = textView_.lock();
    setHidden(textView && !textView->text().empty());
}

}  // namespace parlivo
