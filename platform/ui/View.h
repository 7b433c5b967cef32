#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/ui/Color.h"
#include "platform/ui/ContentMode.h"
#include "platform/ui/Geometry.h"
#include "platform/ui/GraphicsContext.h"
#include "platform/ui/Layer.h"
#include "platform/ui/Responder.h"
#include "platform/ui/ViewDescription.h"

namespace parlivo::ui {

class GestureRecognizer;
class View;

// Every view, of every kind, is made with make<Kind>(constructor arguments…): it constructs the
// view in a shared pointer and then calls its setUp(), where a view builds its subviews (a
// view can only be a superview once a shared pointer owns it). Constructors of view kinds are
// public so that the application can derive from them; never construct a view otherwise.
template <class T, class... Args>
std::shared_ptr<T> make(Args&&... args);

// Which margins and sizes of a view follow its superview's bounds when they change.
enum AutoresizingMask : unsigned {
    AutoresizingNone = 0,
    FlexibleLeftMargin = 1u << 0,
    FlexibleWidth = 1u << 1,
    FlexibleRightMargin = 1u << 2,
    FlexibleTopMargin = 1u << 3,
    FlexibleHeight = 1u << 4,
    FlexibleBottomMargin = 1u << 5,
};

// A rectangle of the screen and the views inside it. A superview owns its subviews; a subview
// knows its superview weakly.
//
// Geometry: the view keeps its centre (in the superview's coordinates), its bounds (its own
// coordinate system; the origin is where the content is scrolled to) and a transform about
// its centre. The frame is derived from them: with the identity transform it is the bounds'
// size placed around the centre, otherwise the box holding the transformed bounds.
//
// Passes, run by the window (or the driver) before a snapshot or hit testing:
//   - layout: layoutIfNeeded() runs layoutSubviews() on every view marked by setNeedsLayout()
//     (a new view, a change of its bounds size, a subview added), parents before children;
//   - drawing: displayIfNeeded() runs drawRect() on every view marked by setNeedsDisplay()
//     and keeps what it drew (drawing()).
//
// The responder chain: a view's next responder is the view controller whose root view it is
// (set by the controller, held weakly), else its superview.
class View : public Responder {
  public:
    explicit View(const Rect& frame = {});
    ~View() override;
    View(const View&) = delete;
    View& operator=(const View&) = delete;

    // A view of this exact kind: make<View>(frame).
    static std::shared_ptr<View> create(const Rect& frame = {}) { return make<View>(frame); }

    // The kind's name for snapshots and the driver's "find by kind": "View", "Label",
    // "Button" … Each kind answers its own; application subclasses may answer theirs.
    virtual std::string kindName() const { return "View"; }
    // Adds this view's own texts and state words (not its subviews'); kinds that show text or
    // state override it, calling their base first.
    virtual void describe(ViewDescription& description) const { (void)description; }

    // ---- Geometry -----------------------------------------------------------------------
    Rect frame() const;
    // Sets the centre and the bounds' size (the bounds' origin is kept). With a transform
    // other than the identity only the centre and the size of the untransformed bounds are
    // derived, so the frame read back may differ, as on the platform.
    virtual void setFrame(const Rect& frame);
    const Rect& bounds() const { return bounds_; }
    virtual void setBounds(const Rect& bounds);
    Point center() const { return center_; }
    void setCenter(Point center) { center_ = center; }
    const AffineTransform& transform() const { return transform_; }
    void setTransform(const AffineTransform& transform) { transform_ = transform; }

    unsigned autoresizingMask() const { return autoresizingMask_; }
    void setAutoresizingMask(unsigned mask) { autoresizingMask_ = mask; }
    // Whether the subviews follow a change of this view's bounds size (true by default).
    bool autoresizesSubviews() const { return autoresizesSubviews_; }
    void setAutoresizesSubviews(bool autoresizes) { autoresizesSubviews_ = autoresizes; }

    // The size that fits the view's content within `size` (a view without content keeps its
    // own size). Rounded up to whole points by the kinds that measure text.
    virtual Size sizeThatFits(Size size) const;
    // Resizes the frame (origin kept) to sizeThatFits(current size).
    void sizeToFit();

    // Points and rectangles between this view's coordinates and another's. A null view means
    // the window (the root of this view's tree). Views of different trees convert through
    // their roots as if both roots were the same window.
    Point convertPoint_toView(Point point, const View* view) const;
    Point convertPoint_fromView(Point point, const View* view) const;
    Rect convertRect_toView(const Rect& rect, const View* view) const;
    Rect convertRect_fromView(const Rect& rect, const View* view) const;

