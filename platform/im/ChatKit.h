#pragma once

#include <memory>
#include <mutex>
#include <optional>
#include <string>

#include "platform/im/ImSession.h"

namespace parlivo {

// What the chat kit shows for a user or a team.
struct ChatKitInfo {
    std::string infoId;
    std::string showName;
    std::string avatarUrlString;
    std::string avatarImageName;
};

// The application's answers to the chat kit's questions about names and avatars. Every
// question is optional: without an answer the kit shows the bare id.
class ChatKitDataProvider {
  public:
    virtual ~ChatKitDataProvider() = default;
    virtual std::optional<ChatKitInfo> infoByUser_inSession(const std::string& userId,
                                                            const std::optional<ImSession>& session) {
        (void)userId;
        (void)session;
        return std::nullopt;
    }
    virtual std::optional<ChatKitInfo> infoByTeam(const std::string& teamId) {
        (void)teamId;
        return std::nullopt;
    }
};

// The chat user-interface kit's shared settings: the data provider it asks.
class ChatKit {
  public:
    static ChatKit& shared();

    void setProvider(std::shared_ptr<ChatKitDataProvider> provider);
    std::shared_ptr<ChatKitDataProvider> provider() const;

  private:
    ChatKit() = default;
    mutable std::mutex mutex_;
    std::shared_ptr<ChatKitDataProvider> provider_;
};

}  // namespace parlivo
