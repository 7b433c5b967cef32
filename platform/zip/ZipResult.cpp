/*
 * Turns the outcome of a zip operation into one log line: the status gives the fixed wording, and
 * the entry and detail follow, escaped, when they are not empty.
 */
#include "platform/zip/ZipResult.h"

#include <utility>

namespace parlivo {

const char* zipStatusName(ZipStatus status) {
    // Without a default case the compiler can warn when a status is added but not worded here; the
    // text after the switch serves only values outside the enum.
    switch (status) {
        case ZipStatus::Ok:
            return "ok";
        case ZipStatus::CannotOpen:
            return "cannot open the archive";
        case ZipStatus::NotOpen:
            return "no archive is open";
        case ZipStatus::NoEntries:
            return "the archive has no entries";
        case ZipStatus::UnsafeEntry:
            return "unsafe entry";
        case ZipStatus::TooManyEntries:
            return "too many entries";
        case ZipStatus::TooLarge:
            return "too much uncompressed data";
        case ZipStatus::TooDeep:
            return "nested too deep";
        case ZipStatus::Unsupported:
            return "unsupported entry";
        case ZipStatus::Corrupt:
            return "corrupt archive";
        case ZipStatus::CannotWrite:
            return "cannot write";
        case ZipStatus::CannotRead:
            return "cannot read";
    }
    return "unknown";
}

namespace {

// Entry names come from the archive, in the entry and in the detail: control bytes are shown
// escaped, so a name cannot break or forge a log line.
std::string printable(const std::string& name) {
    static constexpr char kHexDigits[] = "0123456789abcdef";
    std::string text;
    text.reserve(name.size());
    for (const char c : name) {
        // The cast keeps bytes from 0x80 up above the control range where char is signed, so UTF-8
        // names pass unchanged, while a newline (0x0a) becomes \x0a.
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x20 || byte == 0x7f) {
            text += "\\x";
            text += kHexDigits[byte >> 4];
            text += kHexDigits[byte & 0xf];
        } else {
            text += c;
        }
    }
    return text;
}

}  // namespace

std::string ZipResult::description() const {
    std::string text = zipStatusName(status);
    if (!entry.empty()) {
        text += " \"" + printable(entry) + "\"";
    }
    if (!detail.empty()) {
        text += ": " + printable(detail);
    }
    return text;
}

ZipResult ZipResult::failure(ZipStatus status, std::string detail, std::string entry) {
    // The entry comes last as a parameter, where it can be left out, but before the detail in the
    // struct, so the two swap places here.
    return ZipResult{status, std::move(entry), std::move(detail)};
}

}  // namespace parlivo
