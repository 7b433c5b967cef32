/*
 * Lists the connected clients and finds the live ones by account, sign-in or device name. Entries
 * are weak, but what a query hands out is a shared pointer, so the client stays alive while the
 * caller uses it.
 */
#include "platform/im/ImServiceClients.h"

namespace parlivo {

void ImServiceClients::connect(std::weak_ptr<ImClientNotices> client, std::string clientId, int clientType) {
    std::lock_guard lock(mutex_);
    // Dead entries are swept only here, so the queries must skip those that expire between two
    // connects.
    std::erase_if(entries_, [](const Entry& each) { return each.notices.expired(); });
    entries_.push_back({std::move(client), std::move(clientId), clientType});
}

std::vector<ImConnectedClient> ImServiceClients::of(const std::optional<std::string>& account) const {
    std::vector<ImConnectedClient> live;
    {
        std::lock_guard lock(mutex_);
        for (const auto& each : entries_) {
            if (auto notices = each.notices.lock()) {
                live.push_back({std::move(notices), each.clientId, each.clientType});
            }
        }
    }
    // Filtered outside the lock: the device's login state has a lock of its own.
    if (account) {
        std::erase_if(live, [&](const ImConnectedClient& client) {
            return client.notices->currentAccount() != *account;
        });
    }
    return live;
}

std::vector<ImConnectedClient> ImServiceClients::signedIn(const std::string& account) const {
    auto clients = of(account);
    // Works on the copy from of(), so no lock is held while a client is asked.
    std::erase_if(clients, [](const ImConnectedClient& client) { return !client.notices->isSignedIn(); });
    return clients;
}

std::shared_ptr<ImClientNotices> ImServiceClients::named(const std::string& clientId) const {
    std::lock_guard lock(mutex_);
    for (const auto& each : entries_) {
        if (each.clientId == clientId) {
            // An expired entry does not end the search, since a later one may carry the same name.
            if (auto notices = each.notices.lock()) {
                return notices;
            }
        }
    }
    return nullptr;
}

}  // namespace parlivo
