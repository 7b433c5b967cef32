/*
 * Sorts module names by a rank taken from the first word, then by the number after "MODULE" or,
 * for unranked names, by the locale's collation. Byte order decides what is left. The collator is
 * created once per sort and shared by its comparisons.
 */
#include "download/engine/ModuleNameOrder.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <memory>
#include <string_view>

#include <unicode/coll.h>
#include <unicode/locid.h>

#include "platform/core/DeviceSettings.h"

namespace parlivo {

namespace {

// Both constants follow the list in rankOf and must change with it: 1 is the index of "MODULE",
// and 6 is one past the last entry.
constexpr int kOtherRank = 6;
constexpr int kModuleRank = 1;

// Splits at single spaces: piece 1 of "MODULE 12 A" is "12", and piece 1 of "MODULE" is empty.
std::string_view piece(std::string_view name, std::size_t index) {
    for (std::size_t i = 0; i < index; ++i) {
        const std::size_t space = name.find(' ');
        if (space == std::string_view::npos) {
            return {};
        }
        name.remove_prefix(space + 1);
    }
    return name.substr(0, name.find(' '));
}

int rankOf(const std::string& name) {
    static constexpr std::array<std::string_view, 6> kRanked = {"BEFORE", "MODULE",  "REVIEW",
                                                                "WORD",   "READING", "PROJECT"};
    const auto found = std::find(kRanked.begin(), kRanked.end(), piece(name, 0));
    return found == kRanked.end() ? kOtherRank : static_cast<int>(found - kRanked.begin());
}

// The integer a number reading of the text gives: leading digits after an optional sign; 0
// when there are none.
std::int64_t leadingInteger(std::string_view text) {
    bool negative = false;
    if (!text.empty() && (text.front() == '-' || text.front() == '+')) {
        negative = text.front() == '-';
        text.remove_prefix(1);
    }
    std::int64_t value = 0;
    for (const char c : text) {
        // Stops while value * 10 + 9 still fits in 64 bits. "12a" gives 12.
        if (c < '0' || c > '9' || value > (INT64_MAX - 9) / 10) {
            break;
        }
        value = value * 10 + (c - '0');
    }
    return negative ? -value : value;
}

}  // namespace

std::vector<std::string> sortedModuleNames(std::vector<std::string> names) {
    UErrorCode status = U_ZERO_ERROR;
    const std::unique_ptr<icu::Collator> collator(icu::Collator::createInstance(
        icu::Locale::createFromName(DeviceSettings::localeId().c_str()), status));
    const bool hasCollator = U_SUCCESS(status) && collator;
    std::stable_sort(names.begin(), names.end(), [&](const std::string& a, const std::string& b) {
        const int rankA = rankOf(a);
        const int rankB = rankOf(b);
        if (rankA != rankB) {
            return rankA < rankB;
        }
        if (rankA == kModuleRank) {
            const std::int64_t numberA = leadingInteger(piece(a, 1));
            const std::int64_t numberB = leadingInteger(piece(b, 1));
            if (numberA != numberB) {
                return numberA < numberB;
            }
        }
        // Without a usable collator these names fall through to the byte comparison.
        if (rankA == kOtherRank && hasCollator) {
            UErrorCode compareStatus = U_ZERO_ERROR;
            return collator->compareUTF8(a, b, compareStatus) == UCOL_LESS;
        }
        // Keeps equal numbers in a definite order: "MODULE 02" and "MODULE 2" both read as 2, and
        // "MODULE 02" comes first.
        return a < b;
    });
    return names;
}

}  // namespace parlivo
