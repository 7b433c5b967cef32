#pragma once

#include <string>

namespace parlivo {

// The fields of a test-account registration; `token` is the password form the registration
// screen prepares.
struct KOVARegisterData {
    std::string account;
    std::string token;
    std::string nickname;
};

}  // namespace parlivo
