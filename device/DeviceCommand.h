#pragma once

#include <stdexcept>
#include <string>

namespace parlivo {

// What a command of the device could not do (or could not understand): the message is one
// line, without the "parlivo: " the device puts before it.
class DeviceCommandError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// One command of the device's prompt or script, read from one line:
//   screen | tap TEXT | tap #ID | type TEXT | back | tab N | swipe left|right | alert BUTTON
//   wait SECONDS | quit
// A text is the rest of the line, without the spaces around it; tabs are counted from 0.
struct DeviceCommand {
    enum class Kind { Screen, Tap, TapId, Type, Back, Tab, SwipeLeft, SwipeRight, Alert, Wait, Quit };

    Kind kind = Kind::Screen;
    std::string text;   // tap, type, alert: what to find or type; tap #id: the identifier
    double number = 0;  // tab: the index; wait: the seconds

    // DeviceCommandError for an unknown command or a missing or bad argument.
    static DeviceCommand parse(const std::string& line);
};

}  // namespace parlivo
