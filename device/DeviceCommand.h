#pragma once

#include <stdexcept>
#include <string>

#include "platform/ui/Geometry.h"

namespace parlivo {

// What a command of the device could not do (or could not understand): the message is one
// line, without the "parlivo: " the device puts before it.
class DeviceCommandError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// One command of the device's prompt or script, read from one line:
//   screen | tap TEXT | tap #ID | tap X,Y | hold TEXT|#ID|X,Y SECONDS | type TEXT | delete [N]
//   clear | back | tab N | swipe left|right|up|down | rotate left|right|portrait | alert BUTTON
//   wait SECONDS | quit
// A text is the rest of the line (for hold, up to the seconds), without the spaces around it;
// two numbers joined by a comma are a point of the window; tabs are counted from 0.
struct DeviceCommand {
    enum class Kind {
        Screen,
        Tap,
        TapId,
        TapPoint,
        Hold,
        HoldId,
        HoldPoint,
        Type,
        Delete,
        Clear,
        Back,
        Tab,
        SwipeLeft,
        SwipeRight,
        SwipeUp,
        SwipeDown,
        RotateLeft,
        RotateRight,
        RotatePortrait,
        Alert,
        Wait,
        Quit
    };

    Kind kind = Kind::Screen;
    std::string text;   // tap, hold, type, alert: what to find or type; #id: the identifier
    double number = 0;  // tab: the index; wait, hold: the seconds; delete: the characters
    ui::Point point;    // tap X,Y, hold X,Y: where, in window points

    // The longest wait or hold: a longer one is a slip (a number typed wrong), which would
    // leave the device waiting for good.
    static constexpr double kMostSeconds = 3600;
    // The most characters one delete takes (a field never holds more).
    static constexpr double kMostDeletions = 100000;

    // What `parlivo --help` shows of the commands, one a line.
    static constexpr const char* kHelp =
        "commands, one a line (from the prompt, or the script: blank and # lines skipped):\n"
        "  screen             print the screen again\n"
        "  tap TEXT           tap the centre of the visible text TEXT as a finger would: whatever lies\n"
        "                     over it there takes the tap (a list row's button over its label)\n"
        "  tap #ID            the same at the view whose accessibility identifier is ID\n"
        "  tap X,Y            tap the point X,Y of the window, in points as the screen's frames give\n"
        "                     them (x,y,width,height): hot spots and icons without a text\n"
        "  hold TEXT SECONDS  put a finger where tap TEXT does, keep it there SECONDS of the device's\n"
        "                     clock and lift it: a button held down works for that long (按住说话\n"
        "                     records from --mic), a view that answers a long press takes one\n"
        "  hold #ID SECONDS   the same at the view whose accessibility identifier is ID\n"
        "  hold X,Y SECONDS   the same at the point X,Y of the window\n"
        "  type TEXT          type into the field that has the keyboard\n"
        "  delete [N]         the keyboard's delete key N times (1 without N): removes the N characters\n"
        "                     before the cursor of the field that has the keyboard\n"
        "  clear              empty the field that has the keyboard, as selecting all and deleting does\n"
        "  back               the navigation bar's back button (or its left button)\n"
        "  tab N              the tab bar's tab N, counted from 0\n"
        "  swipe left|right   swipe the front-most view that scrolls or takes swipes\n"
        "  swipe up|down      the same upwards (a list moves on to what lies below the screen) or\n"
        "                     downwards (back towards its top)\n"
        "  rotate left|right  turn the device to landscape (the interface turned left or right) when\n"
        "                     the screen on show turns; sizes stay, the screens lay out again\n"
        "  rotate portrait    turn it back upright\n"
        "  alert BUTTON       press a button of the alert that is up\n"
        "  wait SECONDS       let time pass: replies arrive, timers fire (in a script, after a tap that\n"
        "                     loads; at the prompt the application runs on between commands); at\n"
        "                     most 3600 seconds, for wait and hold\n"
        "  quit               close the application (as the end of input does)\n";

    // DeviceCommandError for an unknown command or a missing or bad argument.
    static DeviceCommand parse(const std::string& line);
};

}  // namespace parlivo