    // ---- Hierarchy ----------------------------------------------------------------------
    std::shared_ptr<View> superview() const { return superview_.lock(); }
    const std::vector<std::shared_ptr<View>>& subviews() const { return subviews_; }
    // Adds at the top (last); a view already elsewhere moves here. Adding a view to itself or
    // to one of its own subviews does nothing. This view must already be owned (see make).
    void addSubview(const std::shared_ptr<View>& view);
    // Index clamped to the number of subviews.
    void insertSubview_atIndex(const std::shared_ptr<View>& view, std::size_t index);
    // Just above / below `sibling`; at the top / bottom when `sibling` is not a subview.
    void insertSubview_aboveSubview(const std::shared_ptr<View>& view, const View* sibling);
    void insertSubview_belowSubview(const std::shared_ptr<View>& view, const View* sibling);
    void removeFromSuperview();
    // Does nothing for a view that is not a subview.
    void bringSubviewToFront(const View* view);
    void sendSubviewToBack(const View* view);
    void exchangeSubviewAtIndex_withSubviewAtIndex(std::size_t first, std::size_t second);
    // Whether `view` is this view or inside it.
    bool isDescendantOfView(const View* view) const;

    // The root of this view's tree when that root is a window, else null.
    std::shared_ptr<View> window() const;
    // True for a window: the root of what is on screen (the Window kind answers true).
    virtual bool isWindow() const { return false; }

    int tag() const { return tag_; }
    void setTag(int tag) { tag_ = tag; }
    // This view when its tag matches, else the first match depth-first among the subviews in
    // order, else null.
    std::shared_ptr<View> viewWithTag(int tag);

    const std::string& accessibilityIdentifier() const { return accessibilityIdentifier_; }
    void setAccessibilityIdentifier(std::string identifier) {
        accessibilityIdentifier_ = std::move(identifier);
    }
    const std::string& accessibilityLabel() const { return accessibilityLabel_; }
    void setAccessibilityLabel(std::string label) { accessibilityLabel_ = std::move(label); }

    // ---- Look ---------------------------------------------------------------------------
    bool isHidden() const { return hidden_; }
    void setHidden(bool hidden) { hidden_ = hidden; }
    double alpha() const { return alpha_; }
    void setAlpha(double alpha) { alpha_ = alpha; }
    // None (the default) draws nothing behind the content.
    const std::optional<Color>& backgroundColor() const { return backgroundColor_; }
    virtual void setBackgroundColor(std::optional<Color> color);
    // The tint of the view: its own, else its superview's, else the system blue (0 122 255).
    Color tintColor() const;
    void setTintColor(std::optional<Color> color) { tintColor_ = std::move(color); }
    bool isOpaque() const { return opaque_; }
    void setOpaque(bool opaque) { opaque_ = opaque; }
    // The layer's masksToBounds.
    bool clipsToBounds() const { return layer_->masksToBounds(); }
    void setClipsToBounds(bool clips) { layer_->setMasksToBounds(clips); }
    ContentMode contentMode() const { return contentMode_; }
    virtual void setContentMode(ContentMode mode);
    Layer& layer() const { return *layer_; }
    const std::shared_ptr<Layer>& layerPtr() const { return layer_; }

    // ---- Interaction --------------------------------------------------------------------
    // True by default; labels and image views start with false.
    bool isUserInteractionEnabled() const { return userInteractionEnabled_; }
    void setUserInteractionEnabled(bool enabled) { userInteractionEnabled_ = enabled; }
    bool isMultipleTouchEnabled() const { return multipleTouchEnabled_; }
    void setMultipleTouchEnabled(bool enabled) { multipleTouchEnabled_ = enabled; }
    bool isExclusiveTouch() const { return exclusiveTouch_; }
    void setExclusiveTouch(bool exclusive) { exclusiveTouch_ = exclusive; }

    // The deepest visible, interactive view under `point` (in this view's coordinates), or
    // null. A view that is hidden, has alpha below 0.01 or does not take user interaction is
    // skipped with its subviews, and so is one whose bounds do not hold the point (with or
    // without clipping, as on the platform: a subview's part outside its parent cannot be
    // touched). The subviews are tried from the top.
    virtual std::shared_ptr<View> hitTest(Point point);
    virtual bool pointInside(Point point) const;

    // Gesture recognisers attached to the view; the view owns them.
    void addGestureRecognizer(const std::shared_ptr<GestureRecognizer>& recognizer);
    void removeGestureRecognizer(const GestureRecognizer* recognizer);
    const std::vector<std::shared_ptr<GestureRecognizer>>& gestureRecognizers() const {
        return gestureRecognizers_;
    }

    // Resigns the first responder inside this view (force: even when it would refuse).
    // True when no view inside it is first responder afterwards.
    bool endEditing(bool force);

    // ---- Responder chain ----------------------------------------------------------------
    // The view controller whose root view this is, else the superview.
    std::shared_ptr<Responder> nextResponder() const override;
    // Set by a view controller on its root view.
    void setControllerResponder(std::weak_ptr<Responder> controller) { controller_ = std::move(controller); }
    std::shared_ptr<Responder> controllerResponder() const { return controller_.lock(); }

