#pragma once

#include <functional>
#include <string>

namespace parlivo::testing {

// What `write` printed on standard error, which a pipe stands in for meanwhile: no file, so it
// is caught under FullDisk too.
std::string standardErrorOf(const std::function<void()>& write);

}  // namespace parlivo::testing
