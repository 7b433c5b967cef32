/*
 * Presents one view from another over the same window and takes it away again. A static map links
 * the two: the receiver's entry holds the presented view and the hidden subviews, the presented
 * view's entry holds its presenter. Presenting adds the view and writes the links, dismissing
 * starts from the receiver's link, and hideSelf_complete finds the receiver through the presented
 * view's. The animated paths set a start state at once and finish in a block 0.25 s later on the
 * main queue.
 */
#include "messaging/views/UIViewKOVAPresent.h"

#include <algorithm>
#include <map>
#include <utility>
#include <vector>

#include "platform/core/DispatchQueue.h"

namespace parlivo::UIViewKOVAPresent {

namespace {

constexpr double kPresentAnimationSeconds = 0.25;

// What the category attaches to a view. Keyed by the view's control block, so a dead view's
// address taken by a new view never finds the old values.
struct PresentLinks {
    // Set on the receiver's entry. It is a strong pointer, so the presented view lives at least
    // until these links are cleaned.
    std::shared_ptr<ui::View> presented;
    // Set on the presented view's entry and also strong: it keeps the receiver alive until that
    // entry is cleaned or the presented view dies and is swept out.
    std::shared_ptr<ui::View> presenting;
    // Subviews that were already hidden when hideAllSubView last ran for this receiver.
    std::vector<std::shared_ptr<ui::View>> hiddenSubviews;
};

using LinkMap = std::map<std::weak_ptr<ui::View>, PresentLinks, std::owner_less<std::weak_ptr<ui::View>>>;

// Main thread only, as every view.
LinkMap& links() {
    static LinkMap map;
    std::erase_if(map, [](const auto& entry) { return entry.first.expired(); });
    return map;
}

// The pointer stays valid while other entries come and go, as map nodes do not move, but not once
// this view's own entry is erased.
PresentLinks* linksOf(const std::shared_ptr<ui::View>& view) {
    auto& map = links();
    const auto found = map.find(view);
    return found == map.end() ? nullptr : &found->second;
}

ui::Point windowCenter(const ui::View& window) {
    // Bounds at (0, 0) of size 320 × 480 give (160, 240).
    const auto& bounds = window.bounds();
    return {bounds.origin.x + bounds.size.width / 2, bounds.origin.y + bounds.size.height / 2};
}

// The receiver's centre in its window's coordinates.
ui::Point centerInWindow(const ui::View& receiver) {
    // A view's centre is in its superview's coordinates, so the superview converts it; a null
    // target means the window. A view without a superview has nothing to convert from.
    const auto superview = receiver.superview();
    return superview ? superview->convertPoint_toView(receiver.center(), nullptr) : receiver.center();
}

void setBoundsSize(ui::View& view, ui::Size size) {
    view.setBounds({view.bounds().origin, size});
}

}  // namespace

void presentView_animated_complete(const std::shared_ptr<ui::View>& receiver,
                                   const std::shared_ptr<ui::View>& view, bool animated,
                                   Completion complete) {
    const auto window = receiver->window();
    if (!window) {
        return;
    }
    // The view joins the window first, since the centres set below are in window coordinates.
    window->addSubview(view);
    links()[receiver].presented = view;
    links()[view].presenting = receiver;
    if (animated) {
        doAlertAnimate_complete(receiver, view, std::move(complete));
    } else {
        view->setCenter(windowCenter(*window));
    }
}

std::shared_ptr<ui::View> presentedView(const std::shared_ptr<ui::View>& receiver) {
    const auto* attached = linksOf(receiver);
    return attached ? attached->presented : nullptr;
}

void dismissPresentedView_complete(const std::shared_ptr<ui::View>& receiver, bool animated,
                                   Completion complete) {
    if (animated) {
        // The animated path returns here because its own delayed block removes the view and cleans
        // the links.
        doHideAnimate_complete(receiver, std::move(complete));
        return;
    }
    if (const auto presented = presentedView(receiver)) {
        presented->removeFromSuperview();
    }
    // Cleaned even when nothing was presented; only the receiver's entry goes, not the presented
    // view's.
    cleanAssocaiteObject(receiver);
}

void hideSelf_complete(const std::shared_ptr<ui::View>& presented, bool animated, Completion complete) {
    const auto* attached = linksOf(presented);
    // Copies the presenter's pointer out of the entry, so it stays valid while the links are
    // erased. A view that was not presented is left alone.
    if (const auto presenting = attached ? attached->presenting : nullptr) {
        dismissPresentedView_complete(presenting, animated, std::move(complete));
        cleanAssocaiteObject(presented);
    }
}

void onPressBkg(const std::shared_ptr<ui::View>& receiver, const std::shared_ptr<ui::View>& sender) {
    (void)sender;
    dismissPresentedView_complete(receiver, true, nullptr);
}

void hideAllSubView(const std::shared_ptr<ui::View>& receiver, const ui::View& view) {
    auto& recorded = links()[receiver].hiddenSubviews;
    // Starts a fresh record, so names from an earlier animation do not linger.
    recorded.clear();
    for (const auto& subview : view.subviews()) {
        // With A shown and B hidden, only B is recorded and both end up hidden; showAllSubView
        // then shows A and leaves B hidden.
        if (subview->isHidden()) {
            recorded.push_back(subview);
        }
        subview->setHidden(true);
    }
}

void showAllSubView(const std::shared_ptr<ui::View>& receiver, const ui::View& view) {
    const auto* attached = linksOf(receiver);
    for (const auto& subview : view.subviews()) {
        const bool wasHidden =
            attached && std::find(attached->hiddenSubviews.begin(), attached->hiddenSubviews.end(),
                                  subview) != attached->hiddenSubviews.end();
        subview->setHidden(wasHidden);
    }
}

void cleanAssocaiteObject(const std::shared_ptr<ui::View>& receiver) {
    links().erase(receiver);
}

// The platform kept the animations' end state on screen (fill forwards, never removed), so the
// view ends at the window's centre with its own size; here that end state is set when the
// 0.25 s are over.
void doAlertAnimate_complete(const std::shared_ptr<ui::View>& receiver, const std::shared_ptr<ui::View>& view,
                             Completion complete) {
    // Read before the view is cut to 1 × 1, as the delayed block needs the full size back.
    const auto finalBounds = view->bounds();
    setBoundsSize(*view, {1, 1});
    view->setCenter(centerInWindow(*receiver));
    hideAllSubView(receiver, *view);
    dispatchAfter(
        kPresentAnimationSeconds, DispatchQueue::main(),
        [weakReceiver = std::weak_ptr(receiver), view, finalBounds, complete = std::move(complete)] {
            // The block holds the receiver weakly: if it has died by then, nothing more is done
            // and the completion is not called.
            const auto presenting = weakReceiver.lock();
            if (!presenting) {
                return;
            }
            view->setBounds(finalBounds);
            // The view may have left its window during the delay; its size is then restored but
            // its centre stays.
            if (const auto window = view->window()) {
                view->setCenter(windowCenter(*window));
            }
            showAllSubView(presenting, *view);
            if (complete) {
                complete();
            }
        });
}

void doHideAnimate_complete(const std::shared_ptr<ui::View>& receiver, Completion complete) {
    const auto view = presentedView(receiver);
    if (!view) {
        return;
    }
    // The shrunken state is set at once: the receiver's size and centre, subviews hidden and a
    // clear background. The view stays up like that until the block removes it.
    setBoundsSize(*view, receiver->bounds().size);
    view->setCenter(centerInWindow(*receiver));
    hideAllSubView(receiver, *view);
    view->setBackgroundColor(ui::Color::clearColor());
    // Here the block holds both views strongly, so the removal and the completion run even if
    // nobody else keeps them.
    dispatchAfter(kPresentAnimationSeconds, DispatchQueue::main(),
                  [receiver, view, complete = std::move(complete)] {
                      view->removeFromSuperview();
                      cleanAssocaiteObject(receiver);
                      showAllSubView(receiver, *view);
                      if (complete) {
                          complete();
                      }
                  });
}

}  // namespace parlivo::UIViewKOVAPresent
