/*
 * Checks the two parsers the device relies on: one turns a typed line into a command, the other
 * turns a list of program arguments into options. Most tests are tables walked by one loop, so a
 * new case is a new row. Accepted input is judged by the parsed fields, refused input by the text
 * of the exception. A refused command throws DeviceCommandError and is matched on a part of its
 * message, while refused options throw std::invalid_argument and are matched on the whole of it.
 */
#include "device/DeviceCommand.h"

#include <set>
#include <sstream>
#include <stdexcept>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "device/DeviceOptions.h"

namespace parlivo {
namespace {

using Kind = DeviceCommand::Kind;

TEST(DeviceCommandTest, ReadsEachCommandWithItsArgument) {
    // Every row states both fields, so a command that takes no text must leave it empty and one
    // that takes no number must leave 0. A bare "delete" is the exception: its count defaults to
    // 1.
    struct Case {
        const char* line;
        Kind kind;
        const char* text;
        double number;
    };
    // Blanks around the command and its argument are dropped. For "hold" the last word is split
    // off first and the rest is read as a tap target: "160,284 0.5" gives 0.5 seconds at a point.
    // Both ends of the range of seconds, 0 and 3600, are accepted.
    const std::vector<Case> cases{
        {"screen", Kind::Screen, "", 0},
        {"  tap  立即体验 ", Kind::Tap, "立即体验", 0},
        {"tap 下 一 步", Kind::Tap, "下 一 步", 0},  // a text keeps its inner spaces
        {"tap #back", Kind::TapId, "back", 0},
        {"tap #", Kind::Tap, "#", 0},  // a lone "#" is a text
        {"type 138 0013", Kind::Type, "138 0013", 0},
        {"delete", Kind::Delete, "", 1},
        {"delete 11", Kind::Delete, "", 11},
        {"clear", Kind::Clear, "", 0},
        {"back", Kind::Back, "", 0},
        {"tab 3", Kind::Tab, "", 3},
        {"swipe left", Kind::SwipeLeft, "", 0},
        {"swipe right", Kind::SwipeRight, "", 0},
        {"swipe up", Kind::SwipeUp, "", 0},
        {" swipe  down ", Kind::SwipeDown, "", 0},
        {"rotate left", Kind::RotateLeft, "", 0},
        {"rotate right", Kind::RotateRight, "", 0},
        {"rotate  portrait ", Kind::RotatePortrait, "", 0},
        {"hold 按住说话 2.5", Kind::Hold, "按住说话", 2.5},
        {"hold  下 一 步\t1 ", Kind::Hold, "下 一 步", 1},  // the seconds are the last word
        {"hold #record 3600", Kind::HoldId, "record", 3600},
        {"hold 160,284 0.5", Kind::HoldPoint, "", 0.5},
        {"alert 确定", Kind::Alert, "确定", 0},
        {"wait 1.5", Kind::Wait, "", 1.5},
        {"wait 0", Kind::Wait, "", 0},
        {"wait 3600", Kind::Wait, "", 3600},
        {"quit", Kind::Quit, "", 0},
    };
    for (const auto& [line, kind, text, number] : cases) {
        const auto command = DeviceCommand::parse(line);
        EXPECT_EQ(command.kind, kind) << line;
        EXPECT_EQ(command.text, text) << line;
        // Exact comparison of doubles works here because the fractions used, such as 2.5 and 0.5,
        // have exact binary values. A row with 0.1 would hold only if both sides round alike.
        EXPECT_EQ(command.number, number) << line;
    }
}

TEST(DeviceCommandTest, TwoNumbersJoinedByACommaAreAPointAndAnythingElseIsAText) {
    // Blanks around the comma, fractions and negative values are all accepted; the parser does not
    // hold a point to the bounds of a screen.
    const std::pair<const char*, ui::Point> points[] = {
        {"tap 160,284", {160, 284}}, {"tap 12.5 , 40", {12.5, 40}}, {"tap -1,0", {-1, 0}}};
    for (const auto& [line, point] : points) {
        const auto command = DeviceCommand::parse(line);
        EXPECT_EQ(command.kind, Kind::TapPoint) << line;
        EXPECT_EQ(command.point, point) << line;
        // Reuses the row for "hold": substr(3) drops "tap" and keeps the blank, so "tap 12.5 , 40"
        // becomes "hold 12.5 , 40 2". The 2 must be taken as the seconds without breaking up a
        // point that has blanks inside. Each row must therefore begin with "tap".
        const auto held = DeviceCommand::parse("hold" + std::string(line).substr(3) + " 2");
        EXPECT_EQ(held.kind, Kind::HoldPoint) << line;
        EXPECT_EQ(held.point, point) << line;
        EXPECT_EQ(held.number, 2) << line;
    }
    // These come close to a point but have too many parts, an empty side or a side that is not a
    // number. They are not errors, since a text on the screen may contain a comma.
    for (const char* text : {"1,2,3", "好,的", "3,", ",4", "1.5.2,3"}) {
        const auto command = DeviceCommand::parse(std::string("tap ") + text);
        EXPECT_EQ(command.kind, Kind::Tap) << text;
        EXPECT_EQ(command.text, text);
    }
}

TEST(DeviceCommandTest, RefusesWhatItCannotRunWithAOneLineReason) {
    struct Case {
        const char* line;
        // Only a part of the message, so a row can give just its end, such as "not 2s".
        const char* reason;
    };
    // Words are case-sensitive, an argument of blanks alone counts as missing, and a number must
    // use up its whole word, which "2s" does not. The "nan" row matters because nan compares false
    // with both ends of a range, so a test for "below 0 or above 3600" alone would let it through.
    const std::vector<Case> cases{
        {"jump", "unknown command jump"},
        {"Tap 登录", "unknown command Tap"},
        {"tap", "tap needs a text, #id or X,Y"},
        {"type   ", "type needs a text"},
        {"alert", "alert needs a button title"},
        {"swipe sideways", "swipe needs left, right, up or down"},
        {"swipe Up", "swipe needs left, right, up or down"},
        {"swipe", "swipe needs left, right, up or down"},
        {"rotate", "rotate needs left, right or portrait"},
        {"rotate up", "rotate needs left, right or portrait"},
        {"tab", "tab needs a tab number"},
        {"tab -1", "counted from 0, not -1"},
        {"tab 1.5", "counted from 0, not 1.5"},
        {"tab two", "counted from 0, not two"},
        {"wait -2", "wait needs a number of seconds from 0 to 3600, not -2"},
        {"wait 2s", "not 2s"},
        {"wait nan", "not nan"},
        {"wait inf", "not inf"},
        {"wait 3600.5", "not 3600.5"},
        {"wait 1e300", "wait needs a number of seconds from 0 to 3600, not 1e300"},
        {"hold", "hold needs a text, #id or X,Y and then a number of seconds"},
        {"hold 按住说话", "hold needs a text, #id or X,Y and then a number of seconds"},
        {"hold 按住说话 long", "hold needs a number of seconds from 0 to 3600, not long"},
        {"hold #record 1e9", "hold needs a number of seconds from 0 to 3600, not 1e9"},
        {"delete 0", "delete needs a number of characters from 1 to 100000, not 0"},
        {"delete 1.5", "not 1.5"},
        {"delete two", "not two"},
        {"delete 1e9", "not 1e9"},
        {"clear all", "clear takes no argument"},
        {"back now", "back takes no argument"},
        {"quit please", "quit takes no argument"},
    };
    for (const auto& [line, reason] : cases) {
        try {
            DeviceCommand::parse(line);
            // Does not stop the loop, so one run reports every line wrongly accepted. An exception
            // of another type is not caught here and fails the test.
            ADD_FAILURE() << line << " was accepted";
        } catch (const DeviceCommandError& error) {
            const std::string message = error.what();
            EXPECT_NE(message.find(reason), std::string::npos) << line << ": " << message;
            EXPECT_EQ(message.find('\n'), std::string::npos) << line;
        }
    }
}

// The help and the parser name the same commands: every word the help shows is known, and every
// command the parser lists when it meets an unknown one is in the help.
TEST(DeviceCommandTest, TheHelpShowsTheCommandsThatAreRead) {
    std::istringstream help(DeviceCommand::kHelp);
    std::string line;
    std::set<std::string> shown;
    while (std::getline(help, line)) {
        // A command's line is indented by exactly two blanks. Reading line[2] is valid even when
        // the line is just those two, as a std::string yields a null character at its end.
        if (line.rfind("  ", 0) != 0 || line[2] == ' ') {
            continue;  // not a command, or the rest of the one above
        }
        // For a line starting "  tap " the next blank is at 5, so 5 - 2 = 3 characters are taken.
        // With no further blank, find returns npos and the huge count is cut to the end of the
        // line.
        const std::string word = line.substr(2, line.find(' ', 2) - 2);
        shown.insert(word);
        try {
            // The word is sent without an argument, so a refusal for a missing one is expected;
            // only "unknown command" means the help names something the parser does not know.
            DeviceCommand::parse(word);
        } catch (const DeviceCommandError& error) {
            EXPECT_EQ(std::string(error.what()).find("unknown command"), std::string::npos) << line;
        }
    }
    std::string listed;
    try {
        DeviceCommand::parse("fly");
    } catch (const DeviceCommandError& error) {
        listed = error.what();
    }
    // 10 is the length of "commands: ". If "fly" were accepted, listed would be empty, npos + 10
    // would wrap to 9 and substr would throw, failing the test.
    listed = listed.substr(listed.find("commands: ") + 10);
    listed.pop_back();  // ")"
    std::istringstream names(listed);
    std::set<std::string> known;
    // std::ws skips the blank after each comma, which would otherwise become part of the name and
    // make the sets differ.
    for (std::string name; std::getline(names >> std::ws, name, ',');) {
        known.insert(name);
    }
    EXPECT_EQ(shown, known);
}

TEST(DeviceOptionsTest, ReadsTheCommandLine) {
    // The location starts with a dash and must still be taken as the value of the option before
    // it, not as another option.
    const auto options = DeviceOptions::parse({"--home", "/tmp/h", "--device", "tablet", "--network", "none",
                                               "--script", "run.txt", "--settings", "s.json", "--mic",
                                               "r.wav", "--location", "-33.86,151.2"});
    EXPECT_EQ(options.home, "/tmp/h");
    EXPECT_EQ(options.settings, "s.json");
    EXPECT_EQ(options.script, "run.txt");
    EXPECT_EQ(options.mic, "r.wav");
    EXPECT_EQ(options.device, ui::DeviceProfile::Tablet);
    EXPECT_EQ(options.network, ReachabilityMonitor::kNotReachable);
    EXPECT_DOUBLE_EQ(options.location.latitude, -33.86);
    EXPECT_DOUBLE_EQ(options.location.longitude, 151.2);

    const auto defaults = DeviceOptions::parse({});
    // An option not given stays unset, which differs from an empty value; that is refused below.
    EXPECT_FALSE(defaults.home || defaults.settings || defaults.script || defaults.mic);
    EXPECT_EQ(defaults.device, ui::DeviceProfile::Phone);
    EXPECT_EQ(defaults.network, ReachabilityMonitor::kReachableViaWiFi);
    EXPECT_DOUBLE_EQ(defaults.location.latitude, testing::kSampleSchoolLatitude);
    EXPECT_DOUBLE_EQ(defaults.location.longitude, testing::kSampleSchoolLongitude);
    EXPECT_EQ(DeviceOptions::parse({"--network", "mobile"}).network, ReachabilityMonitor::kReachableViaWWAN);

    const std::string badPlace =
        "--location needs LAT,LON in degrees (latitude -90 to 90, longitude -180 to 180), not ";
    // The name is checked before its value, so "--colour" alone is unknown rather than lacking a
    // value, and a stray word is reported as an option. A name with two dashes is cut at '=' in
    // the message, while "-h=x" is quoted whole.
    const std::pair<std::vector<std::string>, std::string> bad[] = {
        {{"--network", "lte"}, "unknown value for --network: lte"},
        {{"--device", "watch"}, "unknown value for --device: watch"},
        {{"--home"}, "--home needs a value"},
        {{"--mic"}, "--mic needs a value"},
        {{"--colour", "red"}, "unknown option --colour"},
        {{"--server", "127.0.0.1:8080"},
         "--server needs an http or https address with a host, not 127.0.0.1:8080"},
        {{"--server", "ftp://example.org"},
         "--server needs an http or https address with a host, not ftp://example.org"},
        {{"--server", "http://"}, "--server needs an http or https address with a host, not http://"},
        {{"--colour"}, "unknown option --colour"},
        {{"--device", "tablet", "tablet"}, "unknown option tablet"},
        {{"--location", "31.2"}, badPlace + "31.2"},
        {{"--location", "91,0"}, badPlace + "91,0"},
        {{"--location", "0,180.5"}, badPlace + "0,180.5"},
        {{"--location", "31.2,x"}, badPlace + "31.2,x"},
        {{"--location", ",121"}, badPlace + ",121"},
        {{"--location", "nan,0"}, badPlace + "nan,0"},
        {{"--location", "31,121,5"}, badPlace + "31,121,5"},
        // An empty value in either form, the refusals above after '=', and what only '=' can get wrong.
        {{"--home", ""}, "--home needs a value, not an empty one"},
        {{"--home="}, "--home needs a value, not an empty one"},
        {{"--network=lte"}, "unknown value for --network: lte"},
        {{"--location=91,0"}, badPlace + "91,0"},
        {{"--server=ftp://example.org"},
         "--server needs an http or https address with a host, not ftp://example.org"},
        {{"--offline=x"}, "--offline takes no value: --offline=x"},
        {{"--offline="}, "--offline takes no value: --offline="},
        {{"--help=x"}, "--help takes no value: --help=x"},
        {{"--nope=1"}, "unknown option --nope"},
        {{"-h=x"}, "unknown option -h=x"},
    };
    for (const auto& [arguments, message] : bad) {
        try {
            DeviceOptions::parse(arguments);
            ADD_FAILURE() << message << ": no error";
        } catch (const std::invalid_argument& error) {
            // The whole text is compared because standard conversions such as std::stod also throw
            // std::invalid_argument; one escaping the parser would be caught here and fail on its
            // message.
            EXPECT_EQ(error.what(), message);
        }
    }
}

// Each option with a value reads "--name=VALUE" as "--name VALUE"; the value keeps an '=' of its
// own, and the two forms mix.
TEST(DeviceOptionsTest, TakesAValueAfterAnEqualsSignToo) {
    // Gathers the fields in a tuple so that one comparison covers them all. A new option has to be
    // added here, or the checks below will not notice it.
    const auto read = [](const std::vector<std::string>& arguments) {
        const auto options = DeviceOptions::parse(arguments);
        return std::tuple(options.home, options.settings, options.script, options.mic, options.server,
                          options.offline, options.device, options.network, options.location.latitude,
                          options.location.longitude, options.help);
    };
    // Each value must differ from the option's default, or the comparison with an empty command
    // line below fails. Two of them contain an '=' to show that only the first one separates name
    // and value.
    const std::pair<std::string, std::string> valued[] = {
        {"--home", "/tmp/h"},
        {"--settings", "a=b.json"},
        {"--script", "run.txt"},
        {"--mic", "r.wav"},
        {"--server", "http://127.0.0.1:9?x=1"},
        {"--device", "tablet"},
        {"--network", "none"},
        {"--location", "-33.86,151.2"},
    };
    for (const auto& [name, value] : valued) {
        SCOPED_TRACE(name);
        EXPECT_EQ(read({name + "=" + value}), read({name, value}));
        // Without this, a parser that ignored the option in both forms would pass the line above.
        EXPECT_NE(read({name + "=" + value}), read({}));
    }
    // "--offline" stands right before "--help" to show that a flag does not take the next argument
    // as its value.
    const auto mixed =
        DeviceOptions::parse({"--settings=a=b.json", "--home", "/tmp/h", "--offline", "--help"});
    EXPECT_EQ(mixed.settings, "a=b.json");
    EXPECT_EQ(mixed.home, "/tmp/h");
    EXPECT_TRUE(mixed.offline && mixed.help);
}

}  // namespace
}  // namespace parlivo
