/*
 * Signs request parameters so that the server can recompute the digest from what it receives. Keys
 * are put in a fixed order, joined with their values as text, closed with the signing constant and
 * hashed. The order must match the server's, or the signatures differ.
 */
#include "api/SignRequestParameters.h"

#include <algorithm>
#include <memory>
#include <vector>

#include <unicode/coll.h>
#include <unicode/locid.h>

#include "foundation/text/NSStringAES.h"
#include "platform/core/DeviceSettings.h"
#include "platform/core/Settings.h"

namespace parlivo {

namespace {

// The platform's localized case-insensitive order: letters without regard to case, "_"
// before digits and letters, a key before the longer keys it begins.
std::vector<std::string> sortedKeys(const Value& parameters) {
    std::vector<std::string> keys;
    for (const auto& [key, value] : parameters.items()) {
        keys.push_back(key);
    }
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<icu::Collator> collator(icu::Collator::createInstance(
        icu::Locale::createFromName(DeviceSettings::localeId().c_str()), status));
    // Without a collator for the locale the keys fall back to plain byte order, in which capitals
    // come before small letters.
    if (U_FAILURE(status) || !collator) {
        std::sort(keys.begin(), keys.end());
        return keys;
    }
    // Secondary strength ignores case but still tells accented letters apart.
    collator->setStrength(icu::Collator::SECONDARY);
    // Keys that differ only in case compare as equal; the stable sort leaves them in the order the
    // object gave them.
    std::stable_sort(keys.begin(), keys.end(), [&collator](const std::string& a, const std::string& b) {
        UErrorCode compareStatus = U_ZERO_ERROR;
        return collator->compareUTF8(a, b, compareStatus) == UCOL_LESS;
    });
    return keys;
}

}  // namespace

Value signRequestParameters(const Value& parameters) {
    Value signedParameters = Value::object();
    std::string digested;
    if (parameters.is_object()) {
        for (const auto& key : sortedKeys(parameters)) {
            const Value& value = parameters.at(key);
            const std::string valueText = value.is_null() ? std::string() : valueDescription(value);
            // The digest and the outgoing parameters share one valueText, so what is signed is
            // what is sent. For loginName "tom" and password "x" the text is
            // "loginName=tompassword=x".
            digested += key + "=" + valueText;
            signedParameters[key] = valueText;
        }
    }
    digested += Settings::shared().text(kContentSignKeySetting, "");
    // Added last, so the digest does not cover itself.
    signedParameters["sign"] = NSStringAES::MD5String(digested);
    return signedParameters;
}

}  // namespace parlivo
