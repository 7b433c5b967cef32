#pragma once

#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Value.h"

namespace parlivo {

// Server addresses and service keys, read from a JSON settings file (the sandbox's
// "settings.json", or the file named by --settings). Each setting defaults to its built-in
// value, which the code that uses it passes in: the file only overrides.
class Settings {
  public:
    static Settings& shared();

    enum class IfMissing { UseBuiltIns, Fail };
    // Loads the file; a missing file means every setting has its built-in value, or is an error
    // (std::runtime_error) with IfMissing::Fail. A file that is not a JSON object, a value that
    // is not a text (null keeps the built-in value), or a value of one of `addressKeys` that is
    // not an http or https address with a host, is an error naming the key rather than silently
    // ignored; a failed load keeps what was loaded before.
    void load(const std::string& path, IfMissing ifMissing = IfMissing::UseBuiltIns,
              const std::vector<std::string>& addressKeys = {});
    std::string path() const;
    bool fileExists() const;
    // The keys held (from the file, or set) that are not among `known`, sorted: a name written
    // wrong in the file, which would silently leave its setting at the built-in value.
    std::vector<std::string> unknownKeys(const std::vector<std::string>& known) const;

    std::string text(const std::string& key, const std::string& builtIn) const;
    Value value(const std::string& key, const Value& builtIn) const;
    // Tests point the servers at 127.0.0.1 through this.
    void set(const std::string& key, Value value);

    // The default settings file of the current sandbox.
    static std::string defaultPath();
    // Whether the text is an http or https address with a host, as the address settings must be.
    static bool isWebAddress(std::string_view address);

  private:
    // Servers are looked up from transfer threads while tests may still set them.
    mutable std::mutex mutex_;
    std::string path_;
    bool loadedFromFile_ = false;
    Value values_ = Value::object();
};

}  // namespace parlivo
