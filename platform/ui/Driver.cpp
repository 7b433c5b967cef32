/*
 * Plays the user of a view tree: it finds views by what they show, sends touches and typing to
 * them, and moves the clock. A gesture first passes through a reach check, which yields the tree
 * to touch and a point in that tree's coordinates or throws a DriverError with the reason, then
 * goes to TouchDispatch. Actions end by settling, which alternates layout and display with the
 * main loop's pending work, so the next search sees their effects. Searches list views from back
 * to front, which is why the last match is the one taken.
 */
#include "platform/ui/Driver.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <string_view>
#include <utility>

#include <cxxabi.h>

#include "platform/core/Clock.h"
#include "platform/core/MainLoop.h"
#include "platform/core/Text.h"
#include "platform/ui/AlertPresentation.h"
#include "platform/ui/Application.h"
#include "platform/ui/Control.h"
#include "platform/ui/IconState.h"
#include "platform/ui/Responder.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/Snapshot.h"
#include "platform/ui/TextField.h"
#include "platform/ui/TextView.h"
#include "platform/ui/TouchDispatch.h"
#include "platform/ui/View.h"
#include "platform/ui/VisibleViews.h"
#include "platform/ui/Window.h"

namespace parlivo::ui {

namespace {

// An upper bound, so that work which keeps queuing more work cannot hold settling forever.
constexpr int kSettleRounds = 100;
// Seconds of clock time between two looks at the condition in advanceClockUntil.
constexpr double kClockStep = 0.05;
// Bounds the rounds of scrollTo, so content that keeps growing as it scrolls still comes to an
// end.
constexpr int kScrollSteps = 100;
// How much of a scroll view one paging step moves when looking for rows made on demand.
constexpr double kScrollPage = 0.8;
// How many texts an error lists.
constexpr std::size_t kListedTexts = 20;

std::string quoted(const std::string& text) {
    return "\"" + text + "\"";
}

// The view's rectangle in the root's coordinates.
Rect rectIn(const View& view, const View& root) {
    return view.convertRect_toView(view.bounds(), &root);
}

// A null responder gives false, as the casts of a null pointer are null; callers need no check of
// their own.
bool takesKeyboard(const std::shared_ptr<Responder>& responder) {
    return std::dynamic_pointer_cast<TextField>(responder) || std::dynamic_pointer_cast<TextView>(responder);
}

// The text input with the keyboard; DriverError for `action` when there is none.
std::shared_ptr<Responder> keyboardOwner(const std::string& action) {
    auto responder = Responder::currentFirstResponder();
    if (!takesKeyboard(responder)) {
        throw DriverError("cannot " + action + ": no text field or text view has the keyboard");
    }
    return responder;
}

// "hidden" / "transparent" for the view or the ancestor (up to the root) that makes it so.
std::string hiddenReason(const View& view, const View& root) {
    // Walks upwards and reports the nearest cause. The root itself is checked before the walk
    // stops, and anything above it is ignored.
    for (const View* current = &view; current; current = current->superview().get()) {
        if (current->isHidden()) {
            return current == &view ? "it is hidden" : "it is inside hidden " + summaryOf(*current);
        }
        if (current->alpha() < kInvisibleAlpha) {
            return current == &view ? "it is transparent" : "it is inside transparent " + summaryOf(*current);
        }
        if (current == &root) {
            break;
        }
    }
    return {};
}

// Lists the distinct texts, identifiers or kinds on screen, for an error message.
std::string listing(const std::vector<std::string>& items) {
    std::string out;
    std::vector<std::string> seen;
    for (const auto& item : items) {
        // Repeats are dropped before the limit is checked, so they use up none of the places.
        if (std::find(seen.begin(), seen.end(), item) != seen.end()) {
            continue;
        }
        // Reached with a further distinct item in hand: exactly 20 distinct items are listed in
        // full, and a 21st becomes the ellipsis.
        if (seen.size() == kListedTexts) {
            return out + ", …";
        }
        out += (seen.empty() ? "" : ", ") + item;
        seen.push_back(item);
    }
    return out.empty() ? "none" : out;
}

// A type's name as written in the code ("ui::Button"), for an error message.
std::string typeName(const std::type_info& type) {
    int status = 0;
    // __cxa_demangle returns memory from malloc, so it has to be released with free rather than
    // delete.
    const std::unique_ptr<char, void (*)(void*)> demangled(
        abi::__cxa_demangle(type.name(), nullptr, nullptr, &status), std::free);
    // When demangling fails the raw type name is used, so the message still names something.
    std::string name = status == 0 && demangled ? demangled.get() : type.name();
    constexpr std::string_view kOwnNamespace = "parlivo::";
    // Only a leading prefix goes: "parlivo::ui::Button" becomes "ui::Button", while names inside
    // template arguments keep theirs.
    if (name.starts_with(kOwnNamespace)) {
        name.erase(0, kOwnNamespace.size());
    }
    return name;
}

// The view a gesture is asked on. A test that took it from a search that found nothing holds
// none: say so, rather than crash the test.
const View& givenView(const View* view, const std::string& action) {
    if (view == nullptr) {
        throw DriverError("cannot " + action + ": no view was given (a null view)");
    }
    return *view;
}

std::shared_ptr<ScrollView> nearestScrollView(const std::shared_ptr<View>& view) {
    // The walk starts at the view itself, so a scroll view finds itself. To get the enclosing one,
    // pass its superview, as scrollTo does.
    for (auto current = view; current; current = current->superview()) {
        if (auto scrollView = std::dynamic_pointer_cast<ScrollView>(current)) {
            return scrollView;
        }
    }
    return nullptr;
}

// The offset change that brings `target` (in the scroll view's content coordinates) into its
// bounds with the least scrolling.
double towards(double targetMin, double targetMax, double shownMin, double shownMax) {
    // Too far back: with 100 to 200 shown and a target from 20 to 40 the change is -80, which puts
    // the target's start at the edge.
    if (targetMin < shownMin) {
        return targetMin - shownMin;
    }
    if (targetMax > shownMax) {
        // With 0 to 100 shown, a target from 150 to 180 needs min(80, 150) = 80. One from 150 to
        // 400 is too long to fit and gets min(300, 150) = 150, so its start is shown rather than
        // its end.
        return std::min(targetMax - shownMax, targetMin - shownMin);
    }
    return 0;
}

}  // namespace

Driver::Driver() = default;

Driver::Driver(std::shared_ptr<View> root) : root_(std::move(root)) {}

// Without a fixed root the key window is looked up at each call, so the driver follows a change of
// key window. A null root given to the constructor counts as none.
std::shared_ptr<View> Driver::currentRoot() const {
    if (root_) {
        return root_;
    }
    return Application::sharedApplication().keyWindow();
}

// For callers that cannot go on without a tree. The reference returned keeps nothing alive.
View& Driver::root() const {
    const auto root = currentRoot();
    if (!root) {
        throw DriverError("there is no key window to drive");
    }
    return *root;
}

void Driver::runPasses() const {
    // A missing root is no error here, so settling works before a window exists. Layout comes
    // first, as drawing depends on the sizes it sets.
    if (const auto root = currentRoot()) {
        root->layoutIfNeeded();
        root->displayIfNeeded();
    }
}

std::vector<VisibleView> Driver::shown() const {
    // The passes run before the walk, so the list reflects the current layout and not frames left
    // over from before a change.
    runPasses();
    auto views = visibleViews(root());
    // The views inside the alerts on screen (their text fields), in front of the tree, bottom
    // alert to top; not the alert itself, whose title, message and buttons are its own lines of
    // the snapshot and pressAlertButton's.
    for (const auto& alert : visibleAlerts()) {
        const auto alertView = std::dynamic_pointer_cast<View>(alert);
        if (!alertView) {
            continue;
        }
        // runPasses covers the root's tree alone, so each alert's view is laid out here before its
        // parts are listed.
        alertView->layoutIfNeeded();
        for (auto& entry : visibleViews(*alertView)) {
            if (entry.view != alertView) {
                views.push_back(std::move(entry));
            }
        }
    }
    return views;
}

// Keeps the back-to-front order of shown() and drops the descriptions.
std::vector<std::shared_ptr<View>> Driver::shownViews() const {
    std::vector<std::shared_ptr<View>> views;
    for (auto& entry : shown()) {
        views.push_back(std::move(entry.view));
    }
    return views;
}

// ---- Finding ----------------------------------------------------------------------------

std::vector<std::shared_ptr<View>> Driver::findAllBy(By by, const std::string& value) const {
    std::vector<std::shared_ptr<View>> found;
    for (const auto& entry : shown()) {
        const auto& texts = entry.description.texts;
        bool match = false;
        switch (by) {
            case By::Text:
                // The whole text has to match, case included; "Save" does not find "Save as".
                match = std::find(texts.begin(), texts.end(), value) != texts.end();
                break;
            case By::TextContaining:
                // An empty value is contained in any string, so it matches every visible view that
                // has at least one text.
                match = std::any_of(texts.begin(), texts.end(), [&](const std::string& text) {
                    return text.find(value) != std::string::npos;
                });
                break;
            case By::Identifier:
                // An empty value matches the views that carry no identifier.
                match = entry.view->accessibilityIdentifier() == value;
                break;
            case By::Kind:
                match = entry.view->kindName() == value;
                break;
            case By::Icon: {
                const auto& states = entry.description.states;
                // An icon is held among the view's states as kIconState followed by the picture's
                // name, so that joined string is what is compared.
                match =
                    std::find(states.begin(), states.end(), std::string(kIconState) + value) != states.end();
                break;
            }
        }
        if (match) {
            found.push_back(entry.view);
        }
    }
    return found;
}

std::shared_ptr<View> Driver::findBy(By by, const std::string& value) const {
    const auto found = findAllBy(by, value);
    if (found.empty()) {
        // The views are gathered afresh for the message, which then lists what could have been
        // asked for instead.
        throw DriverError(notFound(by, value, shown()));
    }
    return found.back();  // the front-most
}

// Collects all four lists in one walk and then reports the one that belongs to the kind of search.
std::string Driver::notFound(By by, const std::string& value, const std::vector<VisibleView>& views) const {
    std::vector<std::string> texts;
    std::vector<std::string> identifiers;
    std::vector<std::string> kinds;
    std::vector<std::string> icons;
    for (const auto& entry : views) {
        for (const auto& text : entry.description.texts) {
            texts.push_back(quoted(text));
        }
        for (const auto& state : entry.description.states) {
            // The prefix is cut off again, so the message shows names in the form findByIcon
            // accepts.
            if (state.starts_with(kIconState)) {
                icons.push_back(state.substr(kIconState.size()));
            }
        }
        if (!entry.view->accessibilityIdentifier().empty()) {
            identifiers.push_back("#" + entry.view->accessibilityIdentifier());
        }
        kinds.push_back(entry.view->kindName());
    }
    switch (by) {
        case By::Text:
            return "no visible view shows the text " + quoted(value) + "; visible texts: " + listing(texts);
        case By::TextContaining:
            return "no visible view shows a text containing " + quoted(value) +
                   "; visible texts: " + listing(texts);
        case By::Identifier:
            return "no visible view has the identifier #" + value +
                   "; visible identifiers: " + listing(identifiers);
        case By::Kind:
            return "no visible view of kind " + value + "; visible kinds: " + listing(kinds);
        case By::Icon:
            return "no visible button is drawn by the picture " + value +
                   "; visible icons: " + listing(icons);
    }
    return {};
}

// Takes a C++ type where the other searches take a kind name, and words its failure like theirs.
std::string Driver::noneOfKind(const std::type_info& kind) const {
    return notFound(By::Kind, typeName(kind), shown());
}

std::string Driver::noneOfKindShows(const std::string& text,
                                    const std::vector<std::shared_ptr<View>>& showing,
                                    const std::type_info& kind) const {
    // Two different failures are told apart: nothing shows the text at all, or it is shown by
    // views of another kind, which are then named.
    if (showing.empty()) {
        return notFound(By::Text, text, shown());
    }
    std::vector<std::string> shownBy;
    for (const auto& view : showing) {
        shownBy.push_back(summaryOf(*view));
    }
    return "no visible view of kind " + typeName(kind) + " shows the text " + quoted(text) +
           "; it is shown by " + listing(shownBy);
}

// This and the three single finders after it throw a DriverError listing the alternatives when
// nothing matches.
std::shared_ptr<View> Driver::find(const std::string& text) const {
    return findBy(By::Text, text);
}

std::shared_ptr<View> Driver::findContaining(const std::string& text) const {
    return findBy(By::TextContaining, text);
}

std::shared_ptr<View> Driver::findById(const std::string& identifier) const {
    return findBy(By::Identifier, identifier);
}

std::shared_ptr<View> Driver::findByKind(const std::string& kind) const {
    return findBy(By::Kind, kind);
}

// The plural finders return an empty vector when nothing matches, with the front-most match last
// otherwise. They still throw when there is no root to search.
std::vector<std::shared_ptr<View>> Driver::findAll(const std::string& text) const {
    return findAllBy(By::Text, text);
}

std::vector<std::shared_ptr<View>> Driver::findAllContaining(const std::string& text) const {
    return findAllBy(By::TextContaining, text);
}

std::vector<std::shared_ptr<View>> Driver::findAllById(const std::string& identifier) const {
    return findAllBy(By::Identifier, identifier);
}

std::vector<std::shared_ptr<View>> Driver::findAllByKind(const std::string& kind) const {
    return findAllBy(By::Kind, kind);
}

std::shared_ptr<View> Driver::findByIcon(const std::string& name) const {
    return findBy(By::Icon, name);
}

// The exists checks rest on the plural finders, so an absent view is an answer and not an error; a
// missing key window still throws.
bool Driver::existsIcon(const std::string& name) const {
    return !findAllBy(By::Icon, name).empty();
}

bool Driver::exists(const std::string& text) const {
    return !findAll(text).empty();
}

bool Driver::existsContaining(const std::string& text) const {
    return !findAllContaining(text).empty();
}

bool Driver::existsId(const std::string& identifier) const {
    return !findAllById(identifier).empty();
}

bool Driver::existsKind(const std::string& kind) const {
    return !findAllByKind(kind).empty();
}

// ---- Reaching a view --------------------------------------------------------------------

std::shared_ptr<View> Driver::touchedTree(const View* view, const Refusal& refuse) const {
    // While an alert is up only the alert (a window of its own) takes touches.
    if (const auto alerts = visibleAlerts(); !alerts.empty()) {
        // The last alert is the top one, and it alone is considered: a view in an alert beneath it
        // is refused too.
        const auto& alert = alerts.back();
        auto alertView = std::dynamic_pointer_cast<View>(alert);
        // A null view, which is what a touch at a bare point passes, is refused whenever an alert
        // is up.
        if (!alertView || !view || !view->isDescendantOfView(alertView.get())) {
            throw refuse("an alert is up (" + alert->kindName() + " " + quoted(alert->title()) +
                         "); press one of its buttons first");
        }
        alertView->layoutIfNeeded();
        return alertView;
    }
    auto tree = currentRoot();
    if (!tree) {
        throw refuse("there is no key window");
    }
    return tree;
}

Rect Driver::visiblePart(const View& view, const View& top, const Refusal& refuse) {
    if (!view.isDescendantOfView(&top)) {
        // This comes first because the conversions and walks below rely on the view having top
        // above it or being top itself.
        throw refuse("it is not on screen");
    }
    if (const auto hidden = hiddenReason(view, top); !hidden.empty()) {
        throw refuse(hidden);
    }
    // The part a finger can touch: hit testing never reaches outside a parent's bounds.
    Rect reachable = rectIn(view, top);
    if (reachable.isEmpty()) {
        throw refuse("it has no size");
    }
    for (auto ancestor = view.superview(); ancestor; ancestor = ancestor->superview()) {
        // Each parent cuts the rectangle down further: a view from y 80 to 140 in a parent from 0
        // to 100 keeps 80 to 100, so its touch lands at y 90 and not at the view's own middle,
        // 110.
        reachable = reachable.intersection(rectIn(*ancestor, top));
        if (reachable.isEmpty()) {
            throw refuse(ancestor.get() == &top ? "it is off screen"
                                                : "it lies outside the bounds of " + summaryOf(*ancestor));
        }
        // The stop comes after the cut, so the bounds of top count as well.
        if (ancestor.get() == &top) {
            break;
        }
    }
    return reachable;
}

Driver::Reach Driver::reach(const View* given, const std::string& action, std::optional<Point> at) const {
    // The null check has to come before the refusal below is built, as its message describes the
    // view.
    const View& view = givenView(given, action);
    // Builds the error without throwing it, so the helpers can write "throw refuse(...)" and every
    // reason gets the same opening words.
    const Refusal refuse = [&](const std::string& reason) {
        return DriverError("cannot " + action + " " + summaryOf(view) + ": " + reason);
    };
    // Frames must be current before any rectangle is measured or any hit is tested.
    runPasses();
    const auto tree = touchedTree(&view, refuse);
    View& top = *tree;
    const Rect reachable = visiblePart(view, top, refuse);
    // The view that takes the touch: the view itself, or for a label or an image that takes
    // no touches, the nearest ancestor that does (a button around its title).
    const View* receiver = &view;
    while (!receiver->isUserInteractionEnabled()) {
        // The climb must not pass a control or a view with gesture recognizers: it is a touch
        // target itself, and going on would press something around it instead.
        if (dynamic_cast<const Control*>(receiver) || !receiver->gestureRecognizers().empty()) {
            throw refuse(receiver == &view
                             ? "it does not take user interaction"
                             : summaryOf(*receiver) + " around it does not take user interaction");
        }
        // Checked before stepping up, so the climb never leaves the tree that receives the touch.
        if (receiver == &top) {
            throw refuse("nothing around it takes user interaction");
        }
        receiver = receiver->superview().get();
    }
    // The receiver taking touches is not enough: one ancestor that refuses interaction cuts off
    // everything inside it, so the rest of the way to top is checked too.
    for (auto ancestor = receiver->superview(); ancestor && receiver != &top;
         ancestor = ancestor->superview()) {
        if (!ancestor->isUserInteractionEnabled()) {
            throw refuse("it is inside " + summaryOf(*ancestor) + ", which does not take user interaction");
        }
        if (ancestor.get() == &top) {
            break;
        }
    }
    // This looks at the receiver, so a label inside a disabled button is refused on the button's
    // account.
    if (const auto* control = dynamic_cast<const Control*>(receiver); control && !control->isEnabled()) {
        throw refuse(receiver == &view ? "it is disabled" : summaryOf(*receiver) + " around it is disabled");
    }
    // A given point is in the view's own coordinates and is converted to those of top. The default
    // is the centre of the visible part, which lies in top's coordinates already.
    const Point point = at ? view.convertPoint_toView(*at, &top) : reachable.center();
    if (at && !reachable.contains(point)) {
        throw refuse("the point lies outside its visible part");
    }
    // The checks so far follow the view's own ancestors; hit testing also finds siblings and other
    // branches lying in front.
    const auto hit = top.hitTest(point);
    if (!hit) {
        throw refuse(at ? "nothing takes a touch at that point" : "nothing takes a touch at its centre");
    }
    // A hit on something inside the view counts when the view is its own receiver, such as a
    // button in a tapped cell. When the touch was passed up to an ancestor the hit must be that
    // very ancestor, since another child of it would take the touch away.
    if (hit.get() != receiver && !(receiver == &view && hit->isDescendantOfView(&view))) {
        throw refuse("it is covered by " + summaryOf(*hit));
    }
    return {tree, point};
}

// ---- Touches ----------------------------------------------------------------------------

void Driver::tap(const std::shared_ptr<View>& view) {
    // reach throws before any touch is sent, so a refused tap changes nothing in the app.
    const auto [tree, point] = reach(view.get(), "tap");
    TouchDispatch::tap(*tree, point);
    settleMidFlight();
}

void Driver::tap(const std::string& text) {
    // Of several views with the text, the front-most is tapped.
    tap(find(text));
}

void Driver::tapId(const std::string& identifier) {
    tap(findById(identifier));
}

// Unlike tap, this does not ask who receives the touch: if another view covers the centre, that
// one is tapped, as under a real finger.
void Driver::fingerTap(const std::shared_ptr<View>& view) {
    const auto [tree, point] = fingerReach(view, "tap");
    TouchDispatch::tap(*tree, point);
    settleMidFlight();
}

void Driver::fingerTap(Point point) {
    // The point is in the coordinates of the driven tree, not of some view in it.
    const auto [tree, at] = fingerReach(point, "tap");
    TouchDispatch::tap(*tree, at);
    settleMidFlight();
}

void Driver::fingerHold(const std::shared_ptr<View>& view, double seconds,
                        const std::function<void()>& whileHeld) {
    // The reach happens once, before the press; the callback runs with the point already chosen.
    const auto [tree, point] = fingerReach(view, "hold");
    TouchDispatch::press(*tree, point, seconds, whileHeld);
    settleMidFlight();
}

void Driver::fingerHold(Point point, double seconds, const std::function<void()>& whileHeld) {
    const auto [tree, at] = fingerReach(point, "hold");
    TouchDispatch::press(*tree, at, seconds, whileHeld);
    settleMidFlight();
}

// The lenient counterpart of reach: the view must be visible and something must take a touch at
// its visible centre, but being disabled, covered or closed to interaction is no refusal.
Driver::Reach Driver::fingerReach(const std::shared_ptr<View>& view, const std::string& action) const {
    givenView(view.get(), action);
    const Refusal refuse = [&](const std::string& reason) {
        return DriverError("cannot " + action + " " + summaryOf(*view) + ": " + reason);
    };
    runPasses();
    const auto tree = touchedTree(view.get(), refuse);
    const Point centre = visiblePart(*view, *tree, refuse).center();
    if (!tree->hitTest(centre)) {
        throw refuse("nothing takes a touch at its centre");
    }
    return {tree, centre};
}

Driver::Reach Driver::fingerReach(Point point, const std::string& action) const {
    const Refusal refuse = [&](const std::string& reason) {
        return DriverError("cannot " + action + " at " + toString(point) + ": " + reason);
    };
    runPasses();
    // There is no view to name, so null is passed on; with an alert up this refuses any point,
    // even one over the alert.
    const auto tree = touchedTree(nullptr, refuse);
    if (!tree->bounds().contains(point)) {
        throw refuse("it is off screen");
    }
    if (!tree->hitTest(point)) {
        throw refuse("nothing takes a touch there");
    }
    return {tree, point};
}

void Driver::tapAt(const std::shared_ptr<View>& view, Point point, int taps) {
    // The point is relative to the view; reach turns it into the tree's coordinates and refuses
    // one outside the visible part.
    const auto [tree, at] = reach(view.get(), "tap", point);
    TouchDispatch::tap(*tree, at, taps);
    settleMidFlight();
}

void Driver::pinch(const std::shared_ptr<View>& view, double scale) {
    const auto [tree, point] = reach(view.get(), "pinch");
    TouchDispatch::pinch(*tree, point, scale);
    settleMidFlight();
}

void Driver::drag(const std::shared_ptr<View>& view, Point translation) {
    const auto [tree, point] = reach(view.get(), "drag");
    // Only the starting point is checked; the translation may carry the finger beyond the view.
    TouchDispatch::pan(*tree, point, translation);
    settleMidFlight();
}

void Driver::longPress(const std::shared_ptr<View>& view, double seconds) {
    const auto [tree, point] = reach(view.get(), "long-press");
    TouchDispatch::longPress(*tree, point, seconds);
    settleMidFlight();
}

void Driver::longPressAndHold(const std::shared_ptr<View>& view, const std::function<void()>& whileHeld) {
    const auto [tree, point] = reach(view.get(), "long-press");
    // Settling before the callback lets it see what the press brought up while the finger is still
    // down. The settle after the call covers what lifting the finger sets off.
    TouchDispatch::longPress(*tree, point, 0.5, [&] {
        settleMidFlight();
        whileHeld();
    });
    settleMidFlight();
}

void Driver::pressAndHold(const std::shared_ptr<View>& view, double seconds) {
    const auto [tree, point] = reach(view.get(), "press and hold");
    // The clock moves while the finger is down, so timers that depend on the hold can fire. This
    // needs a manual clock; with another one advanceClock throws from inside the hold.
    TouchDispatch::hold(*tree, point, [&] { advanceClock(seconds); });
    settleMidFlight();
}

void Driver::swipe(const std::shared_ptr<View>& view, SwipeGestureRecognizer::Direction direction) {
    const auto [tree, point] = reach(view.get(), "swipe");
    TouchDispatch::swipe(*tree, point, direction);
    settleMidFlight();
}

void Driver::pan(const std::shared_ptr<View>& view, Point at, Point translation) {
    // An empty callback makes this a pan without a pause for the test.
    panAndHold(view, at, translation, {});
}

void Driver::panAndHold(const std::shared_ptr<View>& view, Point at, Point translation,
                        const std::function<void()>& whileHeld) {
    // The start is given in the view's coordinates, while the translation is handed on unchanged.
    const auto [tree, point] = reach(view.get(), "pan", at);
    TouchDispatch::pan(*tree, point, translation, whileHeld);
    settleMidFlight();
}

bool Driver::scroll(const std::shared_ptr<View>& view, Point delta) {
    givenView(view.get(), "scroll");
    const auto scrollView = nearestScrollView(view);
    if (!scrollView) {
        throw DriverError("cannot scroll " + summaryOf(*view) + ": it is not in a scroll view");
    }
    // Called for its refusals alone, so a scroll view that is hidden, covered or disabled is not
    // scrolled; the point it returns is not used.
    reach(scrollView.get(), "scroll");
    // The offset is moved directly, without a touch. The result tells whether anything moved,
    // which is false at the end of the content, for example.
    const bool moved = scrollView->scrollBy(delta);
    settleMidFlight();
    return moved;
}

std::shared_ptr<View> Driver::scrollTo(const std::string& text) {
    // The direction of paging; it turns once, at the end of the content, and never turns forward
    // again.
    bool forward = true;
    for (int step = 0; step < kScrollSteps; ++step) {
        // Settling first lets rows created by the previous scroll appear before the search.
        settleMidFlight();
        if (const auto found = findAll(text); !found.empty()) {
            return found.back();
        }
        // A view that exists but is scrolled away says which scroll view to move, and how far.
        std::shared_ptr<View> target;
        // A walk of the whole tree with its own stack, because findAll sees visible views only and
        // a row scrolled away is not among them.
        std::vector<std::shared_ptr<View>> pending{root().sharedAs<View>()};
        while (!pending.empty() && !target) {
            const auto view = pending.back();
            pending.pop_back();
            // Skipping the view leaves out its whole subtree, which no scrolling could make
            // visible.
            if (view->isHidden() || view->alpha() < kInvisibleAlpha) {
                continue;
            }
            ViewDescription description;
            view->describe(description);
            if (std::find(description.texts.begin(), description.texts.end(), text) !=
                description.texts.end()) {
                target = view;
            }
            // Pushed in reverse, so that the first subview is popped first and the walk goes in
            // tree order.
            pending.insert(pending.end(), view->subviews().rbegin(), view->subviews().rend());
        }
        bool moved = false;
        if (target) {
            // Works outwards from the innermost scroll view, moving one per round. It starts at
            // the superview because a target that is itself a scroll view has to be moved by the
            // one around it.
            for (auto scrollView = nearestScrollView(target->superview()); scrollView && !moved;
                 scrollView = nearestScrollView(scrollView->superview())) {
                const Rect wanted = target->convertRect_toView(target->bounds(), scrollView.get());
                const Rect& bounds = scrollView->bounds();
                // With 0 to 400 shown, a row from y 950 to 1000 gives min(600, 950) = 600, which
                // puts the row at the bottom edge.
                const Point delta{towards(wanted.minX(), wanted.maxX(), bounds.minX(), bounds.maxX()),
                                  towards(wanted.minY(), wanted.maxY(), bounds.minY(), bounds.maxY())};
                // A change of zero means the target already lies within this scroll view, so the
                // next one out is tried.
                moved = (delta.x != 0 || delta.y != 0) && scrollView->scrollBy(delta);
            }
        } else {
            // Rows made on demand: page the front-most scroll view to its end, then back.
            std::shared_ptr<ScrollView> scrollView;
            for (const auto& entry : shown()) {
                if (auto candidate = std::dynamic_pointer_cast<ScrollView>(entry.view);
                    candidate && (candidate->canScrollVertically() || candidate->canScrollHorizontally())) {
                    // Later entries lie further in front, so the last one that can scroll wins.
                    scrollView = candidate;
                }
            }
            if (scrollView) {
                const double sign = forward ? 1 : -1;
                const Size size = scrollView->bounds().size;
                // Vertical scrolling is preferred when both ways are possible. A view 400 high
                // moves by 320, so 80 of the old page stay in sight and a row on the edge is not
                // jumped over.
                const Point page = scrollView->canScrollVertically()
                                       ? Point{0, sign * size.height * kScrollPage}
                                       : Point{sign * size.width * kScrollPage, 0};
                moved = scrollView->scrollBy(page);
                // The first page that does not move marks the end, so the search turns back to
                // cover what lay before its starting point. A second one falls through and ends
                // the loop.
                if (!moved && forward) {
                    forward = false;
                    continue;
                }
            }
        }
        // Nothing could be moved, so another round would find the same state.
        if (!moved) {
            break;
        }
    }
    settleMidFlight();
    // One more look is needed because the last permitted round may have scrolled the text into
    // view after its own search.
    if (const auto found = findAll(text); !found.empty()) {
        return found.back();
    }
    throw DriverError("scrolling did not bring the text " + quoted(text) + " into view");
}

// ---- Keyboard ---------------------------------------------------------------------------

void Driver::type(const std::string& text) {
    const auto responder = keyboardOwner("type " + quoted(text));
    bool typed = false;
    if (const auto field = std::dynamic_pointer_cast<TextField>(responder)) {
        typed = field->typeText(text);
    } else {
        // keyboardOwner lets through only a text field or a text view, so once the field cast has
        // failed this one cannot be null.
        typed = std::dynamic_pointer_cast<TextView>(responder)->typeText(text);
    }
    if (!typed) {
        throw DriverError("cannot type " + quoted(text) + ": the text input refused to edit");
    }
    settleMidFlight();
}

void Driver::typeInto(const std::shared_ptr<View>& field, const std::string& text) {
    // Focus is gained by a real tap, so a field that is covered or disabled is refused just as for
    // a user.
    tap(field);
    const auto responder = Responder::currentFirstResponder();
    const auto input = std::dynamic_pointer_cast<View>(responder);
    // The input may sit inside the given view, so a container around a text field can be passed
    // too. takesKeyboard is tested first, since the input is null when nothing has the keyboard.
    if (!takesKeyboard(responder) || !input->isDescendantOfView(field.get())) {
        throw DriverError("cannot type into " + summaryOf(*field) +
                          ": tapping it did not give it the keyboard");
    }
    type(text);
}

void Driver::typeInto(const std::string& fieldText, const std::string& text) {
    typeInto(find(fieldText), text);
}

void Driver::pressReturn() {
    // The return key goes to whichever input holds the keyboard; no view is named by the caller.
    const auto responder = keyboardOwner("press return");
    if (const auto field = std::dynamic_pointer_cast<TextField>(responder)) {
        field->pressReturnKey();
    } else {
        std::dynamic_pointer_cast<TextView>(responder)->pressReturnKey();
    }
    settleMidFlight();
}

void Driver::deleteBackward(int count) {
    const auto responder = keyboardOwner("delete");
    const auto field = std::dynamic_pointer_cast<TextField>(responder);
    const auto textView = std::dynamic_pointer_cast<TextView>(responder);
    // Reads the text of whichever of the two inputs is in use; one of the pointers is set, as
    // keyboardOwner has checked.
    const auto current = [&] { return field ? field->text() : textView->text(); };
    for (int pressed = 0; pressed < count; ++pressed) {
        // The text before and after each press is compared, so a press without effect ends the
        // loop: with a count of 5 and the caret after "abc", the fourth press changes nothing and
        // is the last.
        const std::string before = current();
        if (field) {
            field->deleteBackward();
        } else {
            textView->deleteBackward();
        }
        if (current() == before) {
            break;  // nothing left before the caret, or the delegate refused
        }
    }
    settleMidFlight();
}

void Driver::clearText() {
    const auto responder = keyboardOwner("clear the text");
    if (const auto field = std::dynamic_pointer_cast<TextField>(responder)) {
        field->selectAllAndDelete();
    } else {
        const auto textView = std::dynamic_pointer_cast<TextView>(responder);
        // A text view is cleared by selecting everything and deleting once. The range counts
        // UTF-16 units, so a character outside the basic plane, such as many emoji, counts as 2.
        textView->setSelectedRange({0, text::utf16Length(textView->text())});
        textView->deleteBackward();
    }
    settleMidFlight();
}

// ---- The device -------------------------------------------------------------------------

bool Driver::rotateDevice(int orientation) {
    // The tree may have been given to the driver without a window, and turning is something a
    // window does.
    const auto window = std::dynamic_pointer_cast<Window>(root().window());
    if (!window) {
        throw DriverError("the tree driven is in no window to turn");
    }
    const bool turned = window->rotateToInterfaceOrientation(orientation);
    settleMidFlight();
    return turned;
}

// ---- Alerts -----------------------------------------------------------------------------

void Driver::pressAlertButton(const std::string& title) {
    const auto alerts = visibleAlerts();
    if (alerts.empty()) {
        throw DriverError("cannot press " + quoted(title) + ": no alert is up");
    }
    // Buttons are looked for on the front-most alert only; those of an alert beneath it cannot be
    // pressed until it has gone.
    const auto& top = alerts.back();
    const auto titles = top->buttonTitles();
    // The title must match exactly, and the first button wins if two share it.
    const auto found = std::find(titles.begin(), titles.end(), title);
    if (found == titles.end()) {
        std::vector<std::string> listed;
        for (const auto& button : titles) {
            listed.push_back(quoted(button));
        }
        throw DriverError("cannot press " + quoted(title) + ": the alert " + quoted(top->title()) +
                          " has the buttons " + listing(listed));
    }
    // The position in the list is the button's index: with "Cancel" and "Delete", pressing
    // "Delete" passes 1. The list of alerts still holds this one, so it outlives a press that
    // dismisses it.
    top->pressButtonAtIndex(static_cast<int>(found - titles.begin()));
    settleMidFlight();
}

// ---- Time -------------------------------------------------------------------------------

void Driver::settle(const char* file, int line) {
    settleMidFlight();
    if (const auto& check = settleCheck()) {
        check(file, line);
    }
}

void Driver::settleMidFlight() {
    // Layout and the main loop's work can each give rise to the other, so they alternate until a
    // round finds nothing pending. At the cap the remaining work simply stays queued.
    for (int round = 0; round < kSettleRounds; ++round) {
        runPasses();
        if (MainLoop::main().runPending() == 0) {
            break;
        }
    }
    // Lays out and draws what the last round's work changed, which matters when the cap ended the
    // loop.
    runPasses();
}

// An empty function turns the check off, as settle tests it before calling.
void Driver::setSettleCheck(SettleCheck check) {
    settleCheck() = std::move(check);
}

// A static inside the function, so one check serves all drivers and exists from its first use.
Driver::SettleCheck& Driver::settleCheck() {
    static SettleCheck check;
    return check;
}

bool Driver::advanceClockUntil(const std::function<bool()>& condition, double seconds) {
    // Only a manual clock can be moved by hand, so on any other this throws before anything
    // settles.
    const auto clock = std::dynamic_pointer_cast<ManualClock>(Clock::current());
    if (!clock) {
        throw DriverError("cannot advance the clock: it is not a manual clock");
    }
    // A negative span becomes 0, which still settles and tests the condition but moves no time.
    seconds = std::max(seconds, 0.0);
    settleMidFlight();
    // Tested before the clock moves, so a condition that already holds costs no time.
    if (condition()) {
        return true;
    }
    const double start = clock->now();
    for (long step = 1;; ++step) {
        // The last step is cut short to end exactly on the span: 0.12 seconds are reached by way
        // of 0.05, 0.10 and 0.12.
        const double elapsed = std::min(static_cast<double>(step) * kClockStep, seconds);
        // Towards a target rather than by a fixed step, so no rounding adds up over the steps;
        // never back, should a test have set the clock meanwhile.
        clock->advance(std::max(start + elapsed - clock->now(), 0.0));
        settleMidFlight();
        // Tested before the time limit, so a condition met on the very last step still counts as
        // met.
        if (condition()) {
            return true;
        }
        if (elapsed >= seconds) {
            return false;
        }
    }
}

void Driver::advanceClock(double seconds) {
    // A condition that never holds makes the whole span run in small steps, with the main loop
    // settled after each, so timers fire along the way and not all at the end.
    advanceClockUntil([] { return false; }, seconds);
}

std::string Driver::snapshot() const {
    if (!root_) {
        return ui::snapshot();
    }
    // Alerts stand outside a root given by the caller, so their lines are added separately.
    return snapshotOf(*root_) + alertsSnapshot();
}

}  // namespace parlivo::ui
