/*
 * Turns a list of titles into a column of system buttons: setTitles discards the old buttons and
 * builds new ones, and the layout it requests stacks them from the top. A press hands on the title
 * and its position in the list.
 */
#include "platform/ui/TableViewIndex.h"

#include "platform/ui/Button.h"
#include "platform/ui/Font.h"

namespace parlivo::ui {

namespace {

constexpr double kEntryHeight = 15;

}  // namespace

void TableViewIndex::setTitles(std::vector<std::string> titles, Pressed pressed) {
    for (const auto& entry : entries_) {
        entry->removeFromSuperview();
    }
    entries_.clear();
    titles_ = std::move(titles);
    for (int index = 0; index < static_cast<int>(titles_.size()); ++index) {
        auto entry = Button::buttonWithType(Button::Type::System);
        entry->setTitle_forState(titles_[index], ControlStateNormal);
        entry->titleLabel()->setFont(Font::boldSystemFontOfSize(11));
        // The action carries its own copies of the title and position. This view is its weak
        // owner, and weak_from_this() is empty unless a shared_ptr already owns the view.
        entry->addTarget(weak_from_this(), TouchUpInside,
                         [pressed, title = titles_[index], index](Control&) { pressed(title, index); });
        addSubview(entry);
        entries_.push_back(std::move(entry));
    }
    setNeedsLayout();
}

std::shared_ptr<Button> TableViewIndex::entryAt(int index) const {
    return index >= 0 && index < static_cast<int>(entries_.size()) ? entries_[index] : nullptr;
}

void TableViewIndex::layoutSubviews() {
    View::layoutSubviews();
    double y = 0;
    for (const auto& entry : entries_) {
        // Rows have a fixed height, so the third entry sits at y 30 whatever the height of the
        // index.
        entry->setFrame({0, y, bounds().size.width, kEntryHeight});
        y += kEntryHeight;
    }
}

}  // namespace parlivo::ui
