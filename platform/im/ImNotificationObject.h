#pragma once

#include <memory>

#include "platform/im/ImMessageObject.h"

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
class ImNotificationObject : public ImMessageObject {
  public:
    ImNotificationObject() = default;
    explicit ImNotificationObject(std::shared_ptr<ImNotificationContent> content)
        : content(std::move(content)) {}

    std::shared_ptr<ImNotificationContent> content;

    int type() const override { return kImMessageTypeNotification; }
    // {"team": YES, "operationType": n} for a team notification, else an empty dictionary.
    Value encode() const override;
    static std::shared_ptr<ImNotificationObject> read(const Value& fields);
};

}  // namespace parlivo
