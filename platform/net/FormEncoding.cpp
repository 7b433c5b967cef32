/*
 * Turns a parameters dictionary into the text of a query or form body. A recursive walk carries
 * the growing name down through nested values and writes a pair at each leaf, where name and
 * brackets are escaped together, once. Empty dictionaries and lists have no leaf and leave no
 * pair.
 */
#include "platform/net/FormEncoding.h"

#include <cctype>

namespace parlivo::formencoding {

namespace {

bool staysUnescaped(unsigned char c) {
    return std::isalnum(c) || c == '-' || c == '.' || c == '_' || c == '~' || c == '/';
}

// For {"a": {"b": [1, 2]}} the name grows to a[b][], giving a%5Bb%5D%5B%5D=1&a%5Bb%5D%5B%5D=2.
void appendPairs(const std::string& name, const Value& value, std::string& out) {
    if (value.is_object()) {
        for (const auto& [key, nested] : value.items()) {
            appendPairs(name + "[" + key + "]", nested, out);
        }
        return;
    }
    if (value.is_array()) {
        for (const auto& nested : value) {
            appendPairs(name + "[]", nested, out);
        }
        return;
    }
    if (!out.empty()) {
        out += '&';
    }
    out += percentEscaped(name);
    out += '=';
    if (!value.is_null()) {
        out += percentEscaped(valueDescription(value));
    }
}

}  // namespace

std::string percentEscaped(std::string_view text) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string escaped;
    escaped.reserve(text.size());
    for (const char byte : text) {
        // Unsigned, because isalnum is undefined for negative values and the shift below must give
        // 0 to 15: byte 0xC3 becomes %C3.
        const auto c = static_cast<unsigned char>(byte);
        if (staysUnescaped(c)) {
            escaped += byte;
        } else {
            escaped += '%';
            escaped += kHex[c >> 4];
            escaped += kHex[c & 0x0F];
        }
    }
    return escaped;
}

std::string queryString(const Value& parameters) {
    std::string query;
    if (parameters.is_object()) {
        for (const auto& [name, value] : parameters.items()) {
            appendPairs(name, value, query);
        }
    }
    return query;
}

std::string urlWithQuery(const std::string& url, const Value& parameters) {
    const std::string query = queryString(parameters);
    if (query.empty()) {
        return url;
    }
    return url + (url.find('?') == std::string::npos ? "?" : "&") + query;
}

}  // namespace parlivo::formencoding
