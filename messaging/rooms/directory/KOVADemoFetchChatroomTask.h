#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "messaging/rooms/directory/KOVADemoServiceTask.h"

namespace parlivo {

struct ImChatroom;

// The directory server's room list. The handler gets an error and no rooms, or no error and
// the rooms in display order (possibly none).
class KOVADemoFetchChatroomTask : public KOVADemoServiceTask {
  public:
    using Rooms = std::vector<std::shared_ptr<ImChatroom>>;
    using Handler =
        std::function<void(const std::optional<KOVADemoError>& error, const std::optional<Rooms>& rooms)>;

    explicit KOVADemoFetchChatroomTask(Handler handler) : handler(std::move(handler)) {}

    HttpRequest taskRequest() const override;
    void onGetResponse_error(const std::optional<Value>& reply,
                             const std::optional<KOVADemoError>& error) override;

    const Handler handler;
};

}  // namespace parlivo
