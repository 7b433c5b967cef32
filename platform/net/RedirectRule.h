#pragma once

#include <string>

namespace parlivo {

// Which redirects a transfer follows on its own, after the client's redirect hook (when it has
// one) let them through.
struct RedirectRule {
    // One more fails the transfer with kHttpErrorTooManyRedirects.
    int maxRedirects = 16;
    // Only to the host the transfer is on, and never from https to http: a redirect elsewhere
    // fails the transfer (kHttpErrorBadServerResponse) rather than take its request, body and
    // all, to a server it was not meant for.
    bool sameHostOnly = false;

    // Whether a transfer on `from` may follow a redirect to `to` (both absolute addresses).
    bool allows(const std::string& from, const std::string& to) const;
};

// A few redirects, all on the host the transfer was sent to: for clients that fetch addresses
// handed to them by others (message files, packages).
inline constexpr RedirectRule kSameHostRedirects{5, true};

}  // namespace parlivo
