#include "messaging/util/UIImageKOVA.h"

#include <algorithm>
#include <filesystem>
#include <vector>

#include <spdlog/spdlog.h>

#include "platform/core/Sandbox.h"
#include "platform/ui/Screen.h"

namespace parlivo::UIImageKOVA {

namespace {

namespace fs = std::filesystem;

bool isPlainName(const std::string& name) {
    return !name.empty() && name.find('/') == std::string::npos && name.find("..") == std::string::npos;
}

// The extension of the folder's first file by name; empty without one.
std::string firstExtension(const fs::path& folder) {
    std::error_code error;
    std::vector<fs::path> files;
    for (fs::directory_iterator each(folder, error), end; !error && each != end; each.increment(error)) {
        files.push_back(each->path().filename());
    }
    std::sort(files.begin(), files.end());
    return files.empty() ? std::string() : files.front().extension().string();
}

}  // namespace

ui::ImagePtr fetchChartlet_chartletId(const std::string& chartletId, const std::string& catalog) {
    if (!isPlainName(chartletId) || !isPlainName(catalog)) {
        spdlog::error("sticker not loaded: its catalog or name is not a plain name");
        return nullptr;
    }
    if (catalog == "default") {
        return ui::Image::imageNamed(chartletId);
    }
    const fs::path folder = fs::path(Sandbox::bundlePath()) / "ZYNKitResouce.bundle" / "Emoticon" /
                            "Chartlet" / catalog / "content";
    const auto extension = firstExtension(folder);
    std::vector<std::string> names;
    if (ui::Screen::mainScreen().scale() == 3) {
        names.push_back(chartletId + "@3x" + extension);
    }
    names.push_back(chartletId + "@2x" + extension);
    names.push_back(chartletId + extension);
    for (const auto& name : names) {
        std::error_code error;
        if (fs::is_regular_file(folder / name, error)) {
            return ui::Image::imageWithContentsOfFile((folder / name).string());
        }
    }
    return nullptr;
}

}  // namespace parlivo::UIImageKOVA
