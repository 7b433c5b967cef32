/*
 * Keeps a tree of views: their placement, order, hit testing, and layout and display passes. A
 * view's place is stored as a centre in its superview's coordinates plus bounds in its own;
 * frames, conversions and hits are derived from these and the transform. Attaching and removing go
 * through shared steps that read the window state before the tree changes and compare it
 * afterwards. Geometry changes mark views, and layoutIfNeeded and displayIfNeeded do the work
 * later, walking down from the view they are called on. Animation blocks run at once and
 * completions are posted to the main loop, unless a capture takes both.
 */
#include "platform/ui/View.h"

#include <algorithm>
#include <stdexcept>

#include "platform/core/MainLoop.h"
#include "platform/ui/AnimationRecord.h"
#include "platform/ui/Animations.h"
#include "platform/ui/GestureRecognizer.h"
#include "platform/ui/SnapshotView.h"

namespace parlivo::ui {

namespace {

// The new start and length of one axis of a subview when its superview's length changes by
// `delta`: the flexible parts share the change in proportion to their lengths (equally when
// they are all zero); with nothing flexible the view keeps its place and length.
void resizeAxis(double& start, double& length, double superLength, double delta, bool flexibleStart,
                bool flexibleLength, bool flexibleEnd) {
    // The three parts add up to the old superview length. With superLength 100, start 10 and
    // length 60, end is 30; if length and end are flexible and delta is 45, total is 90, so length
    // gains 30 and the end margin 15.
    const double end = superLength - start - length;
    const int flexibleCount = int{flexibleStart} + int{flexibleLength} + int{flexibleEnd};
    if (flexibleCount == 0 || delta == 0) {
        return;
    }
    const double total =
        (flexibleStart ? start : 0) + (flexibleLength ? length : 0) + (flexibleEnd ? end : 0);
    auto share = [&](bool flexible, double part) {
        if (!flexible) {
            return 0.0;
        }
        // A view overhanging its superview has a negative margin, so total can drop to zero or
        // below; the change is then split equally.
        return total > 0 ? delta * part / total : delta / flexibleCount;
    };
    const double startShare = share(flexibleStart, start);
    const double lengthShare = share(flexibleLength, length);
    // The end margin's share is not stored: it is what remains once start and length are set.
    start += startShare;
    length += lengthShare;
}

}  // namespace

View::View(const Rect& frame)
    : center_(frame.midX(), frame.midY()),
      bounds_(0, 0, frame.size.width, frame.size.height),
      layer_(Layer::layer()) {
    // Bounds start at a zero origin here, so the layer frame carries only the size, as in
    // setBounds.
    layer_->setFrame(bounds_);
}

View::~View() = default;

// ---- Geometry ---------------------------------------------------------------------------

Rect View::frame() const {
    const Size size = bounds_.size;
    if (transform_.isIdentity()) {
        return {center_.x - size.width / 2, center_.y - size.height / 2, size.width, size.height};
    }
    // The rectangle is laid around the origin so that the transform acts about the centre. Size 20
    // by 10, centre (50, 50) and a scale of 2 give (-20, -10, 40, 20), then a frame of (30, 40,
    // 40, 20).
    return transform_.apply(Rect{-size.width / 2, -size.height / 2, size.width, size.height})
        .offsetBy(center_.x, center_.y);
}

void View::setFrame(const Rect& frame) {
    center_ = {frame.midX(), frame.midY()};
    // Under a transform the frame's size is not the bounds' size, so only the centre moves.
    // Otherwise the bounds origin is kept and only the size changes.
    if (transform_.isIdentity()) {
        setBounds({bounds_.origin, frame.size});
    }
}

void View::setBounds(const Rect& bounds) {
    const Size oldSize = bounds_.size;
    bounds_ = bounds;
    layer_->setFrame({{0, 0}, bounds.size});
    // A change of origin alone marks nothing and resizes no subview. bounds_ must already hold the
    // new size here, because resizeSubviews reads it.
    if (oldSize != bounds.size) {
        setNeedsLayout();
        setNeedsDisplay();
        resizeSubviews(oldSize);
    }
}

void View::resizeSubviews(Size oldSize) {
    if (!autoresizesSubviews_) {
        return;
    }
    // Iterating over a copy keeps the loop valid, and the children alive, if resizing one of them
    // changes the list.
    const auto children = subviews_;
    for (const auto& child : children) {
        child->autoresize(oldSize, bounds_.size);
    }
}

void View::autoresize(Size oldSuperSize, Size newSuperSize) {
    if (autoresizingMask_ == AutoresizingNone) {
        return;
    }
    const Rect old = frame();
    Rect changed = old;
    resizeAxis(changed.origin.x, changed.size.width, oldSuperSize.width,
               newSuperSize.width - oldSuperSize.width, autoresizingMask_ & FlexibleLeftMargin,
               autoresizingMask_ & FlexibleWidth, autoresizingMask_ & FlexibleRightMargin);
    resizeAxis(changed.origin.y, changed.size.height, oldSuperSize.height,
               newSuperSize.height - oldSuperSize.height, autoresizingMask_ & FlexibleTopMargin,
               autoresizingMask_ & FlexibleHeight, autoresizingMask_ & FlexibleBottomMargin);
    // setFrame leads through setBounds to this view's own subviews, so a resize travels down the
    // tree until some size stays the same. A transformed view only has its centre moved.
    if (changed != old) {
        setFrame(changed);
    }
}

Size View::sizeThatFits(Size size) const {
    (void)size;
    // The default answer is the present size, so sizeToFit leaves an untransformed view unchanged
    // unless a subclass overrides this.
    return bounds_.size;
}

void View::sizeToFit() {
    const Rect current = frame();
    setFrame({current.origin, sizeThatFits(current.size)});
}

AffineTransform View::transformToSuperview() const {
    // Applied left to right: the middle of the bounds goes to the origin, is transformed, then
    // lands on the centre. With bounds (0, 20, 100, 100) and centre (50, 50), point (10, 30)
    // becomes (-40, -40), then (10, 10): a bounds origin of 20 shifts content up by 20.
    return AffineTransform::makeTranslation(-bounds_.midX(), -bounds_.midY())
        .concat(transform_)
        .concat(AffineTransform::makeTranslation(center_.x, center_.y));
}

AffineTransform View::transformToRoot() const {
    AffineTransform result;
    const View* view = this;
    std::shared_ptr<View> parent = superview();
    // The root's own placement is left out, so the result is in the root's coordinates, and a root
    // itself gets the identity.
    while (parent) {
        result = result.concat(view->transformToSuperview());
        view = parent.get();
        parent = parent->superview();
    }
    return result;
}

Point View::convertPoint_toView(Point point, const View* view) const {
    // Conversions meet in the root's coordinates, so both views must share a root for the result
    // to mean anything. A null view stands for the root.
    const Point inRoot = transformToRoot().apply(point);
    return view == nullptr ? inRoot : view->transformToRoot().inverted().apply(inRoot);
}

Point View::convertPoint_fromView(Point point, const View* view) const {
    const Point inRoot = view == nullptr ? point : view->transformToRoot().apply(point);
    return transformToRoot().inverted().apply(inRoot);
}

Rect View::convertRect_toView(const Rect& rect, const View* view) const {
    const Rect inRoot = transformToRoot().apply(rect);
    return view == nullptr ? inRoot : view->transformToRoot().inverted().apply(inRoot);
}

Rect View::convertRect_fromView(const Rect& rect, const View* view) const {
    const Rect inRoot = view == nullptr ? rect : view->transformToRoot().apply(rect);
    return transformToRoot().inverted().apply(inRoot);
}

// ---- Hierarchy --------------------------------------------------------------------------

void View::addSubview(const std::shared_ptr<View>& view) {
    attachSubview(view, subviews_.size());
}

void View::insertSubview_atIndex(const std::shared_ptr<View>& view, std::size_t index) {
    attachSubview(view, index);
}

void View::insertSubview_aboveSubview(const std::shared_ptr<View>& view, const View* sibling) {
    const auto found =
        std::find_if(subviews_.begin(), subviews_.end(),
                     [&](const std::shared_ptr<View>& child) { return child.get() == sibling; });
    // Later in the list means further in front, hence one past the sibling. An unknown sibling
    // puts the view at the very front; in insertSubview_belowSubview it goes to the very back.
    attachSubview(view, found == subviews_.end() ? subviews_.size()
                                                 : static_cast<std::size_t>(found - subviews_.begin()) + 1);
}

void View::insertSubview_belowSubview(const std::shared_ptr<View>& view, const View* sibling) {
    const auto found =
        std::find_if(subviews_.begin(), subviews_.end(),
                     [&](const std::shared_ptr<View>& child) { return child.get() == sibling; });
    attachSubview(view, found == subviews_.end() ? 0 : static_cast<std::size_t>(found - subviews_.begin()));
}

void View::attachSubview(const std::shared_ptr<View>& view, std::size_t index) {
    if (!view || isDescendantOfView(view.get())) {
        return;  // itself or one of its ancestors: it would own itself
    }
    if (weak_from_this().expired()) {
        throw std::logic_error("a view takes subviews once a shared pointer owns it: build them in setUp()");
    }
    // Leaving the old parent's list may drop the last other pointer to the view.
    const auto keepAlive = view;
    const auto oldParent = view->superview();
    if (oldParent.get() == this) {
        // Only a change of order.
        const auto position = std::find(subviews_.begin(), subviews_.end(), view);
        const auto oldIndex = static_cast<std::size_t>(position - subviews_.begin());
        subviews_.erase(position);
        // The index was counted with the view still in the list. In A, B, C, placing A above C
        // asks for index 3; once A is erased that becomes 2, giving B, C, A. This path runs no
        // hooks and marks no layout.
        if (index > oldIndex) {
            --index;
        }
        index = std::min(index, subviews_.size());
        subviews_.insert(subviews_.begin() + static_cast<std::ptrdiff_t>(index), view);
        return;
    }
    // Must be read before the superview changes. A move between two parents in a window then
    // compares as unchanged, so the view keeps first responder status and no window hooks run.
    const bool wasInWindow = view->window() != nullptr;
    view->willMoveToSuperview(this);
    if (oldParent) {
        oldParent->detachSubview(view.get());
    }
    // Clamped only now, since the hooks and the detachment above may have changed the list; a too
    // large index appends.
    index = std::min(index, subviews_.size());
    subviews_.insert(subviews_.begin() + static_cast<std::ptrdiff_t>(index), view);
    view->superview_ = std::static_pointer_cast<View>(shared_from_this());
    view->setNeedsLayout();
    setNeedsLayout();
    didAddSubview(view.get());
    view->didMoveToSuperview();
    view->notifyWindowChange(wasInWindow);
}

void View::detachSubview(View* view) {
    // The hook runs while the view is still in the list. superview_ is left alone here:
    // attachSubview overwrites it and removeFromSuperview resets it.
    willRemoveSubview(view);
    std::erase_if(subviews_, [view](const std::shared_ptr<View>& child) { return child.get() == view; });
    setNeedsLayout();
}

void View::removeFromSuperview() {
    const auto parent = superview();
    if (!parent) {
        return;
    }
    // The parent's list may hold the last pointer to this view; without this one, detaching would
    // destroy it in the middle of the method.
    const auto keepAlive = sharedAs<View>();
    const bool wasInWindow = window() != nullptr;
    willMoveToSuperview(nullptr);
    parent->detachSubview(this);
    superview_.reset();
    didMoveToSuperview();
    notifyWindowChange(wasInWindow);
}

void View::notifyWindowChange(bool wasInWindow) {
    const bool inWindow = window() != nullptr;
    if (inWindow == wasInWindow) {
        return;
    }
    if (!inWindow) {
        // A view that leaves the screen cannot keep the keyboard.
        if (const auto responder = std::dynamic_pointer_cast<View>(currentFirstResponder());
            responder && responder->isDescendantOfView(this)) {
            responder->forceResignFirstResponder();
        }
    }
    // A stack instead of recursion: each view is told before its subviews, and the last subview's
    // branch comes before the first's.
    std::vector<View*> pending{this};
    while (!pending.empty()) {
        View* view = pending.back();
        pending.pop_back();
        view->didMoveToWindow();
        for (const auto& child : view->subviews_) {
            pending.push_back(child.get());
        }
    }
}

void View::bringSubviewToFront(const View* view) {
    const auto found = std::find_if(subviews_.begin(), subviews_.end(),
                                    [&](const std::shared_ptr<View>& child) { return child.get() == view; });
    if (found != subviews_.end()) {
        // Only this view changes its relative place: bringing B forward in A, B, C, D gives A, C,
        // D, B. An unknown view changes nothing.
        std::rotate(found, found + 1, subviews_.end());
    }
}

void View::sendSubviewToBack(const View* view) {
    const auto found = std::find_if(subviews_.begin(), subviews_.end(),
                                    [&](const std::shared_ptr<View>& child) { return child.get() == view; });
    if (found != subviews_.end()) {
        std::rotate(subviews_.begin(), found, found + 1);
    }
}

void View::exchangeSubviewAtIndex_withSubviewAtIndex(std::size_t first, std::size_t second) {
    if (first < subviews_.size() && second < subviews_.size()) {
        std::swap(subviews_[first], subviews_[second]);
    }
}

bool View::isDescendantOfView(const View* view) const {
    if (view == nullptr) {
        return false;
    }
    // A view counts as its own descendant; attachSubview relies on this to refuse itself, and
    // endEditing to include itself.
    if (view == this) {
        return true;
    }
    for (auto parent = superview(); parent; parent = parent->superview()) {
        if (parent.get() == view) {
            return true;
        }
    }
    return false;
}

std::shared_ptr<View> View::window() const {
    std::shared_ptr<const View> root = sharedAs<View>();
    if (!root) {
        return nullptr;
    }
    while (auto parent = root->superview()) {
        root = parent;
    }
    // A tree whose root is not a window is off screen, so its views get null.
    return root->isWindow() ? std::const_pointer_cast<View>(root) : nullptr;
}

std::shared_ptr<View> View::viewWithTag(int tag) {
    // Searches depth first, itself before its subviews and back before front; with duplicate tags
    // the first one met wins.
    if (tag_ == tag) {
        return sharedAs<View>();
    }
    for (const auto& child : subviews_) {
        if (auto found = child->viewWithTag(tag)) {
            return found;
        }
    }
    return nullptr;
}

// ---- Look -------------------------------------------------------------------------------

void View::setBackgroundColor(std::optional<Color> color) {
    backgroundColor_ = std::move(color);
}

Color View::tintColor() const {
    for (const View* view = this; view != nullptr;) {
        if (view->tintColor_) {
            return *view->tintColor_;
        }
        const auto parent = view->superview();
        view = parent.get();
    }
    // Reached when neither the view nor an ancestor has its own tint: an opaque blue.
    return Color::colorWithRed_green_blue_alpha(0, 122.0 / 255, 1, 1);
}

void View::setContentMode(ContentMode mode) {
    contentMode_ = mode;
    setNeedsDisplay();
    setNeedsLayout();
}

// ---- Interaction ------------------------------------------------------------------------

std::shared_ptr<View> View::hitTest(Point point) {
    // A refusal here covers the whole subtree, so a subview sticking out of its parent's bounds is
    // not hit there.
    if (hidden_ || alpha_ < 0.01 || !userInteractionEnabled_ || !pointInside(point)) {
        return nullptr;
    }
    const auto children = subviews_;
    // Backwards through the list, because the last subview lies in front and gets the first
    // chance.
    for (auto child = children.rbegin(); child != children.rend(); ++child) {
        const Point inChild = (*child)->transformToSuperview().inverted().apply(point);
        if (auto hit = (*child)->hitTest(inChild)) {
            return hit;
        }
    }
    return sharedAs<View>();
}

bool View::pointInside(Point point) const {
    return bounds_.contains(point);
}

void View::addGestureRecognizer(const std::shared_ptr<GestureRecognizer>& recognizer) {
    if (!recognizer) {
        return;
    }
    const auto keepAlive = recognizer;
    if (const auto former = recognizer->view()) {
        former->removeGestureRecognizer(recognizer.get());
    }
    // Must follow the removal, which clears the recogniser's view. Adding one that is already here
    // moves it to the end of the order instead of listing it twice.
    recognizer->attach(sharedAs<View>());
    gestureRecognizers_.push_back(recognizer);
}

void View::removeGestureRecognizer(const GestureRecognizer* recognizer) {
    std::erase_if(gestureRecognizers_, [&](const std::shared_ptr<GestureRecognizer>& candidate) {
        if (candidate.get() != recognizer) {
            return false;
        }
        candidate->attach({});
        return true;
    });
}

bool View::endEditing(bool force) {
    const auto responder = std::dynamic_pointer_cast<View>(currentFirstResponder());
    // True also when nothing inside this view is being edited; only an unforced resignation can
    // answer false.
    if (!responder || !responder->isDescendantOfView(this)) {
        return true;
    }
    if (force) {
        responder->forceResignFirstResponder();
        return true;
    }
    return responder->resignFirstResponder();
}

std::shared_ptr<Responder> View::nextResponder() const {
    // A view with a living controller hands on to it rather than straight to its superview.
    if (auto controller = controller_.lock()) {
        return controller;
    }
    return superview();
}

bool View::canBecomeFirstResponderNow() const {
    return canBecomeFirstResponder() && window() != nullptr;
}

// ---- Passes -----------------------------------------------------------------------------

void View::layoutIfNeeded() {
    if (needsLayout_) {
        // Cleared first, so a mark set during layoutSubviews survives for the next pass. The
        // children are copied after that call, so subviews it adds are visited in this one, even
        // when this view itself was not marked.
        needsLayout_ = false;
        layoutSubviews();
    }
    const auto children = subviews_;
    for (const auto& child : children) {
        child->layoutIfNeeded();
    }
}

void View::displayIfNeeded() {
    if (needsDisplay_) {
        needsDisplay_ = false;
        GraphicsContext context(layer_->isGeometryFlipped());
        drawRect(context, bounds_);
        // The recorded operations stay as they are until the view is next marked for display.
        drawing_ = context.operations();
    }
    const auto children = subviews_;
    for (const auto& child : children) {
        child->displayIfNeeded();
    }
}

void View::drawRect(GraphicsContext& context, const Rect& rect) {
    (void)context;
    (void)rect;
}

// ---- Snapshots --------------------------------------------------------------------------

std::shared_ptr<View> View::snapshotViewAfterScreenUpdates(bool afterUpdates) {
    return resizableSnapshotViewFromRect_afterScreenUpdates_withCapInsets(bounds_, afterUpdates, {});
}

std::shared_ptr<View> View::resizableSnapshotViewFromRect_afterScreenUpdates_withCapInsets(
    const Rect& rect, bool afterUpdates, const EdgeInsets& insets) {
    (void)afterUpdates;
    // The snapshot gets only a weak pointer, which does not keep this view alive.
    return make<SnapshotView>(std::weak_ptr<const View>(sharedAs<View>()), rect, insets);
}

// ---- Animations -------------------------------------------------------------------------

namespace {

double& lastAnimationDurationSlot() {
    // One value per thread, zero until that thread starts an animation.
    thread_local double duration = 0;
    return duration;
}

}  // namespace

double lastAnimationDuration() {
    return lastAnimationDurationSlot();
}

void View::animateWithDuration_animations(double duration, const std::function<void()>& animations) {
    // Recorded even when there is no block to run.
    lastAnimationDurationSlot() = duration;
    if (!animations) {
        return;
    }
    if (auto* capture = AnimationCapture::current()) {
        capture->captureAnimations(animations);
    } else {
        // No time passes: the block's changes are in place when the call returns.
        animations();
    }
}

void View::animateWithDuration_animations_completion(double duration, const std::function<void()>& animations,
                                                     std::weak_ptr<const void> owner,
                                                     std::function<void(bool finished)> completion) {
    animateWithDuration_delay_options_animations_completion(duration, 0, 0, animations, std::move(owner),
                                                            std::move(completion));
}

void View::animateWithDuration_delay_options_animations_completion(
    double duration, double delay, unsigned options, const std::function<void()>& animations,
    std::weak_ptr<const void> owner, std::function<void(bool finished)> completion) {
    (void)delay;
    (void)options;
    // The changes come before the completion is handed over. The delay is not waited for, and the
    // options have no effect.
    animateWithDuration_animations(duration, animations);
    if (!completion) {
        return;
    }
    if (auto* capture = AnimationCapture::current()) {
        capture->captureCompletion(std::move(owner), std::move(completion));
        return;
    }
    MainLoop::main().post([owner = std::move(owner), completion = std::move(completion)] {
        // The completion runs from the main loop, not inside the call, and is dropped if its owner
        // is gone by then, or if no owner was given. The locked pointer keeps the owner alive
        // while it runs.
        if (const auto alive = owner.lock()) {
            completion(true);
        }
    });
}

}  // namespace parlivo::ui
