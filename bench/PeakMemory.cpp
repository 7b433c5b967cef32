#include "bench/PeakMemory.h"

#include <fstream>
#include <string>

#include <malloc.h>

namespace parlivo::bench {

double peakMemoryMiB() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind("VmHWM:", 0) == 0) {
            return std::stod(line.substr(6)) / 1024;
        }
    }
    return 0;
}

bool resetPeakMemory() {
    malloc_trim(0);
    // "5" resets the peak resident set size to the current one (Linux 4.0 and later).
    std::ofstream clear("/proc/self/clear_refs");
    clear << "5";
    clear.flush();
    return static_cast<bool>(clear);
}

}  // namespace parlivo::bench
