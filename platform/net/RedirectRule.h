#pragma once

#include <string>

namespace parlivo {

// Which redirects a transfer follows on its own, after the client's redirect hook (when it has
// one) let them through.
struct RedirectRule {
    // One more fails the transfer with kHttpErrorTooManyRedirects.
    int maxRedirects = 16;
    // Only to the server the transfer is on: the same scheme, host and port (a port left out is
    // the scheme's default), or from http on port 80 to https on port 443 of the same host. A
    // redirect elsewhere fails the transfer (kHttpErrorBadServerResponse) rather than take its
    // request, body and all, to a server it was not meant for.
    bool sameHostOnly = false;

    // Whether a transfer on `from` may follow a redirect to `to` (both absolute addresses).
    bool allows(const std::string& from, const std::string& to) const;
};

// A few redirects, all on the server the transfer was sent to: for clients that fetch addresses
// handed to them by others (message files, packages, pictures) or read a server of others.
inline constexpr RedirectRule kSameHostRedirects{5, true};

}  // namespace parlivo
