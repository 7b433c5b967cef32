#pragma once

#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

#include "messaging/spelling/KOVAPinyinConverter.h"

namespace parlivo {

// A name's spelling: the full romanisation and the initials, both lower case.
struct SpellingUnit {
    std::string fullSpelling;   // archive key "f"
    std::string shortSpelling;  // archive key "s"

    bool operator==(const SpellingUnit&) const = default;
};

// Spellings of display names, cached per exact text for the run and read at start from the
// archive "sc" in the documents folder. Safe from any thread.
class KOVASpellingCenter {
  public:
    static std::shared_ptr<KOVASpellingCenter> sharedCenter();
    // A centre over its own converter and cache file (tests and benchmarks).
    KOVASpellingCenter(std::shared_ptr<KOVAPinyinConverter> converter, std::string filepath);

    // None for an empty or missing text. A spelling with both parts is cached.
    std::optional<SpellingUnit> spellingForString(const std::optional<std::string>& source);
    // The first character of the full spelling; none when it is empty.
    std::optional<std::string> firstLetter(const std::optional<std::string>& input);
    // Uncached: each unit's romanisation appended, its first character to the initials.
    SpellingUnit calcSpellingOfString(const std::string& source) const;
    // Writes the cache (emptied first once it holds 5,000 entries or more) atomically.
    void saveSpellingCache();

    const std::string& filepath() const { return filepath_; }
    std::size_t cachedCount() const;

  private:
    const std::shared_ptr<KOVAPinyinConverter> converter_;
    const std::string filepath_;
    mutable std::mutex mutex_;
    std::map<std::string, SpellingUnit> spellingCache_;
};

}  // namespace parlivo
