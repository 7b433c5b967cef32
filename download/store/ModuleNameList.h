#pragma once

#include <memory>
#include <string>
#include <vector>

namespace parlivo {

// A list of module names that several models hold at once: changing it through one changes it
// for all.
using ModuleNameList = std::shared_ptr<std::vector<std::string>>;

// The download list models are the download screens': they live on the main thread, and the
// screens move each report of the download services there before they touch them. Debug builds
// stop on any other thread.
void checkDownloadModelThread();

}  // namespace parlivo
