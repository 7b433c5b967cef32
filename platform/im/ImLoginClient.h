#pragma once

#include <string>

namespace parlivo {

// Another device on which the account is signed in.
struct ImLoginClient {
    int type = 0;  // an ImClientType
    std::string os;
    double timestamp = 0;  // when it signed in
    std::string clientId;  // the service's name for the device
};

}  // namespace parlivo
