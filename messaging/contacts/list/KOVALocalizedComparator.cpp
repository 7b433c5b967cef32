/*
 * Builds a three-way text comparator around an ICU collator for the default locale as it is when
 * the function is called.
 */
#include "messaging/contacts/list/KOVALocalizedComparator.h"

#include <memory>

#include <unicode/coll.h>
#include <unicode/locid.h>

namespace parlivo {

KOVAGroupComparator localizedComparator() {
    UErrorCode status = U_ZERO_ERROR;
    std::shared_ptr<icu::Collator> collator(icu::Collator::createInstance(icu::Locale::getDefault(), status));
    if (U_FAILURE(status)) {
        collator.reset();
    }
    // The lambda holds the collator by shared pointer, so copies of the comparator share one;
    // without a collator, byte order decides.
    return [collator](const Value& one, const Value& other) {
        const auto a = one.is_string() ? one.get<std::string>() : std::string();
        const auto b = other.is_string() ? other.get<std::string>() : std::string();
        if (!collator) {
            return a.compare(b) < 0 ? -1 : (a == b ? 0 : 1);
        }
        UErrorCode compareStatus = U_ZERO_ERROR;
        return static_cast<int>(collator->compareUTF8(a, b, compareStatus));
    };
}

}  // namespace parlivo
