#pragma once

#include <optional>
#include <string>

#include "platform/core/Value.h"
#include "platform/ui/Font.h"

namespace parlivo {

// Text measurement, date texts, the device identifier kept in the keychain, the device type and
// keychain access by key.
class UtilMethod {
  public:
    // The height of the text wrapped at `width` in the font, and the width of the text laid out
    // within `height` with no width limit; fractional, by the font model. An empty text is 0.
    static double getHeightWithWidth_text_font(double width, const std::string& text, const ui::Font& font);
    static double getWidthWithHeight_text_font(double height, const std::string& text, const ui::Font& font);

    // The date (seconds since 1970) as text in the format, in the device's locale and time
    // zone; a blank format (callers without one pass "") means "yyyy-MM-dd".
    static std::string getTimeStrWithFormatter_withDate(const std::string& format, double date);
    static std::string getTimeStrWithFormatter_withTime(const std::string& format, double time);

    // The device identifier: made once from the device's vendor identifier and kept in the
    // keychain item "com.parlivo.app.appinfo"; made and stored again when the item is gone.
    static std::string deviceUUId();
    static std::string deviceOnlyOriginalUUId();
    static bool deviceIsIphone();     // the model name contains "iPhone"
    static std::string deviceType();  // the model name

    // A generic-password item whose service and account are both the key, accessible after
    // the first unlock.
    static Value getKeychainQuery(const std::string& key);
    // Replaces the key's item with one holding the archived object. A failure is not reported.
    static void save_data(const std::string& key, const Value& object);
    // The unarchived object of the key's item; none when there is no item or it cannot be read.
    static std::optional<Value> load(const std::string& key);
    static void delete_(const std::string& key);
};

}  // namespace parlivo
