#pragma once

#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/core/MainLoop.h"
#include "platform/im/ImError.h"
#include "platform/im/ImServiceRequests.h"

namespace parlivo {

class ImLoginService;

// One client service's way to the messaging service: what it asks goes through
// ImServiceRequests for the account signed in on the device, and the answer to the asking
// device (its completion) runs on the main loop as the service's work. While held (a test's
// late answer) the answers wait, in order, and go on their way when released; what the service
// does meanwhile is not held.
class ImServiceDoor : public std::enable_shared_from_this<ImServiceDoor> {
  public:
    // Made shared (answers keep it alive). The account of `login` is the one asked for (none:
    // the caller names it).
    ImServiceDoor(std::shared_ptr<ImServiceRequests> service, std::string clientId,
                  std::weak_ptr<ImLoginService> login = {});

    ImServiceRequests& service() const { return *service_; }
    // The device's name in the service.
    const std::string& clientId() const { return clientId_; }
    // The account signed in on the device now; empty when none.
    std::string account() const;

    using Ask = std::function<std::optional<ImError>(ImServiceRequests& service, const std::string& account)>;
    using Complete = std::function<void(const std::optional<ImError>& error)>;
    // On the main loop's next turn, as service work under `operation`: not signed in when
    // `account` is empty, else the failure the service meets now, else what `ask` answers; then
    // `complete` (when set) gets it as the answer. `owner` is kept alive until then.
    void call(std::shared_ptr<const void> owner, const std::string& operation, std::string account, Ask ask,
              Complete complete);
    // As `call`, for the account signed in now.
    void call(std::shared_ptr<const void> owner, const std::string& operation, Ask ask, Complete complete);

    // The answer runs on the main loop's next turn, as service work under `operation`; held, it waits.
    void answer(const std::string& operation, std::function<void()> reply);
    // From within the service's work: the answer runs now; held, it waits.
    void answerHere(const std::string& operation, std::function<void()> reply);

    void hold();
    // The answers held go on the main loop, in the order they came.
    void release();

  private:
    // Keeps the answer while held; NO when it is to go now.
    bool keep(const std::string& operation, std::function<void()>& reply);

    const std::shared_ptr<ImServiceRequests> service_;
    const std::string clientId_;
    const std::weak_ptr<ImLoginService> login_;
    std::mutex mutex_;
    bool holding_ = false;
    std::vector<std::pair<std::string, std::function<void()>>> held_;  // operation, answer
};

}  // namespace parlivo
