#pragma once

#include <string>

namespace parlivo::bench {

// Makes a new folder /tmp/parlivo-bench-<name>-XXXXXX, removed when the process exits, and
// answers its path; empty when it cannot be made.
std::string makeTemporaryFolder(const std::string& name);

// Sets up the application's sandbox in a new folder /tmp/parlivo-bench-<name>-XXXXXX, removed
// when the process exits. Answers false when the folder cannot be made.
bool setUpTemporarySandbox(const std::string& name);

}  // namespace parlivo::bench
