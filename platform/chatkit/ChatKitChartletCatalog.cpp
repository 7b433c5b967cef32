/*
 * Finds sticker catalogs, sticker ids and pictures by reading the bundle's folders anew on each
 * call; nothing is cached. An id is a file name stripped of its scale mark and extension, and
 * image() goes the other way, building candidate file names from an id. The only shared state is
 * the bundle path override, which a mutex guards.
 */
#include "platform/chatkit/ChatKitChartletCatalog.h"

#include <algorithm>
#include <filesystem>
#include <mutex>
#include <optional>

#include "platform/core/Sandbox.h"
#include "platform/core/SingleInstance.h"
#include "platform/ui/Screen.h"

namespace parlivo {

namespace {

namespace fs = std::filesystem;

// One instance shared through SingleInstance; while `path` is empty, bundlePath falls back to the
// application's own resources.
struct ChartletBundleOverride {
    std::mutex mutex;
    std::optional<std::string> path;
};

// Does not check `catalog`, so callers must pass it through isPlainName first.
fs::path chartletContentFolder(const std::string& catalog) {
    return fs::path(ChatKitChartletCatalog::bundlePath()) / "Emoticon" / "Chartlet" / catalog / "content";
}

// The entries of a folder by name, of the kind asked; none when it cannot be read.
std::vector<fs::path> chartletEntries(const fs::path& folder, bool folders) {
    std::vector<fs::path> names;
    std::error_code error;
    // The error_code forms do not throw: a missing folder gives an empty list, and a failure
    // midway ends the walk with the names found so far.
    for (fs::directory_iterator each(folder, error), end; !error && each != end; each.increment(error)) {
        // Kept apart from `error`, so an entry whose kind cannot be read is skipped without ending
        // the walk.
        std::error_code kindError;
        if (folders ? each->is_directory(kindError) : each->is_regular_file(kindError)) {
            names.push_back(each->path().filename());
        }
    }
    // Directory order is unspecified; sorting keeps lists stable and settles which file is first
    // when image() takes its extension.
    std::sort(names.begin(), names.end());
    return names;
}

// "smile@2x.png" -> "smile".
std::string chartletIdOfFile(const fs::path& file) {
    auto stem = file.stem().string();
    for (const char* scale : {"@2x", "@3x"}) {
        if (stem.ends_with(scale)) {
            stem.resize(stem.size() - 3);
        }
    }
    return stem;
}

}  // namespace

std::string ChatKitChartletCatalog::bundlePath() {
    const auto override = SingleInstance<ChartletBundleOverride>::get();
    std::lock_guard lock(override->mutex);
    return override->path.value_or((fs::path(Sandbox::bundlePath()) / "ZYNKitResouce.bundle").string());
}

void ChatKitChartletCatalog::setBundlePathForTesting(std::string path) {
    const auto override = SingleInstance<ChartletBundleOverride>::get();
    std::lock_guard lock(override->mutex);
    override->path = std::move(path);
}

bool ChatKitChartletCatalog::isPlainName(const std::string& name) {
    // Two dots are refused anywhere in the name, so "a..b" is refused as well.
    return !name.empty() && name.find('/') == std::string::npos && name.find("..") == std::string::npos;
}

std::vector<std::string> ChatKitChartletCatalog::catalogs() {
    std::vector<std::string> names;
    for (const auto& folder : chartletEntries(fs::path(bundlePath()) / "Emoticon" / "Chartlet", true)) {
        if (isPlainName(folder.string())) {
            names.push_back(folder.string());
        }
    }
    return names;
}

std::vector<std::string> ChatKitChartletCatalog::chartletIds(const std::string& catalog) {
    std::vector<std::string> ids;
    if (!isPlainName(catalog)) {
        return ids;
    }
    for (const auto& file : chartletEntries(chartletContentFolder(catalog), false)) {
        auto id = chartletIdOfFile(file);
        if (isPlainName(id) && std::find(ids.begin(), ids.end(), id) == ids.end()) {
            ids.push_back(std::move(id));
        }
    }
    return ids;
}

ui::ImagePtr ChatKitChartletCatalog::image(const std::string& chartletId, const std::string& catalog) {
    if (!isPlainName(chartletId) || !isPlainName(catalog)) {
        return nullptr;
    }
    const auto folder = chartletContentFolder(catalog);
    const auto files = chartletEntries(folder, false);
    // Ids carry no extension, so it is borrowed from the catalog's first file.
    const auto extension = files.empty() ? std::string() : files.front().extension().string();
    std::vector<std::string> names;
    if (ui::Screen::mainScreen().scale() == 3) {
        names.push_back(chartletId + "@3x" + extension);
    }
    names.push_back(chartletId + "@2x" + extension);
    names.push_back(chartletId + extension);
    // Candidates run from the preferred scale to the plain file, and the first one that exists
    // wins.
    for (const auto& name : names) {
        std::error_code error;
        if (fs::is_regular_file(folder / name, error)) {
            return ui::Image::imageWithContentsOfFile((folder / name).string());
        }
    }
    return nullptr;
}

}  // namespace parlivo
