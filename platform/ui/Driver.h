#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <typeinfo>
#include <vector>

#include "platform/ui/Geometry.h"
#include "platform/ui/Snapshot.h"
#include "platform/ui/SwipeGestureRecognizer.h"
#include "platform/ui/View.h"

namespace parlivo::ui {

class ScrollView;
struct VisibleView;

// What the driver could not do: the message says what was asked and what stood in the way
// (the texts on screen for a search that found nothing, the view covering a tap …).
class DriverError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// Drives a tree of views as a finger and a keyboard would, for tests and for the device's
// command prompt. Main thread only.
//
// Finding looks only at what the snapshot shows (VisibleViews.h): hidden, transparent,
// clipped and off-screen views are never found. The views inside the alerts that are up (an
// alert's text fields) count as in front of the tree, so a field is found by its text or
// placeholder and typed into as any other; the alert itself is read and pressed through
// pressAlertButton and the snapshot, not found. A text matches a view when it is one of the
// texts its describe() gives (a label's text, a button's title, a field's text or its
// placeholder while empty). The findAll… calls list matches in the snapshot's order (back to
// front, as the lines read); find… answers the front-most match, the one a finger meets first
// (a button's title label before the button), and throws DriverError when there is none.
//
// Gestures go through TouchDispatch at the centre of the visible part of the view, after
// checking that a finger would reach it there: the view must be shown, inside its parents'
// bounds, enabled, take user interaction (a label or an image inside a button passes the
// touch to the button), not covered by anything in front, and no alert may be up (while one
// is, only the top alert takes touches: its text fields, and its buttons through
// pressAlertButton). Every action settles afterwards (settleMidFlight).
class Driver {
  public:
    // Drives the key window, looked up at each step (it may change).
    Driver();
    // Drives the tree under `root`.
    explicit Driver(std::shared_ptr<View> root);

    // The tree driven; DriverError when there is no key window.
    View& root() const;

    // ---- Finding ------------------------------------------------------------------------
    std::shared_ptr<View> find(const std::string& text) const;
    // The front-most view showing the text that is a T: the button whose title it is, not the
    // button's title label in front of it. DriverError saying what shows the text otherwise.
    template <class T>
    std::shared_ptr<T> find(const std::string& text) const {
        const auto showing = findAll(text);
        for (auto view = showing.rbegin(); view != showing.rend(); ++view) {
            if (auto typed = std::dynamic_pointer_cast<T>(*view)) {
                return typed;
            }
        }
        throw DriverError(noneOfKindShows(text, showing, typeid(T)));
    }
    std::shared_ptr<View> findContaining(const std::string& text) const;
    std::shared_ptr<View> findById(const std::string& identifier) const;
    // The front-most view with the identifier as the kind the caller expects (a Label, a
    // TableView ...); DriverError when there is none or it is of another kind.
    template <class T>
    std::shared_ptr<T> findById(const std::string& identifier) const {
        const auto view = findById(identifier);
        auto typed = std::dynamic_pointer_cast<T>(view);
        if (!typed) {
            throw DriverError("#" + identifier + " is " + summaryOf(*view) + ", not of the kind asked for");
        }
        return typed;
    }
    // By the kind's name (kindName(): that kind only), or by the type (T or a kind derived
    // from it).
    std::shared_ptr<View> findByKind(const std::string& kind) const;
    template <class T>
    std::shared_ptr<T> findByKind() const {
        const auto found = findAllByKind<T>();
        if (found.empty()) {
            throw DriverError(noneOfKind(typeid(T)));
        }
        return found.back();
    }
    // The front-most button drawn only by the picture of that name (its [icon=NAME]).
    std::shared_ptr<View> findByIcon(const std::string& name) const;
    std::vector<std::shared_ptr<View>> findAll(const std::string& text) const;
    std::vector<std::shared_ptr<View>> findAllContaining(const std::string& text) const;
    std::vector<std::shared_ptr<View>> findAllById(const std::string& identifier) const;
    std::vector<std::shared_ptr<View>> findAllByKind(const std::string& kind) const;
    template <class T>
    std::vector<std::shared_ptr<T>> findAllByKind() const {
        std::vector<std::shared_ptr<T>> found;
        for (const auto& view : shownViews()) {
            if (auto typed = std::dynamic_pointer_cast<T>(view)) {
                found.push_back(std::move(typed));
            }
        }
        return found;
    }
    bool exists(const std::string& text) const;
    bool existsContaining(const std::string& text) const;
    bool existsId(const std::string& identifier) const;
    bool existsKind(const std::string& kind) const;
    bool existsIcon(const std::string& name) const;

