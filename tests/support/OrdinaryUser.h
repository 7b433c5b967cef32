#pragma once

#include <functional>

namespace parlivo::testing {

// Runs `work` on a thread of its own whose file permissions are checked as an ordinary user's:
// a test run as root drops, for that thread alone, the capabilities that let it read and write
// whatever the modes say. Otherwise it runs as it is, on its own thread too. What `work` throws is
// thrown again here.
void asOrdinaryUser(const std::function<void()>& work);

// The command line words that start a program as an ordinary user would start it, as far as file
// permissions go: empty unless the tests run as root.
const char* ordinaryUserLauncher();

}  // namespace parlivo::testing
