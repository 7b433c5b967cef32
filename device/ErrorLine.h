#pragma once

#include <string>
#include <string_view>

namespace parlivo {

// What the device says on standard error about something it could not do: "parlivo: MESSAGE"
// and a line break, on one line whatever the message quotes (its control characters escaped,
// so a name or a text holding them never acts on the terminal).
std::string errorLine(std::string_view message);

}  // namespace parlivo