    // ---- Touches ------------------------------------------------------------------------
    void tap(const std::shared_ptr<View>& view);
    // Taps the front-most view showing the text.
    void tap(const std::string& text);
    void tapId(const std::string& identifier);
    // Taps `taps` times at once at `point` of the view (its own coordinates): what a finger
    // meets there must be the view or lie inside it, whatever covers the rest of the view.
    void tapAt(const std::shared_ptr<View>& view, Point point, int taps = 1);
    // A finger on the centre of the view's visible part: whatever is hit there takes the tap,
    // as on a device (a transparent row button over the row's label, or a panel in front), and
    // the view need not take touches itself. DriverError when it is hidden, off screen or of no
    // size, when nothing takes a touch there, or while an alert it is not part of is up.
    void fingerTap(const std::shared_ptr<View>& view);
    // A finger at `point` of the tree driven (window points): whatever is hit there takes it.
    // DriverError when the point is off screen, nothing takes a touch there, or an alert is up.
    void fingerTap(Point point);
    // A finger put where fingerTap puts it, kept down while `whileHeld` lets `seconds` pass,
    // then lifted (TouchDispatch::press): a long-press recogniser whose minimum the seconds reach
    // takes it, otherwise what is hit feels the touch begin and end (a control sends TouchDown,
    // then TouchUpInside). DriverError as fingerTap.
    void fingerHold(const std::shared_ptr<View>& view, double seconds,
                    const std::function<void()>& whileHeld);
    void fingerHold(Point point, double seconds, const std::function<void()>& whileHeld);
    void longPress(const std::shared_ptr<View>& view, double seconds = 0.5);
    // A long press whose finger stays down, once the press is recognised and the screen has
    // settled, while `whileHeld` runs (to read the screen or move the clock), then is lifted.
    void longPressAndHold(const std::shared_ptr<View>& view, const std::function<void()>& whileHeld);
    // A finger put on the view and held for `seconds` while the clock moves as advanceClock
    // moves it, then lifted: a control sees TouchDown, the time pass, then TouchUpInside.
    void pressAndHold(const std::shared_ptr<View>& view, double seconds);
    // A pinch to `scale` at the view's centre (a pinch recogniser, else the nearest scroll view
    // that zooms).
    void pinch(const std::shared_ptr<View>& view, double scale);
    // A finger dragged by `translation` from the view's centre (a pan recogniser, else the
    // nearest scroll view that scrolls: a map moved by hand).
    void drag(const std::shared_ptr<View>& view, Point translation);
    // A swipe of 100 points from the view's centre (a swipe recogniser, else the nearest
    // scroll view that scrolls that way).
    void swipe(const std::shared_ptr<View>& view, SwipeGestureRecognizer::Direction direction);
    // A finger put down at `at` (the view's coordinates) and dragged by `translation`: a pan
    // recogniser on the way up takes it, else the nearest scroll view that scrolls along it.
    void pan(const std::shared_ptr<View>& view, Point at, Point translation);
    // The same drag with the finger kept down at its end while `whileHeld` runs (to read the
    // screen in the middle of the gesture, or for the system to cancel it), then lifted.
    void panAndHold(const std::shared_ptr<View>& view, Point at, Point translation,
                    const std::function<void()>& whileHeld);
    // Drags the view's nearest scroll view (itself or an ancestor) by `delta` (how far the
    // offset grows). Answers whether the offset moved.
    bool scroll(const std::shared_ptr<View>& view, Point delta);
    // Scrolls until a view showing the text is visible and answers it. A view that exists
    // off screen is scrolled to directly; otherwise (rows made on demand) the front-most
    // scroll view is paged forward to its end, then back. DriverError when it never shows.
    std::shared_ptr<View> scrollTo(const std::string& text);

    // ---- Keyboard -----------------------------------------------------------------------
    // Types into the text field or text view that has the keyboard, one character at a time
    // through its delegate. DriverError when no text input has the keyboard.
    void type(const std::string& text);
    // Taps the field (or the front-most view showing the text) and types into it.
    void typeInto(const std::shared_ptr<View>& field, const std::string& text);
    void typeInto(const std::string& fieldText, const std::string& text);
    // The return key of the text input that has the keyboard.
    void pressReturn();
    // The delete key pressed `count` times on the input that has the keyboard: each press
    // deletes the character before the caret (or the selection), asked of the delegate; it
    // stops early once the text is empty or a deletion is refused.
    void deleteBackward(int count = 1);
    // Selects all the text of the input that has the keyboard and deletes it, in one edit
    // asked of the delegate.
    void clearText();

