/*
 * Turns one line of text into a DeviceCommand, or throws DeviceCommandError with a message saying
 * what was expected. The line is trimmed and split into a command word and the remaining argument,
 * and the word selects the branch that checks that argument. Helpers parse numbers, points and
 * targets strictly, so a partly numeric text is not taken for a number. The resulting command has
 * one numeric slot, which carries seconds, a deletion count or a tab index depending on its kind.
 */
#include "device/DeviceCommand.h"

#include <charconv>
#include <cmath>
#include <optional>
#include <utility>

#include "platform/core/Text.h"

namespace parlivo {

namespace {

using Kind = DeviceCommand::Kind;

// The whole text as a number, or none.
std::optional<double> numberIn(const std::string& text) {
    double value = 0;
    const char* end = text.data() + text.size();
    const auto [stop, error] = std::from_chars(text.data(), end, value);
    // Requiring the parse to stop at the end rejects "5s", and the finite check is needed because
    // from_chars also accepts "inf" and "nan". Empty text fails with an error code, while "1e2" is
    // accepted as 100.
    if (error != std::errc() || stop != end || !std::isfinite(value)) {
        return std::nullopt;
    }
    return value;
}

// "X,Y" as a point of the window, or none.
std::optional<ui::Point> pointIn(const std::string& text) {
    const auto comma = text.find(',');
    if (comma == std::string::npos) {
        return std::nullopt;
    }
    // Spaces around the comma are allowed, so "10, 20" is a point. "1,2,3" is not, because its
    // second half "2,3" is no whole number text.
    const auto x = numberIn(text::trimmed(text.substr(0, comma)));
    const auto y = numberIn(text::trimmed(text.substr(comma + 1)));
    if (!x || !y) {
        return std::nullopt;
    }
    return ui::Point{*x, *y};
}

void requireNoArgument(const std::string& word, const std::string& argument) {
    if (!argument.empty()) {
        throw DeviceCommandError(word + " takes no argument");
    }
}

// The seconds of a wait or a hold.
double secondsIn(const std::string& word, const std::string& text) {
    const auto seconds = numberIn(text);
    // Both limits are inclusive, so 0 seconds is valid.
    if (!seconds || *seconds < 0 || *seconds > DeviceCommand::kMostSeconds) {
        // The user's text is appended after formatting, so a percent sign in it is never read as a
        // format specifier.
        throw DeviceCommandError(text::format("%s needs a number of seconds from 0 to %g, not ", word.c_str(),
                                              DeviceCommand::kMostSeconds) +
                                 text);
    }
    return *seconds;
}

// The view a tap or a hold goes to: "#ID", a point "X,Y", else a text.
DeviceCommand aimedAt(const std::string& target, Kind byText, Kind byId, Kind byPoint, double seconds) {
    // The order of the tests decides ambiguous targets: "#3,4" is an id, "3,4" a point and "Hello,
    // world" a text. A lone "#" has no id after it and is treated as text.
    if (target.size() > 1 && target.front() == '#') {
        return {byId, target.substr(1), seconds, {}};
    }
    if (const auto point = pointIn(target)) {
        return {byPoint, "", seconds, *point};
    }
    return {byText, target, seconds, {}};
}

std::string requireArgument(const std::string& word, const std::string& argument, const char* what) {
    if (argument.empty()) {
        throw DeviceCommandError(word + " needs " + what);
    }
    return argument;
}

}  // namespace

DeviceCommand DeviceCommand::parse(const std::string& line) {
    const std::string command = text::trimmed(line);
    const auto space = command.find_first_of(" \t");
    // Without a blank, space is npos and substr returns the whole command; an empty line gives an
    // empty word, which reaches the final error.
    const std::string word = command.substr(0, space);
    const std::string argument = space == std::string::npos ? "" : text::trimmed(command.substr(space));

    static const std::pair<const char*, Kind> bareWords[] = {
        {"screen", Kind::Screen}, {"back", Kind::Back}, {"clear", Kind::Clear}, {"quit", Kind::Quit}};
    for (const auto& [name, kind] : bareWords) {
        if (word == name) {
            requireNoArgument(word, argument);
            return {kind, "", 0, {}};
        }
    }
    if (word == "tap") {
        return aimedAt(requireArgument(word, argument, "a text, #id or X,Y"), Kind::Tap, Kind::TapId,
                       Kind::TapPoint, 0);
    }
    if (word == "hold") {
        // Splitting at the last blank lets the target contain blanks itself: "hold Send now 1.5"
        // holds "Send now" for 1.5 seconds, and "hold 10, 20 2" holds the point 10,20 for 2.
        const auto space = argument.find_last_of(" \t");
        if (space == std::string::npos) {
            throw DeviceCommandError("hold needs a text, #id or X,Y and then a number of seconds");
        }
        return aimedAt(text::trimmed(argument.substr(0, space)), Kind::Hold, Kind::HoldId, Kind::HoldPoint,
                       secondsIn(word, argument.substr(space + 1)));
    }
    if (word == "type") {
        // Blanks inside the text survive, but those at its ends were removed with the argument's
        // trimming.
        return {Kind::Type, requireArgument(word, argument, "a text"), 0, {}};
    }
    if (word == "delete") {
        // A bare "delete" means one character. Otherwise the floor comparison refuses fractions
        // such as 2.5, since the count is held as a double.
        const auto count = argument.empty() ? std::optional<double>(1) : numberIn(argument);
        if (!count || *count < 1 || *count > kMostDeletions || *count != std::floor(*count)) {
            throw DeviceCommandError(
                text::format("delete needs a number of characters from 1 to %g, not ", kMostDeletions) +
                argument);
        }
        return {Kind::Delete, "", *count, {}};
    }
    if (word == "alert") {
        return {Kind::Alert, requireArgument(word, argument, "a button title"), 0, {}};
    }
    if (word == "swipe") {
        static const std::pair<const char*, Kind> directions[] = {{"left", Kind::SwipeLeft},
                                                                  {"right", Kind::SwipeRight},
                                                                  {"up", Kind::SwipeUp},
                                                                  {"down", Kind::SwipeDown}};
        for (const auto& [name, kind] : directions) {
            // The match is exact and case-sensitive; a missing direction matches nothing and ends
            // in the error below.
            if (argument == name) {
                return {kind, "", 0, {}};
            }
        }
        throw DeviceCommandError("swipe needs left, right, up or down");
    }
    if (word == "rotate") {
        static const std::pair<const char*, Kind> orientations[] = {
            {"left", Kind::RotateLeft}, {"right", Kind::RotateRight}, {"portrait", Kind::RotatePortrait}};
        for (const auto& [name, kind] : orientations) {
            if (argument == name) {
                return {kind, "", 0, {}};
            }
        }
        throw DeviceCommandError("rotate needs left, right or portrait");
    }
    if (word == "tab") {
        const auto index = numberIn(requireArgument(word, argument, "a tab number"));
        // No upper limit is checked here, because the parser does not know how many tabs exist.
        if (!index || *index < 0 || *index != std::floor(*index)) {
            throw DeviceCommandError("tab needs a tab number counted from 0, not " + argument);
        }
        return {Kind::Tab, "", *index, {}};
    }
    if (word == "wait") {
        return {Kind::Wait, "", secondsIn(word, requireArgument(word, argument, "a number of seconds")), {}};
    }
    // Reached when no word matched. The command list in the message is written by hand, so a new
    // command has to be added to it as well.
    throw DeviceCommandError(
        "unknown command " + (word.empty() ? std::string("(empty)") : word) +
        " (commands: screen, tap, hold, type, delete, clear, back, tab, swipe, rotate, alert, wait, quit)");
}

}  // namespace parlivo
