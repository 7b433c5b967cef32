#pragma once

#include <cstdint>
#include <string>

namespace parlivo {

// Launch counters: one integer per caller-chosen key in the standard user defaults.
class AppStartManager {
  public:
    // Adds one to the key's count (the first call stores 1) and writes the defaults at once.
    static void startCountWithKey(const std::string& key);
    static std::int64_t getCount(const std::string& key);  // 0 when there is none
    static bool firstEnter(const std::string& key);        // the count is exactly 1
};

}  // namespace parlivo
