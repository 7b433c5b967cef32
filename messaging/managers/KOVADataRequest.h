#pragma once

#include <memory>
#include <string>
#include <vector>

namespace parlivo {

// Fetches the profiles of the accounts the chat kit met without one, ten at a time and one
// fetch at a time, and tells the kit which users arrived so that its screens ask again.
class KOVADataRequest : public std::enable_shared_from_this<KOVADataRequest> {
  public:
    // Queues each account not waiting already, then starts fetching.
    void requestUserIds(const std::vector<std::string>& userIds);

    const std::vector<std::string>& requstUserIdArray() const { return requstUserIdArray_; }
    bool isRequesting() const { return isRequesting_; }

  private:
    // Sends the next batch unless one is under way or nothing waits.
    void request();
    // Drops the fetched accounts from the waiting list, whether the fetch succeeded or not.
    void afterReuquest(const std::vector<std::string>& userIds);

    std::vector<std::string> requstUserIdArray_;
    bool isRequesting_ = false;
};

}  // namespace parlivo
