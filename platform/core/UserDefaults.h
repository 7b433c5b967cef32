#pragma once

#include <cstdint>
#include <mutex>
#include <string>

#include "platform/core/Value.h"

namespace parlivo {

// The standard user defaults: one JSON file in the sandbox's Library/Preferences, rewritten
// atomically (temporary file, then rename) on every change, so nothing set is lost by a kill.
// Setting a key to the value it holds writes nothing (launches set flags that rarely change).
class UserDefaults {
  public:
    // Made on first use from the current sandbox's file.
    static UserDefaults& standardUserDefaults();

    // The value under the key, null when there is none.
    Value objectForKey(const std::string& key) const;
    bool hasKey(const std::string& key) const;
    // Typed reads answer as the platform did: a missing key gives "", 0, NO; a text holding a
    // number is read leniently ("12" -> 12).
    std::string stringForKey(const std::string& key) const;
    std::int64_t integerForKey(const std::string& key) const;
    double doubleForKey(const std::string& key) const;
    bool boolForKey(const std::string& key) const;

    void setObject(const std::string& key, Value value);
    void setString(const std::string& key, const std::string& value);
    void setInteger(const std::string& key, std::int64_t value);
    void setDouble(const std::string& key, double value);
    void setBool(const std::string& key, bool value);
    void removeObjectForKey(const std::string& key);

    // Every change is already on disk; kept for the callers that ask for it. Answers whether
    // the file could be written.
    bool synchronize();

    // The file the defaults live in.
    std::string filePath() const;

  private:
    explicit UserDefaults(std::string filePath);
    // Writes the file and remembers whether that failed, so that the next set writes again.
    bool writeLocked();

    std::string filePath_;
    mutable std::mutex mutex_;
    Value values_ = Value::object();
    bool unsaved_ = false;  // the last write failed: memory holds what the file does not
};

}  // namespace parlivo
