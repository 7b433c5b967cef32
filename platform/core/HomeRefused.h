#pragma once

#include <cstdio>
#include <stdexcept>
#include <string>

#include <sys/types.h>

namespace parlivo {

// The home holds the API token, the messaging tokens and the messages: no other user of the
// machine may read it, nor write in it. A home that would let them is refused, in one line that
// names what is refused and what to do.
class HomeRefused : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// A mode as a refusal writes it, "0775".
inline std::string octalMode(mode_t mode) {
    char text[8];
    std::snprintf(text, sizeof text, "%04o", static_cast<unsigned>(mode & 07777));
    return text;
}

}  // namespace parlivo
