#pragma once

#include <memory>

namespace parlivo {

// The content of a notification message.
class ImNotificationContent {
  public:
    virtual ~ImNotificationContent() = default;
};

// A change in a team (members joined or left, the team was renamed …), by operation type.
class ImTeamNotificationContent : public ImNotificationContent {
  public:
    int operationType = 0;
};

// A notification message of a conversation, which the client's configuration delegate may
// ask it to drop.
struct ImNotificationObject {
    std::shared_ptr<ImNotificationContent> content;
};

}  // namespace parlivo
