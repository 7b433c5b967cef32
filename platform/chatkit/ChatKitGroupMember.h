#pragma once

#include <string>

#include "platform/ui/Image.h"

namespace parlivo {

// A row of the kit's grouped member lists (a friend, a team): its id, the name shown and the
// avatar, a remote address (empty: none) over a local picture (null: none).
class ChatKitGroupMember {
  public:
    virtual ~ChatKitGroupMember() = default;
    virtual std::string memberId() const = 0;
    virtual std::string showName() const = 0;
    virtual std::string avatarUrl() const { return {}; }
    virtual ui::ImagePtr avatarImage() const { return nullptr; }
};

}  // namespace parlivo
