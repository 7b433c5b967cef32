#pragma once

#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "platform/im/ImClientNotices.h"

namespace parlivo {

// A client the service has connected: what it may tell it, and the device's name and type.
struct ImConnectedClient {
    std::shared_ptr<ImClientNotices> notices;
    std::string clientId;
    int clientType = 0;
};

// The clients the messaging service has connected, held weakly, in the order they came.
class ImServiceClients {
  public:
    void connect(std::weak_ptr<ImClientNotices> client, std::string clientId, int clientType);
    // The live clients whose current account is `account` (every live client for none).
    std::vector<ImConnectedClient> of(const std::optional<std::string>& account) const;
    // Those of them signed in.
    std::vector<ImConnectedClient> signedIn(const std::string& account) const;
    // The live client of that name; none when it is gone.
    std::shared_ptr<ImClientNotices> named(const std::string& clientId) const;

  private:
    struct Entry {
        std::weak_ptr<ImClientNotices> notices;
        std::string clientId;
        int clientType = 0;
    };

    mutable std::mutex mutex_;
    std::vector<Entry> entries_;
};

}  // namespace parlivo
