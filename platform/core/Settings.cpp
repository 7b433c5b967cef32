/*
 * Reads a JSON object of text settings into memory and answers lookups from it, falling back to
 * the value the caller passes in. Loading parses and checks the file in local variables, then
 * stores the path, the flag and the values under the mutex that the lookups and `set` also take.
 * The address check depends on its argument alone; loading applies it to the keys the caller
 * names, while `set` stores its value unchecked.
 */
#include "platform/core/Settings.h"

#include <algorithm>
#include <stdexcept>
#include <string_view>
#include <system_error>

#include "platform/core/FileIo.h"
#include "platform/core/Sandbox.h"
#include "platform/core/SingleInstance.h"
#include "platform/core/TextCase.h"

namespace parlivo {

Settings& Settings::shared() {
    // The temporary pointer ends with this statement; the slot's own keeps the instance alive
    // until a reset.
    return *SingleInstance<Settings>::get();
}

void Settings::load(const std::string& path, IfMissing ifMissing,
                    const std::vector<std::string>& addressKeys) {
    std::optional<std::string> contents;
    try {
        contents = fileio::readFile(path);
    } catch (const std::system_error& error) {
        throw std::runtime_error(std::string("settings file cannot be read: ") + error.what());
    }
    if (!contents && ifMissing == IfMissing::Fail) {
        throw std::runtime_error("settings file " + path + " does not exist");
    }
    Value values = Value::object();
    if (contents) {
        // With exceptions turned off, malformed text comes back as a discarded value. An existing
        // but empty file fails here too, unlike a missing one.
        values = Value::parse(*contents, nullptr, false);
        if (values.is_discarded()) {
            throw std::runtime_error("settings file " + path + " is not valid JSON");
        }
        // Arrays and bare scalars are valid JSON, but lookups and `set` work by key and need an
        // object.
        if (!values.is_object()) {
            throw std::runtime_error("settings file " + path + " is not a JSON object");
        }
        // Every setting is a text: a number where an address belongs would be read as some other
        // address, and a server the file meant to name would not be named.
        for (const auto& [key, setting] : values.items()) {
            if (!setting.is_string() && !setting.is_null()) {
                throw std::runtime_error("settings file " + path + ": " + key +
                                         " must be a text in double quotes, not " + setting.dump());
            }
        }
        // An address that is not one would only fail later, at the first request, far from the
        // file that holds it.
        for (const auto& key : addressKeys) {
            const auto setting = values.find(key);
            if (setting != values.end() && setting->is_string() &&
                !isWebAddress(setting->get<std::string>())) {
                throw std::runtime_error("settings file " + path + ": " + key +
                                         " must be an http or https address with a host, not " +
                                         setting->dump());
            }
        }
    }
    // Reading and checking are done before locking, so lookups on other threads never wait for the
    // disk. Replacing the values also drops whatever `set` stored earlier.
    std::lock_guard lock(mutex_);
    path_ = path;
    loadedFromFile_ = contents.has_value();
    values_ = std::move(values);
}

std::string Settings::path() const {
    std::lock_guard lock(mutex_);
    return path_;
}

bool Settings::fileExists() const {
    std::lock_guard lock(mutex_);
    return loadedFromFile_;
}

std::vector<std::string> Settings::unknownKeys(const std::vector<std::string>& known) const {
    std::vector<std::string> unknown;
    std::lock_guard lock(mutex_);
    for (const auto& [key, setting] : values_.items()) {
        if (std::find(known.begin(), known.end(), key) == known.end()) {
            unknown.push_back(key);
        }
    }
    std::sort(unknown.begin(), unknown.end());
    return unknown;
}

std::string Settings::text(const std::string& key, const std::string& builtIn) const {
    // A null default marks absence, so a missing key and a null one both give `builtIn`.
    const auto setting = value(key, Value());
    return setting.is_null() ? builtIn : valueDescription(setting);
}

Value Settings::value(const std::string& key, const Value& builtIn) const {
    std::lock_guard lock(mutex_);
    const auto found = values_.find(key);
    // The result is copied while the lock is still held, so a later `set` cannot change it.
    return found == values_.end() || found->is_null() ? builtIn : *found;
}

void Settings::set(const std::string& key, Value value) {
    std::lock_guard lock(mutex_);
    values_[key] = std::move(value);
}

// An http or https address with a host is its scheme, "//", a host (after any
// user information, before any port), nothing a terminal or a request line would act on.
bool Settings::isWebAddress(std::string_view address) {
    for (const char byte : address) {
        // Without the cast, bytes from 0x80 up would be negative where char is signed, and be
        // refused as controls.
        if (static_cast<unsigned char>(byte) <= ' ' || byte == '\x7f') {
            return false;
        }
    }
    const auto schemeEnd = address.find("://");
    if (schemeEnd == std::string_view::npos) {
        return false;
    }
    const std::string scheme = text::lowercased(address.substr(0, schemeEnd));
    if (scheme != "http" && scheme != "https") {
        return false;
    }
    std::string_view authority = address.substr(schemeEnd + 3);
    // Cut before looking for '@' or ':', which may also occur in a path or query.
    authority = authority.substr(0, authority.find_first_of("/?#"));
    if (const auto at = authority.rfind('@'); at != std::string_view::npos) {
        authority.remove_prefix(at + 1);
    }
    const auto portStart = authority.rfind(':');
    const bool bracketed = !authority.empty() && authority.front() == '[';
    // Colons inside brackets belong to the host: "[::1]:8080" becomes "[::1]", while in "[::1]"
    // the last colon follows another colon, so nothing is cut.
    if (portStart != std::string_view::npos && (!bracketed || authority[portStart - 1] == ']')) {
        authority = authority.substr(0, portStart);
    }
    return !authority.empty() && authority != "[]";
}

std::string Settings::defaultPath() {
    return Sandbox::current().settingsPath();
}

}  // namespace parlivo
