/*
 * Measures JSON nesting with loops rather than recursion, once over raw text and once over a built
 * value, and refuses over-deep text before it reaches the parser.
 */
#include "platform/core/JsonNesting.h"

#include <utility>
#include <vector>

namespace parlivo {

bool nestsDeeperThan(std::string_view json, int limit) {
    int depth = 0;
    bool inString = false;
    bool escaped = false;
    for (const char byte : json) {
        if (inString) {
            // The byte after a backslash is skipped whatever it is, so in "a\\" the second
            // backslash escapes nothing and the next quote ends the string.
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
            // Counted before the test: with limit 2, [[1]] passes and a third open bracket answers
            // true.
            if (++depth > limit) {
                return true;
            }
        } else if (byte == ']' || byte == '}') {
            --depth;
        }
    }
    return false;
}

bool valueNestsDeeperThan(const Value& value, int limit) {
    // Each array or object still to read, with its depth.
    std::vector<std::pair<const Value*, int>> pending{{&value, 1}};
    while (!pending.empty()) {
        const auto [current, depth] = pending.back();
        pending.pop_back();
        // Scalars are dropped before the depth test, so with limit 1 [5] passes and [[]] does not.
        if (!current->is_structured()) {
            continue;
        }
        if (depth > limit) {
            return true;
        }
        for (const auto& member : *current) {
            pending.emplace_back(&member, depth + 1);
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
