/*
 * Loads a JSON table of interface texts into a map and answers lookups from it, falling back to
 * the key. The free function goes through the shared bundle table, while a table built from a path
 * works on its own. The map is filled only in the constructor, so later lookups need no lock.
 */
#include "platform/core/Localization.h"

#include <spdlog/spdlog.h>

#include "platform/core/FileIo.h"
#include "platform/core/Sandbox.h"
#include "platform/core/SingleInstance.h"
#include "platform/core/Value.h"

namespace parlivo {

std::string localizedString(const std::string& key) {
    return Localization::main()->localizedString(key);
}

Localization::Localization(const std::string& path) {
    Value table;
    try {
        const auto contents = fileio::readFile(path);
        if (!contents) {
            // A missing file is accepted without a warning, unlike one that fails to read.
            return;
        }
        table = Value::parse(*contents, nullptr, false);
    } catch (const std::exception& error) {
        spdlog::warn("string table cannot be read: {}", error.what());
        return;
    }
    if (!table.is_object()) {
        spdlog::warn("string table {} is not a JSON object; it is not used", path);
        return;
    }
    for (const auto& [key, text] : table.items()) {
        // A bad entry costs only itself; the other texts are still loaded.
        if (text.is_string()) {
            entries_.emplace(key, text.get<std::string>());
        } else {
            spdlog::warn("string table {}: the entry {} is not a text", path, key);
        }
    }
}

std::shared_ptr<const Localization> Localization::main() {
    return SingleInstance<Localization>::get(
        [] { return std::make_shared<Localization>(Sandbox::bundlePath() + "/Localizable.json"); });
}

std::string Localization::localizedString(const std::string& key) const {
    const auto found = entries_.find(key);
    // Presence decides, not content: a key mapped to an empty text answers empty.
    return found == entries_.end() ? key : found->second;
}

}  // namespace parlivo
