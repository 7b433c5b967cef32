/*
 * Looks up one dictionary entry and returns it as text.
 */
#include "foundation/text/NSDictionarysafeObjectForKeyValue.h"

namespace parlivo::NSDictionarysafeObjectForKeyValue {

std::string safeObjectForKey(const Value& dictionary, const std::string& key) {
    if (!dictionary.is_object()) {
        return "";
    }
    auto found = dictionary.find(key);
    // The end test must come first, as a missing key leaves nothing to dereference.
    if (found == dictionary.end() || found->is_null()) {
        return "";
    }
    return valueDescription(*found);
}

}  // namespace parlivo::NSDictionarysafeObjectForKeyValue
