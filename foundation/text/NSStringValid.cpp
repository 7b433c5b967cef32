/*
 * Checks form input and reads the device's network addresses. A text is checked by its length,
 * against a set of permitted characters, or with a regular expression that has to cover all of it.
 * Each expression is compiled on the first call of its function and kept for later ones, while a
 * new matcher is made for every text. The address part gathers the interface list into a keyed
 * dictionary, from which getIPAddress picks one entry by a fixed order.
 */
#include "foundation/text/NSStringValid.h"

#include <array>
#include <memory>
#include <stdexcept>

#include <arpa/inet.h>
#include <ifaddrs.h>
#include <net/if.h>
#include <netinet/in.h>
#include <unicode/regex.h>
#include <unicode/unistr.h>

#include "platform/core/Text.h"

namespace parlivo::NSStringValid {

namespace {

// When this throws, the caller's static pattern stays uninitialized, so the next call compiles it
// again.
std::unique_ptr<icu::RegexPattern> compilePattern(const char* pattern) {
    UErrorCode status = U_ZERO_ERROR;
    UParseError parseError;
    std::unique_ptr<icu::RegexPattern> compiled(
        icu::RegexPattern::compile(icu::UnicodeString::fromUTF8(pattern), parseError, status));
    if (U_FAILURE(status)) {
        // The patterns are fixed texts of this file: a failure is a programming error.
        throw std::logic_error(std::string("bad pattern: ") + pattern);
    }
    return compiled;
}

// Whether the whole text matches the pattern, as the platform's "MATCHES" predicate tests it.
bool matchesWhole(const icu::RegexPattern& pattern, const std::string& text) {
    UErrorCode status = U_ZERO_ERROR;
    const icu::UnicodeString subject = icu::UnicodeString::fromUTF8(text);
    std::unique_ptr<icu::RegexMatcher> matcher(pattern.matcher(subject, status));
    // An engine error counts as no match, so the text is refused instead of the error reaching the
    // form.
    if (U_FAILURE(status)) {
        return false;
    }
    const bool matched = matcher->matches(status);
    return U_SUCCESS(status) && matched;
}

// Whether every character (code point) of `text` occurs in `allowed`.
bool consistsOf(const std::string& text, const std::string& allowed) {
    const icu::UnicodeString characters = icu::UnicodeString::fromUTF8(text);
    const icu::UnicodeString allowedCharacters = icu::UnicodeString::fromUTF8(allowed);
    // The index moves by whole code points. An emoji takes two UTF-16 units, and a step of one
    // unit would land in its second half.
    for (int32_t index = 0; index < characters.length(); index = characters.moveIndex32(index, 1)) {
        if (allowedCharacters.indexOf(characters.char32At(index)) < 0) {
            return false;
        }
    }
    return true;
}

}  // namespace

bool validateMobile(const std::string& text) {
    return text::utf16Length(text) == 11;
}

bool validateEmail(const std::string& text) {
    static const auto pattern = compilePattern("[A-Z0-9a-z._%+-]+@[A-Za-z0-9.-]+\\.[A-Za-z]{2,4}");
    return matchesWhole(*pattern, text);
}

bool validatePassword(const std::string& text) {
    const std::size_t length = text::utf16Length(text);
    return length >= 6 && length <= 20;
}

bool validateNumber(const std::string& text) {
    return consistsOf(text, "0123456789");
}

bool validateIsFitText_compareStr(const std::string& text, const std::string& compareStr) {
    return consistsOf(text, compareStr);
}

bool isChinese(const std::string& text) {
    static const auto pattern = compilePattern("(^[一-龥]+$)");
    return matchesWhole(*pattern, text);
}

std::optional<Value> getIPAddresses() {
    ifaddrs* interfaces = nullptr;
    if (getifaddrs(&interfaces) != 0) {
        return std::nullopt;
    }
    // The owner frees the list on every way out, so the entries and their names must not be used
    // after this function returns.
    std::unique_ptr<ifaddrs, decltype(&freeifaddrs)> owner(interfaces, &freeifaddrs);

    Value addresses = Value::object();
    for (const ifaddrs* entry = interfaces; entry != nullptr; entry = entry->ifa_next) {
        // An interface may come without an address, so the null test has to precede any reading of
        // the address family.
        if (entry->ifa_addr == nullptr || (entry->ifa_flags & IFF_UP) == 0 ||
            (entry->ifa_flags & IFF_LOOPBACK) != 0) {
            continue;
        }
        // The IPv6 length is the larger of the two, so one buffer serves both families.
        char address[INET6_ADDRSTRLEN] = {};
        const char* family = nullptr;
        if (entry->ifa_addr->sa_family == AF_INET) {
            const auto* ipv4 = reinterpret_cast<const sockaddr_in*>(entry->ifa_addr);
            if (inet_ntop(AF_INET, &ipv4->sin_addr, address, sizeof address) != nullptr) {
                family = "ipv4";
            }
        } else if (entry->ifa_addr->sa_family == AF_INET6) {
            const auto* ipv6 = reinterpret_cast<const sockaddr_in6*>(entry->ifa_addr);
            if (inet_ntop(AF_INET6, &ipv6->sin6_addr, address, sizeof address) != nullptr) {
                family = "ipv6";
            }
        }
        // The family stays null for other kinds of address and for a failed conversion, and such
        // entries are left out.
        if (family != nullptr) {
            // A repeated key overwrites: with two IPv6 addresses on one interface, the one listed
            // last remains.
            addresses[text::format("%s/%s", entry->ifa_name, family)] = address;
        }
    }
    if (addresses.empty()) {
        return std::nullopt;
    }
    return addresses;
}

std::string getIPAddress(bool preferIPv4) {
    // The interface outranks the family: with IPv4 preferred, an IPv6 address on "en0" is still
    // taken before an IPv4 address on "pdp_ip0".
    static constexpr std::array<const char*, 4> kIPv4First = {"en0/ipv4", "en0/ipv6", "pdp_ip0/ipv4",
                                                              "pdp_ip0/ipv6"};
    static constexpr std::array<const char*, 4> kIPv6First = {"en0/ipv6", "en0/ipv4", "pdp_ip0/ipv6",
                                                              "pdp_ip0/ipv4"};
    const auto addresses = getIPAddresses();
    if (addresses) {
        for (const char* key : preferIPv4 ? kIPv4First : kIPv6First) {
            auto found = addresses->find(key);
            if (found != addresses->end()) {
                return found->get<std::string>();
            }
        }
    }
    return "0.0.0.0";
}

}  // namespace parlivo::NSStringValid
