#pragma once

#include <string>
#include <vector>

namespace parlivo {

// The order in which a book's modules are offered: by the first word, "BEFORE", "MODULE"
// (by the number after it, "MODULE" alone as 0), "REVIEW", "WORD", "READING", "PROJECT", then
// any other name in the device locale's order.
std::vector<std::string> sortedModuleNames(std::vector<std::string> names);

}  // namespace parlivo
