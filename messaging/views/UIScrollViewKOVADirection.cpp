/*
 * Tells which way a scroll view last moved by comparing its old and new content offsets. The
 * observer passes each change to the key path function, which works out one code per axis and
 * stores both in a static map beside the scroll view. The getters read that map, and a view
 * without an entry reads as 0 on both axes.
 */
#include "messaging/views/UIScrollViewKOVADirection.h"

#include <map>

namespace parlivo::UIScrollViewKOVADirection {

namespace {

// Names this category's offset observer on a scroll view.
const char kScrollDirectionObserverKey = 0;

struct ScrollDirections {
    int horizontal = 0;
    int vertical = 0;
};

// The directions attached to each scroll view, by its control block so that a new view at a
// dead one's address starts at 0. Main thread only.
using DirectionMap = std::map<std::weak_ptr<const ui::Responder>, ScrollDirections,
                              std::owner_less<std::weak_ptr<const ui::Responder>>>;

DirectionMap& attachedDirections() {
    static DirectionMap map;
    // Each access first sweeps out entries whose view has died, so the map needs no call when a
    // view goes away.
    std::erase_if(map, [](const auto& entry) { return entry.first.expired(); });
    return map;
}

ScrollDirections directionsOf(const ui::ScrollView& scrollView) {
    auto& map = attachedDirections();
    // Looking up with find rather than the index operator keeps a mere read from adding an entry.
    const auto found = map.find(scrollView.weak_from_this());
    return found == map.end() ? ScrollDirections{} : found->second;
}

ScrollDirections& attachedTo(const ui::ScrollView& scrollView) {
    // Creates a zeroed entry on first use. The scroll view must be owned by a shared_ptr, or its
    // weak pointer is empty and the entry is swept out at the next access.
    return attachedDirections()[scrollView.weak_from_this()];
}

int movedFrom(double oldValue, double newValue, int towardsLarger, int towardsSmaller) {
    if (newValue > oldValue) {
        return towardsLarger;
    }
    return newValue < oldValue ? towardsSmaller : 0;
}

}  // namespace

void startObservingDirection(ui::ScrollView& scrollView) {
    // The key's address identifies the observer, not its value, so removal must pass the same
    // address.
    scrollView.addContentOffsetObserver(
        &kScrollDirectionObserverKey, [](ui::ScrollView& observed, ui::Point oldOffset) {
            observeValueForKeyPath_ofObject_change_context("contentOffset", observed, oldOffset,
                                                           observed.contentOffset());
        });
}

void stopObservingDirection(ui::ScrollView& scrollView) {
    scrollView.removeContentOffsetObserver(&kScrollDirectionObserverKey);
}

void observeValueForKeyPath_ofObject_change_context(const std::string& keyPath, ui::ScrollView& scrollView,
                                                    ui::Point oldOffset, ui::Point newOffset) {
    if (keyPath != "contentOffset") {
        return;
    }
    // A move from (0, 100) to (0, 140) stores horizontal 0 and vertical 4; moving back to (0, 100)
    // stores vertical 3.
    setHorizontalScrollingDirection(scrollView, movedFrom(oldOffset.x, newOffset.x, 1, 2));
    setVerticalScrollingDirection(scrollView, movedFrom(oldOffset.y, newOffset.y, 4, 3));
}

int horizontalScrollingDirection(const ui::ScrollView& scrollView) {
    return directionsOf(scrollView).horizontal;
}

void setHorizontalScrollingDirection(const ui::ScrollView& scrollView, int direction) {
    attachedTo(scrollView).horizontal = direction;
}

int verticalScrollingDirection(const ui::ScrollView& scrollView) {
    return directionsOf(scrollView).vertical;
}

void setVerticalScrollingDirection(const ui::ScrollView& scrollView, int direction) {
    attachedTo(scrollView).vertical = direction;
}

}  // namespace parlivo::UIScrollViewKOVADirection
