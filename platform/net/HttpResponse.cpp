/*
 * Reads meaning out of a reply's stored header fields. The media type and body length go through
 * one case-blind lookup that scans the list anew, so the first of repeated fields counts for them.
 */
#include "platform/net/HttpResponse.h"

#include <algorithm>
#include <cctype>
#include <charconv>

#include "platform/core/Text.h"
#include "platform/core/Value.h"

namespace parlivo {

namespace {

bool equalsIgnoringCase(std::string_view a, std::string_view b) {
    // Sizes are compared first, since this form of std::equal would read past a shorter b.
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) ==
                      std::tolower(static_cast<unsigned char>(y));
           });
}

}  // namespace

std::optional<std::string> HttpResponse::header(std::string_view name) const {
    for (const auto& [field, value] : headerFields) {
        if (equalsIgnoringCase(field, name)) {
            return value;
        }
    }
    return std::nullopt;
}

Value HttpResponse::allHeaderFields() const {
    Value fields = Value::object();
    for (const auto& [field, value] : headerFields) {
        fields[field] = value;
    }
    return fields;
}

std::string HttpResponse::mimeType() const {
    const auto contentType = header("Content-Type");
    if (!contentType) {
        return {};
    }
    // With no semicolon, find gives npos and the whole value is kept; "Text/HTML; charset=utf-8"
    // ends as "text/html".
    std::string type = text::trimmed(contentType->substr(0, contentType->find(';')));
    std::transform(type.begin(), type.end(), type.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return type;
}

std::int64_t HttpResponse::expectedContentLength() const {
    const auto length = header("Content-Length");
    if (!length) {
        return -1;
    }
    const std::string digits = text::trimmed(*length);
    std::int64_t value = -1;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
    // The digits must fill the whole text: "12, 12" stops at the comma, "-5" is negative and an
    // overflow sets error, so each gives -1.
    return error == std::errc() && end == digits.data() + digits.size() && value >= 0 ? value : -1;
}

}  // namespace parlivo