    // ---- Layout -------------------------------------------------------------------------
    void setNeedsLayout() { needsLayout_ = true; }
    bool needsLayout() const { return needsLayout_; }
    // Lays out this view if it is marked, then its subviews, recursively.
    void layoutIfNeeded();
    // Places the subviews; the default does nothing. Called by the layout pass only.
    virtual void layoutSubviews() {}

    // ---- Drawing ------------------------------------------------------------------------
    void setNeedsDisplay() { needsDisplay_ = true; }
    bool needsDisplay() const { return needsDisplay_; }
    // Runs drawRect on this view if it is marked, then on its subviews, recursively.
    void displayIfNeeded();
    // Draws the view's content into the context (its bounds in `rect`); the default draws
    // nothing (the background and layer are not part of it).
    virtual void drawRect(GraphicsContext& context, const Rect& rect);
    // What the last drawRect recorded.
    const std::vector<DrawOperation>& drawing() const { return drawing_; }

    // ---- Snapshots ----------------------------------------------------------------------
    // A view standing for what this view shows (of `rect`, in its coordinates), as the
    // platform's snapshot views do: a SnapshotView of that size at (0, 0) recording where it was
    // taken. Nothing is rendered, so whether screen updates come first does not matter.
    std::shared_ptr<View> snapshotViewAfterScreenUpdates(bool afterUpdates);
    std::shared_ptr<View> resizableSnapshotViewFromRect_afterScreenUpdates_withCapInsets(
        const Rect& rect, bool afterUpdates, const EdgeInsets& insets);

    // ---- Animations ---------------------------------------------------------------------
    // Applies the changes at once; the completion runs (with true) on the next turn of the
    // main loop, only while `owner` lives (pass the view or the screen the completion
    // touches). The duration and delay do not hold anything back. While an interactive
    // transition holds the animations (AnimationCapture, Animations.h), it takes both.
    static void animateWithDuration_animations(double duration, const std::function<void()>& animations);
    static void animateWithDuration_animations_completion(double duration,
                                                          const std::function<void()>& animations,
                                                          std::weak_ptr<const void> owner,
                                                          std::function<void(bool finished)> completion);
    static void animateWithDuration_delay_options_animations_completion(
        double duration, double delay, unsigned options, const std::function<void()>& animations,
        std::weak_ptr<const void> owner, std::function<void(bool finished)> completion);

    // ---- Hooks --------------------------------------------------------------------------
  protected:
    template <class T, class... Args>
    friend std::shared_ptr<T> make(Args&&... args);

    // Called once by make, right after construction; overrides call their base's setUp()
    // first. Subviews that a view always has are built here.
    virtual void setUp() {}
    // Around a change of superview (null when removed).
    virtual void willMoveToSuperview(View* newSuperview) { (void)newSuperview; }
    virtual void didMoveToSuperview() {}
    // When the view enters or leaves a window's tree (window() tells which).
    virtual void didMoveToWindow() {}
    virtual void didAddSubview(View* subview) { (void)subview; }
    virtual void willRemoveSubview(View* subview) { (void)subview; }
    // Views need to be in a window to take the keyboard.
    bool canBecomeFirstResponderNow() const override;

  private:
    void attachSubview(const std::shared_ptr<View>& view, std::size_t index);
    void detachSubview(View* view);
    void notifyWindowChange(bool wasInWindow);
    void resizeSubviews(Size oldSize);
    void autoresize(Size oldSuperSize, Size newSuperSize);
    // The transform from this view's coordinates to its superview's, and to the root's.
    AffineTransform transformToSuperview() const;
    AffineTransform transformToRoot() const;

    Point center_;
    Rect bounds_;
    AffineTransform transform_;
    unsigned autoresizingMask_ = AutoresizingNone;
    bool autoresizesSubviews_ = true;
    std::weak_ptr<View> superview_;
    std::vector<std::shared_ptr<View>> subviews_;
    std::weak_ptr<Responder> controller_;
    int tag_ = 0;
    std::string accessibilityIdentifier_;
    std::string accessibilityLabel_;
    bool hidden_ = false;
    double alpha_ = 1;
    std::optional<Color> backgroundColor_;
    std::optional<Color> tintColor_;
    bool opaque_ = true;
    ContentMode contentMode_ = ContentMode::ScaleToFill;
    std::shared_ptr<Layer> layer_;
    bool multipleTouchEnabled_ = false;
    bool exclusiveTouch_ = false;
    std::vector<std::shared_ptr<GestureRecognizer>> gestureRecognizers_;
    bool needsLayout_ = true;
    bool needsDisplay_ = true;
    std::vector<DrawOperation> drawing_;
    bool userInteractionEnabled_ = true;
};

template <class T, class... Args>
std::shared_ptr<T> make(Args&&... args) {
    auto view = std::make_shared<T>(std::forward<Args>(args)...);
    static_cast<View&>(*view).setUp();
    return view;
}

}  // namespace parlivo::ui
