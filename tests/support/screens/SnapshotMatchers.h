#pragma once

#include <array>
#include <cstdio>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <gmock/gmock.h>

#include "platform/ui/Snapshot.h"

namespace parlivo::testing {

// Matchers over a screen's text snapshot (ui::snapshot(), Driver::snapshot()): on failure the
// whole snapshot is printed, so the message shows what was on screen instead.
//
//     EXPECT_THAT(driver.snapshot(), ShowsText("你好，小明"));
//     EXPECT_THAT(driver.snapshot(), ShowsTextsInOrder({"北京一中", "北京二中"}));

namespace snapshot_detail {
// Where the whole text `text` stands as one of the snapshot's texts (std::string::npos when it
// does not).
inline std::size_t findText(const std::string& snapshot, const std::string& text) {
    return snapshot.find(ui::snapshotQuoted(text));
}

// One view line of a snapshot that a person can read: its place on screen, (y, x), and the line.
struct ShownLine {
    std::pair<double, double> place;
    std::string line;
};

// The view lines with a frame, in snapshot order, less those hidden behind a screen presented
// over them: a view of the window's own level that fills the window (a presented screen, or a
// pop-up over everything) hides every line before it. A HUD lets what is behind it show.
inline std::vector<ShownLine> shownLines(const std::string& snapshot) {
    std::vector<ShownLine> shown;
    std::optional<std::array<double, 4>> window;
    std::size_t start = 0;
    while (start < snapshot.size()) {
        std::size_t end = snapshot.find('\n', start);
        end = end == std::string::npos ? snapshot.size() : end;
        const std::string line = snapshot.substr(start, end - start);
        start = end + 1;
        const std::size_t frameAt = line.find(" (");
        std::array<double, 4> frame{};
        if (frameAt == std::string::npos || std::sscanf(line.c_str() + frameAt, " (%lf,%lf,%lf,%lf)",
                                                        &frame[0], &frame[1], &frame[2], &frame[3]) != 4) {
            continue;
        }
        const std::size_t indent = line.find_first_not_of(' ');
        if (indent == 0) {
            window = frame;
        } else if (indent == 2 && frame == window && line.find(" [hud]") == std::string::npos) {
            shown.clear();
        }
        shown.push_back({{frame[1], frame[0]}, line});
    }
    return shown;
}
}  // namespace snapshot_detail

// A view (or an alert) shows exactly this text.
MATCHER_P(ShowsText, text, "shows the text " + ui::snapshotQuoted(text)) {
    return snapshot_detail::findText(arg, text) != std::string::npos;
}

// A view (or an alert) shows a text containing this fragment.
MATCHER_P(ShowsTextContaining, fragment, "shows a text containing \"" + std::string(fragment) + "\"") {
    const std::string quoted = ui::snapshotQuoted(fragment);
    return arg.find(quoted.substr(1, quoted.size() - 2)) != std::string::npos;
}

MATCHER_P(ShowsTextsInOrderMatcher, texts,
          "shows the texts from the top of the screen down in the order given") {
    const auto lines = snapshot_detail::shownLines(arg);
    std::optional<std::pair<double, double>> previous;
    for (const std::string& text : texts) {
        const std::string quoted = ui::snapshotQuoted(text);
        // The first place after the one before that shows the text: a text may stand more than once.
        std::optional<std::pair<double, double>> place;
        bool shown = false;
        for (const auto& [at, line] : lines) {
            if (line.find(quoted) == std::string::npos) {
                continue;
            }
            shown = true;
            if ((!previous || at > *previous) && (!place || at < *place)) {
                place = at;
            }
        }
        if (!place) {
            *result_listener << "where " << quoted << (shown ? " is out of order" : " is missing");
            return false;
        }
        previous = place;
    }
    return true;
}

// The texts stand on screen in this order, from the top down (left to right on one line): the
// rows of a table, say, a text that stands twice named twice. Snapshot lines follow the view
// tree, not the screen, so it reads the frames; what a presented screen hides does not count.
inline auto ShowsTextsInOrder(std::vector<std::string> texts) {
    return ShowsTextsInOrderMatcher(std::move(texts));
}

// An alert with this title is up.
MATCHER_P(ShowsAlertTitled, title, "shows an alert titled " + ui::snapshotQuoted(title)) {
    const std::string quoted = ui::snapshotQuoted(title);
    for (const char* kind : {"AlertView ", "ActionSheet "}) {
        const std::string line = std::string(kind) + quoted;
        const std::size_t at = arg.find(line);
        if (at != std::string::npos && (at == 0 || arg[at - 1] == '\n')) {
            return true;
        }
    }
    return false;
}

}  // namespace parlivo::testing
