/*
 * Writes views and alerts as lines of text. snapshotOf settles the tree, then walks the visible
 * views and builds each line from kind, frame and details(); summaryOf shares details() but leaves
 * out the frame, and alertsSnapshot uses it for text fields. Strings pass through snapshotQuoted
 * or withVisibleControls, which keeps one view on one line.
 */
#include "platform/ui/Snapshot.h"

#include <cmath>

#include "platform/core/Text.h"
#include "platform/core/VisibleControls.h"
#include "platform/ui/AlertPresentation.h"
#include "platform/ui/Application.h"
#include "platform/ui/TextField.h"
#include "platform/ui/View.h"
#include "platform/ui/VisibleViews.h"
#include "platform/ui/Window.h"

namespace parlivo::ui {

namespace {

// At most two decimals, without trailing zeros or a "-0".
std::string number(double value) {
    const double rounded = std::round(value * 100) / 100;
    // Negative zero equals 0 too, so -0.001 comes out as "0".
    if (rounded == 0) {
        return "0";
    }
    std::string text = text::format("%.2f", rounded);
    // The point stops the search, so 100 goes from "100.00" to "100." and then "100", keeping its
    // own zeros; 12.5 ends as "12.5".
    text.erase(text.find_last_not_of('0') + 1);
    if (text.back() == '.') {
        text.pop_back();
    }
    return text;
}

// " \"text\" [state] #identifier", each part only when present.
std::string details(const ViewDescription& description, const std::string& identifier) {
    std::string out;
    for (const auto& text : description.texts) {
        // Each part brings its own leading space, so a view with nothing to tell adds nothing
        // after its kind or frame.
        out += " " + snapshotQuoted(text);
    }
    for (const auto& state : description.states) {
        out += " [" + text::withVisibleControls(state) + "]";
    }
    if (!identifier.empty()) {
        out += " #" + text::withVisibleControls(identifier);
    }
    return out;
}

}  // namespace

std::string snapshotQuoted(const std::string& value) {
    std::string quoted;
    for (const char character : value) {
        // Quotes and backslashes are escaped before the control characters, so that what
        // withVisibleControls writes is not escaped a second time.
        if (character == '"' || character == '\\') {
            quoted += '\\';
        }
        quoted += character;
    }
    return "\"" + text::withVisibleControls(quoted) + "\"";
}

std::string snapshotOf(View& root) {
    // Layout and display run before the walk, so that frames and descriptions show pending
    // changes.
    root.layoutIfNeeded();
    root.displayIfNeeded();
    std::string out;
    for (const auto& shown : visibleViews(root)) {
        const Rect& frame = shown.frame;
        out += std::string(static_cast<std::size_t>(shown.depth) * 2, ' ') + shown.view->kindName() + " (" +
               number(frame.origin.x) + "," + number(frame.origin.y) + "," + number(frame.size.width) + "," +
               number(frame.size.height) + ")" +
               details(shown.description, shown.view->accessibilityIdentifier()) + "\n";
    }
    return out;
}

std::string alertsSnapshot() {
    std::string out;
    for (const auto& alert : visibleAlerts()) {
        out +=
            alert->kindName() + " " + snapshotQuoted(alert->title()) + " " + snapshotQuoted(alert->message());
        for (const auto& button : alert->buttonTitles()) {
            out += " [" + text::withVisibleControls(button) + "]";
        }
        out += "\n";
        for (const auto& field : alert->textFields()) {
            out += "  " + summaryOf(*field) + "\n";
        }
    }
    return out;
}

std::string snapshot() {
    const auto window = Application::sharedApplication().keyWindow();
    // Alerts are listed even when there is no key window.
    return (window ? snapshotOf(*window) : std::string()) + alertsSnapshot();
}

std::string summaryOf(const View& view) {
    ViewDescription description;
    view.describe(description);
    return view.kindName() + details(description, view.accessibilityIdentifier());
}

}  // namespace parlivo::ui
