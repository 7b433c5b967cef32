#include "platform/core/UserDefaults.h"

#include <memory>

#include <spdlog/spdlog.h>

#include "platform/core/FileIo.h"
#include "platform/core/Sandbox.h"
#include "platform/core/SingleInstance.h"

namespace parlivo {

namespace {

constexpr const char* kFileName = "com.parlivo.app.json";

// A file that cannot be read as a JSON object reads as no defaults: the application starts
// as on its first launch instead of failing to start.
Value loadValues(const std::string& path) {
    try {
        const auto contents = fileio::readFile(path);
        if (!contents) {
            return Value::object();
        }
        auto values = Value::parse(*contents, nullptr, false);
        if (values.is_object()) {
            return values;
        }
        spdlog::warn("user defaults file {} is not a JSON object; starting with no defaults", path);
    } catch (const std::exception& error) {
        spdlog::warn("user defaults cannot be read ({}); starting with no defaults", error.what());
    }
    return Value::object();
}

}  // namespace

UserDefaults& UserDefaults::standardUserDefaults() {
    return *SingleInstance<UserDefaults>::get([] {
        return std::shared_ptr<UserDefaults>(
            new UserDefaults(Sandbox::current().preferencesPath() + "/" + kFileName));
    });
}

UserDefaults::UserDefaults(std::string filePath)
    : filePath_(std::move(filePath)), values_(loadValues(filePath_)) {}

Value UserDefaults::objectForKey(const std::string& key) const {
    std::lock_guard lock(mutex_);
    const auto found = values_.find(key);
    return found == values_.end() ? Value() : *found;
}

bool UserDefaults::hasKey(const std::string& key) const {
    std::lock_guard lock(mutex_);
    return values_.contains(key);
}

std::string UserDefaults::stringForKey(const std::string& key) const {
    const auto value = objectForKey(key);
    if (value.is_string() || value.is_number() || value.is_boolean()) {
        return valueDescription(value);
    }
    return {};
}

std::int64_t UserDefaults::integerForKey(const std::string& key) const {
    return valueIntegerValue(objectForKey(key));
}

double UserDefaults::doubleForKey(const std::string& key) const {
    return valueDoubleValue(objectForKey(key));
}

bool UserDefaults::boolForKey(const std::string& key) const {
    return valueBoolValue(objectForKey(key));
}

void UserDefaults::setObject(const std::string& key, Value value) {
    // Setting nothing under a key removes it, as the platform did.
    if (value.is_null()) {
        removeObjectForKey(key);
        return;
    }
    std::lock_guard lock(mutex_);
    Value& stored = values_[key];
    // Compared with its type too: a number stored as an integer reads back differently from
    // the same number as a double.
    if (!unsaved_ && stored.type() == value.type() && stored == value) {
        return;
    }
    stored = std::move(value);
    writeLocked();
}

void UserDefaults::setString(const std::string& key, const std::string& value) {
    setObject(key, value);
}

void UserDefaults::setInteger(const std::string& key, std::int64_t value) {
    setObject(key, value);
}

void UserDefaults::setDouble(const std::string& key, double value) {
    setObject(key, value);
}

void UserDefaults::setBool(const std::string& key, bool value) {
    setObject(key, value);
}

void UserDefaults::removeObjectForKey(const std::string& key) {
    std::lock_guard lock(mutex_);
    if (values_.erase(key) > 0) {
        writeLocked();
    }
}

bool UserDefaults::synchronize() {
    std::lock_guard lock(mutex_);
    return writeLocked();
}

std::string UserDefaults::filePath() const {
    return filePath_;
}

// A failed write keeps the value in memory for this run and is logged; the platform's setters
// did not report failures either.
bool UserDefaults::writeLocked() {
    try {
        const auto contents = values_.dump(2, ' ', false, Value::error_handler_t::replace);
        fileio::writeFileAtomically(filePath_, contents, 0600);
        unsaved_ = false;
    } catch (const std::exception& error) {
        spdlog::error("user defaults not saved: {}", error.what());
        unsaved_ = true;
    }
    return !unsaved_;
}

}  // namespace parlivo
