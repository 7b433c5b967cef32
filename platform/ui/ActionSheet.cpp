/*
 * Builds a sheet's button list in index order, places the sheet along the bottom edge of the
 * screen and passes the press and dismissal calls of AlertBase on to a weakly held delegate. The
 * base class decides when those calls come; the notify methods only forward them.
 */
#include "platform/ui/ActionSheet.h"

#include "platform/ui/Screen.h"

namespace parlivo::ui {

namespace {

constexpr double kTitleHeight = 44;
constexpr double kButtonHeight = 44;

}  // namespace

ActionSheet::ActionSheet(std::string title, std::weak_ptr<ActionSheetDelegate> delegate,
                         std::optional<std::string> cancelButtonTitle,
                         std::optional<std::string> destructiveButtonTitle,
                         const std::vector<std::string>& otherButtonTitles)
    : AlertBase(std::move(title)), delegate_(std::move(delegate)) {
    // The order of these three steps fixes the indices: a destructive title, two others and a
    // cancel title get 0, 1, 2 and 3. An absent title takes no index, and its stored index stays
    // -1.
    if (destructiveButtonTitle) {
        destructiveButtonIndex_ = addButtonWithTitle(std::move(*destructiveButtonTitle));
    }
    for (const auto& buttonTitle : otherButtonTitles) {
        addButtonWithTitle(buttonTitle);
    }
    if (cancelButtonTitle) {
        setCancelButtonIndex(addButtonWithTitle(std::move(*cancelButtonTitle)));
    }
}

void ActionSheet::describe(ViewDescription& description) const {
    AlertBase::describe(description);
    if (style_ == Style::BlackTranslucent) {
        description.states.emplace_back("blackTranslucent");
    } else if (style_ == Style::BlackOpaque) {
        description.states.emplace_back("blackOpaque");
    }
}

// An absent cancel or destructive button has index -1, which no loop index equals, so it excludes
// nothing. Answers -1 when no other button is left.
int ActionSheet::firstOtherButtonIndex() const {
    for (int index = 0; index < numberOfButtons(); ++index) {
        if (index != cancelButtonIndex() && index != destructiveButtonIndex_) {
            return index;
        }
    }
    return -1;
}

void ActionSheet::showInView(const std::shared_ptr<View>& view) {
    if (!view || isVisible()) {
        return;
    }
    shownInView_ = view;
    const Rect screen = Screen::mainScreen().bounds();
    // The height counts the buttons present now: a title and four buttons make 44 + 4 * 44 = 220.
    const double height = (title().empty() ? 0 : kTitleHeight) + numberOfButtons() * kButtonHeight;
    setFrame({0, screen.size.height - height, screen.size.width, height});
    present();
}

void ActionSheet::notifyClicked(int index) {
    // The locked pointer keeps the delegate alive during its call; an expired one is skipped.
    if (const auto listener = delegate()) {
        listener->actionSheet_clickedButtonAtIndex(*this, index);
    }
}

void ActionSheet::notifyWillDismiss(int index) {
    if (const auto listener = delegate()) {
        listener->actionSheet_willDismissWithButtonIndex(*this, index);
    }
}

void ActionSheet::notifyDidDismiss(int index) {
    if (const auto listener = delegate()) {
        listener->actionSheet_didDismissWithButtonIndex(*this, index);
    }
}

}  // namespace parlivo::ui
