/*
 * Turns a display name into its full romanisation and its initials, and keeps the results in a map
 * that a file carries from one run to the next. spellingForString looks in the map under the lock
 * and on a miss works the spelling out through the converter; firstLetter goes the same way. New
 * spellings reach the file when saveSpellingCache is called.
 */
#include "messaging/spelling/KOVASpellingCenter.h"

#include <spdlog/spdlog.h>
#include <unicode/unistr.h>

#include "platform/core/FileIo.h"
#include "platform/core/IcuText.h"
#include "platform/core/KeyedArchiver.h"
#include "platform/core/Sandbox.h"
#include "platform/core/SingleInstance.h"
#include "platform/core/Value.h"

namespace parlivo {

namespace {

constexpr std::size_t kMaxCachedSpellings = 4999;

// A file that cannot be read, or whose root is not an object, gives an empty map, and the
// spellings are then worked out again. An entry without both strings is skipped and the others are
// kept.
std::map<std::string, SpellingUnit> readCache(const std::string& path) {
    std::map<std::string, SpellingUnit> cache;
    std::optional<std::string> bytes;
    try {
        bytes = fileio::readFile(path);
    } catch (const std::exception&) {
        return cache;
    }
    const auto archive =
        bytes ? KeyedArchiver::unarchiveObjectWithData(Data(bytes->begin(), bytes->end())) : std::nullopt;
    if (!archive || !archive->is_object()) {
        return cache;
    }
    for (const auto& [name, unit] : archive->items()) {
        if (unit.is_object() && unit.value("f", Value()).is_string() &&
            unit.value("s", Value()).is_string()) {
            cache[name] = SpellingUnit{unit["f"].get<std::string>(), unit["s"].get<std::string>()};
        }
    }
    return cache;
}

}  // namespace

std::shared_ptr<KOVASpellingCenter> KOVASpellingCenter::sharedCenter() {
    return SingleInstance<KOVASpellingCenter>::get([] {
        return std::make_shared<KOVASpellingCenter>(KOVAPinyinConverter::sharedInstance(),
                                                    Sandbox::current().documentsPath() + "/sc");
    });
}

// The cache is read through the member filepath_, which is declared before it and so already set;
// the parameter has been moved from by then.
KOVASpellingCenter::KOVASpellingCenter(std::shared_ptr<KOVAPinyinConverter> converter, std::string filepath)
    : converter_(std::move(converter)),
      filepath_(std::move(filepath)),
      spellingCache_(readCache(filepath_)) {}

std::optional<SpellingUnit> KOVASpellingCenter::spellingForString(const std::optional<std::string>& source) {
    if (!source || source->empty()) {
        return std::nullopt;
    }
    // Held during the calculation too, so two threads asking for one new name do not both work it
    // out. calcSpellingOfString must not take this lock, which is not recursive.
    std::lock_guard lock(mutex_);
    const auto cached = spellingCache_.find(*source);
    if (cached != spellingCache_.end()) {
        return cached->second;
    }
    auto unit = calcSpellingOfString(*source);
    // Without a table both parts are empty; keeping that would hide the real spelling in later
    // runs.
    if (!unit.fullSpelling.empty() && !unit.shortSpelling.empty()) {
        spellingCache_.emplace(*source, unit);
    }
    return unit;
}

std::optional<std::string> KOVASpellingCenter::firstLetter(const std::optional<std::string>& input) {
    const auto spelling = spellingForString(input);
    if (!spelling || spelling->fullSpelling.empty()) {
        return std::nullopt;
    }
    const auto units = icu::UnicodeString::fromUTF8(spelling->fullSpelling);
    return toUtf8(units.tempSubString(0, 1));
}

// With the readings "zhang" and "san", 张三A gives "zhangsana" and "zsa". Lower case is applied at
// the end because units that pass through may be capitals.
SpellingUnit KOVASpellingCenter::calcSpellingOfString(const std::string& source) const {
    const auto units = icu::UnicodeString::fromUTF8(source);
    icu::UnicodeString full;
    icu::UnicodeString initials;
    for (int32_t at = 0; at < units.length(); ++at) {
        const char16_t unit = units.charAt(at);
        // No reading means either a unit outside the table or no table at all; inited below tells
        // the two apart, and without a table nothing is appended.
        if (const auto reading = converter_->reading(unit)) {
            if (!reading->empty()) {
                full.append(icu::UnicodeString::fromUTF8(*reading));
                initials.append(static_cast<UChar>(reading->front()));
            }
        } else if (converter_->inited()) {
            full.append(static_cast<UChar>(unit));  // passes through unchanged
            initials.append(static_cast<UChar>(unit));
        }
    }
    return SpellingUnit{toUtf8(full.toLower()), toUtf8(initials.toLower())};
}

void KOVASpellingCenter::saveSpellingCache() {
    std::lock_guard lock(mutex_);
    // The limit is tested here and not on insertion, so the map can grow past it during a run. At
    // 5,000 entries the map in memory is emptied as well, and an empty archive is written.
    if (spellingCache_.size() > kMaxCachedSpellings) {
        spellingCache_.clear();
    }
    Value archive = Value::object();
    for (const auto& [name, unit] : spellingCache_) {
        archive[name] = Value{{"f", unit.fullSpelling}, {"s", unit.shortSpelling}};
    }
    const auto data = KeyedArchiver::archivedDataWithRootObject(archive);
    try {
        // Mode 0600 keeps the names readable by the file's owner alone. A failed write is logged
        // and the map stays in memory for the next save.
        fileio::writeFileAtomically(filepath_, std::string(data.begin(), data.end()), 0600);
    } catch (const std::exception& error) {
        spdlog::error("spelling cache not written: {}", error.what());
    }
}

std::size_t KOVASpellingCenter::cachedCount() const {
    std::lock_guard lock(mutex_);
    return spellingCache_.size();
}

}  // namespace parlivo
