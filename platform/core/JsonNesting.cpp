#include "platform/core/JsonNesting.h"

namespace parlivo {

bool nestsDeeperThan(std::string_view json, int limit) {
    int depth = 0;
    bool inString = false;
    bool escaped = false;
    for (const char byte : json) {
        if (inString) {
            if (escaped) {
                escaped = false;
            } else if (byte == '\\') {
                escaped = true;
            } else if (byte == '"') {
                inString = false;
            }
        } else if (byte == '"') {
            inString = true;
        } else if (byte == '[' || byte == '{') {
            if (++depth > limit) {
                return true;
            }
        } else if (byte == ']' || byte == '}') {
            --depth;
        }
    }
    return false;
}

Value parseBoundedJson(std::string_view json) {
    if (nestsDeeperThan(json, kMaxJsonNesting)) {
        return Value(Value::value_t::discarded);
    }
    return Value::parse(json, nullptr, false);
}

}  // namespace parlivo
