/*
 * Measures text, formats dates and keeps a device identifier in the keychain. Saving, loading and
 * deleting build their query in one place, so an item written under a key is found again under
 * that key. The identifier path reads its stored item first and turns to the vendor identifier
 * only when no usable text is there, then writes the result back for later calls.
 */
#include "foundation/text/UtilMethod.h"

#include <limits>

#include "platform/core/DateFormatter.h"
#include "platform/core/Device.h"
#include "platform/core/Keychain.h"
#include "platform/core/KeyedArchiver.h"
#include "platform/core/Text.h"

namespace parlivo {

namespace {
constexpr const char* kAppInfoKey = "com.parlivo.app.appinfo";
constexpr const char* kOriginalUuidKey = "com.parlivo.app.orginalUUID";
// The "unbounded" side of a measurement: the largest single-precision value.
constexpr double kUnbounded = std::numeric_limits<float>::max();
}  // namespace

// The height is left open so that the given width alone decides where the text wraps.
double UtilMethod::getHeightWithWidth_text_font(double width, const std::string& text, const ui::Font& font) {
    return font.boundingSizeWithSize(text, {width, kUnbounded}).height;
}

double UtilMethod::getWidthWithHeight_text_font(double height, const std::string& text,
                                                const ui::Font& font) {
    return font.boundingSizeWithSize(text, {kUnbounded, height}).width;
}

std::string UtilMethod::getTimeStrWithFormatter_withDate(const std::string& format, double date) {
    return DateFormatter(text::isBlank(format) ? "yyyy-MM-dd" : format).stringFromDate(date);
}

std::string UtilMethod::getTimeStrWithFormatter_withTime(const std::string& format, double time) {
    return getTimeStrWithFormatter_withDate(format, time);
}

std::string UtilMethod::deviceUUId() {
    return deviceOnlyOriginalUUId();
}

std::string UtilMethod::deviceOnlyOriginalUUId() {
    // A failed read, a value that is not an object, a missing or non-text entry and a blank or
    // "null" text all fall through to making the identifier again.
    if (auto stored = load(kAppInfoKey); stored && stored->is_object()) {
        auto found = stored->find(kOriginalUuidKey);
        if (found != stored->end() && found->is_string()) {
            const auto& identifier = found->get_ref<const std::string&>();
            if (identifier != "null" && !text::isBlank(identifier)) {
                return identifier;
            }
        }
    }
    std::string identifier = Device::current().identifierForVendor();
    // This replaces the whole item, so any other entry kept in the same object is lost.
    save_data(kAppInfoKey, Value{{kOriginalUuidKey, identifier}});
    return identifier;
}

bool UtilMethod::deviceIsIphone() {
    return deviceType().find("iPhone") != std::string::npos;
}

std::string UtilMethod::deviceType() {
    return Device::current().model();
}

Value UtilMethod::getKeychainQuery(const std::string& key) {
    return Value{{keychain::kClass, keychain::kClassGenericPassword},
                 {keychain::kService, key},
                 {keychain::kAccount, key},
                 {keychain::kAccessible, keychain::kAccessibleAfterFirstUnlock}};
}

void UtilMethod::save_data(const std::string& key, const Value& object) {
    const Value query = getKeychainQuery(key);
    // The old item goes first, because the keychain refuses a second generic password with the
    // same service and account.
    Keychain::shared().deleteItem(query);
    Keychain::shared().add(query, KeyedArchiver::archivedDataWithRootObject(object));
}

std::optional<Value> UtilMethod::load(const std::string& key) {
    Data data;
    // Any status but success reads as none, not only a missing item.
    if (Keychain::shared().copyMatching(getKeychainQuery(key), data) != KeychainStatus::Success) {
        return std::nullopt;
    }
    return KeyedArchiver::unarchiveObjectWithData(data);
}

void UtilMethod::delete_(const std::string& key) {
    Keychain::shared().deleteItem(getKeychainQuery(key));
}

}  // namespace parlivo
