/*
 * Builds a cell as a stack of subviews: an optional background view, an optional selected
 * background view over it, and the content view on top. setUp makes the content view first and the
 * setters slide the backgrounds in beneath it. The two state flags and a newly set selected
 * background all lead to updateSelectedBackground, which decides whether that background shows.
 */
#include "platform/ui/CollectionViewCell.h"

namespace parlivo::ui {

namespace {

constexpr unsigned kFillsParent = FlexibleWidth | FlexibleHeight;

}  // namespace

void CollectionViewCell::setUp() {
    CollectionReusableView::setUp();
    contentView_ = View::create({{0, 0}, bounds().size});
    contentView_->setAutoresizingMask(kFillsParent);
    addSubview(contentView_);
}

void CollectionViewCell::describe(ViewDescription& description) const {
    CollectionReusableView::describe(description);
    if (selected_) {
        description.states.emplace_back("selected");
    }
    if (highlighted_) {
        description.states.emplace_back("highlighted");
    }
}

void CollectionViewCell::placeBackground(std::shared_ptr<View>& slot, std::shared_ptr<View> view,
                                         std::size_t index) {
    // The old view leaves first, so that index counts only the views that stay. A null view just
    // empties the slot.
    if (slot) {
        slot->removeFromSuperview();
    }
    slot = std::move(view);
    if (slot) {
        slot->setFrame({{0, 0}, bounds().size});
        slot->setAutoresizingMask(kFillsParent);
        insertSubview_atIndex(slot, index);
    }
}

void CollectionViewCell::setBackgroundView(std::shared_ptr<View> view) {
    placeBackground(backgroundView_, std::move(view), 0);
}

void CollectionViewCell::setSelectedBackgroundView(std::shared_ptr<View> view) {
    // Index 1 lies just above an existing background view, and 0 is the bottom when there is none.
    // A background view set later goes in at 0 and pushes this one up.
    placeBackground(selectedBackgroundView_, std::move(view), backgroundView_ ? 1 : 0);
    updateSelectedBackground();
}

void CollectionViewCell::setSelected(bool selected) {
    selected_ = selected;
    updateSelectedBackground();
}

void CollectionViewCell::setHighlighted(bool highlighted) {
    highlighted_ = highlighted;
    updateSelectedBackground();
}

void CollectionViewCell::updateSelectedBackground() {
    if (selectedBackgroundView_) {
        selectedBackgroundView_->setHidden(!selected_ && !highlighted_);
    }
}

void CollectionViewCell::prepareForReuse() {
    CollectionReusableView::prepareForReuse();
    // Goes through the virtual setters, so a cell that overrides them to restyle itself is reset
    // as well.
    setSelected(false);
    setHighlighted(false);
}

}  // namespace parlivo::ui