    // ---- The device ---------------------------------------------------------------------
    // Turns the device to an InterfaceOrientation: the window of the tree driven rotates when
    // its screens allow it (Window::rotateToInterfaceOrientation). Answers whether it did.
    bool rotateDevice(int orientation);

    // ---- Alerts -------------------------------------------------------------------------
    // Presses the button with this title on the top visible alert.
    void pressAlertButton(const std::string& title);

    // ---- Time ---------------------------------------------------------------------------
    // Runs the layout and display passes and the main loop's pending work until nothing is
    // left (at most 100 rounds, so a task that keeps posting cannot hang the driver), then the
    // settle check when one is set, told the caller's file and line. It waits for no other
    // thread: tests set a check that fails them when counted work is still in flight after it
    // (they mean waitForIdle).
    void settle(const char* file = __builtin_FILE(), int line = __builtin_LINE());
    // The same without the check, for a look while work is under way on purpose (a reply held
    // at the server, a download caught midway). Every action above settles so: a tap may
    // rightly leave the request it starts in flight.
    void settleMidFlight();
    // What settle() runs after settling, for every driver; none by default (the device's
    // prompt), an empty function removes it. Main thread only.
    using SettleCheck = std::function<void(const char* file, int line)>;
    static void setSettleCheck(SettleCheck check);
    // Moves the manual clock as time passing does (the wall and the monotonic readings
    // together) in steps of 50 ms, settling after each so timers fire in order, until the
    // condition holds (true) or `seconds` have passed (false). No real time passes, so work on
    // other threads is not waited for. DriverError when the clock is not a ManualClock.
    bool advanceClockUntil(const std::function<bool()>& condition, double seconds);
    // Moves the manual clock by `seconds` in the same way.
    void advanceClock(double seconds);

    // The snapshot of the tree driven, followed by the visible alerts.
    std::string snapshot() const;

  private:
    enum class By { Text, TextContaining, Identifier, Kind, Icon };

    static SettleCheck& settleCheck();
    std::shared_ptr<View> currentRoot() const;
    void runPasses() const;
    std::vector<VisibleView> shown() const;
    // The visible views in the snapshot's order.
    std::vector<std::shared_ptr<View>> shownViews() const;
    std::vector<std::shared_ptr<View>> findAllBy(By by, const std::string& value) const;
    std::shared_ptr<View> findBy(By by, const std::string& value) const;
    std::string notFound(By by, const std::string& value, const std::vector<VisibleView>& views) const;
    std::string noneOfKind(const std::type_info& kind) const;
    std::string noneOfKindShows(const std::string& text, const std::vector<std::shared_ptr<View>>& showing,
                                const std::type_info& kind) const;
    // Where a finger reaches the view, at the centre of its visible part or at `at` (in the
    // view's coordinates): the tree to touch (the root, or the alert on top) and the point in
    // its coordinates. DriverError saying what is in the way when it cannot, or that no view
    // was given.
    struct Reach {
        std::shared_ptr<View> tree;
        Point point;
    };
    Reach reach(const View* view, const std::string& action, std::optional<Point> at = {}) const;
    // Where a finger put on the view (the centre of its visible part) or at the point lands,
    // whatever is hit there; DriverError naming the action when nothing can be touched there.
    Reach fingerReach(const std::shared_ptr<View>& view, const std::string& action) const;
    Reach fingerReach(Point point, const std::string& action) const;
    using Refusal = std::function<DriverError(const std::string& reason)>;
    // The tree a touch goes to: the root, or the alert on top when `view` is part of it.
    // DriverError from `refuse` while an alert is up that the view (or no view) is not part of.
    std::shared_ptr<View> touchedTree(const View* view, const Refusal& refuse) const;
    // The part of the view a finger can touch, in `top`'s coordinates: hit testing never reaches
    // outside a parent's bounds. DriverError from `refuse` when it is hidden, off screen or empty.
    static Rect visiblePart(const View& view, const View& top, const Refusal& refuse);

    std::shared_ptr<View> root_;
};

}  // namespace parlivo::ui
