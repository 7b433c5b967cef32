#include "platform/im/ImFields.h"

namespace parlivo::imfields {

std::string text(const Value& fields, const char* key) {
    const Value& found = valueMember(fields, key);
    return found.is_string() ? found.get<std::string>() : std::string();
}

bool flag(const Value& fields, const char* key, bool fallback) {
    const Value& found = valueMember(fields, key);
    return found.is_boolean() ? found.get<bool>() : fallback;
}

}  // namespace parlivo::imfields
