#pragma once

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

// The place on screen, (y, x), of the first view line showing the whole text; none when no
// view with a frame shows it.
inline std::optional<std::pair<double, double>> placeOfText(const std::string& snapshot,
                                                            const std::string& text) {
    const std::string quoted = ui::snapshotQuoted(text);
    std::size_t start = 0;
    while (start < snapshot.size()) {
        std::size_t end = snapshot.find('\n', start);
        end = end == std::string::npos ? snapshot.size() : end;
        const std::string line = snapshot.substr(start, end - start);
        const std::size_t frame = line.find(" (");
        double x = 0;
        double y = 0;
        if (line.find(quoted) != std::string::npos && frame != std::string::npos &&
            std::sscanf(line.c_str() + frame, " (%lf,%lf,", &x, &y) == 2) {
            return std::pair(y, x);
        }
        start = end + 1;
    }
    return std::nullopt;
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
    std::optional<std::pair<double, double>> previous;
    for (const std::string& text : texts) {
        const auto place = snapshot_detail::placeOfText(arg, text);
        if (!place || (previous && *place <= *previous)) {
            *result_listener << "where " << ui::snapshotQuoted(text)
                             << (place ? " is out of order" : " is missing");
            return false;
        }
        previous = place;
    }
    return true;
}

// The texts stand on screen in this order, from the top down (left to right on one line): the
// rows of a table, say. Snapshot lines follow the view tree, not the screen, so it reads the
// frames.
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
