#pragma once

#include <memory>

#include "messaging/history/KOVARemoteSessionDelegate.h"
#include "platform/chatkit/ChatKitMessageProvider.h"
#include "platform/im/ImSession.h"

namespace parlivo {

// The chat kit's pages from the cloud history of one conversation: each page the `limit`
// messages before the oldest shown (the newest for the first page), oldest first.
class ZYNRemoteMessageDataProvider : public ChatKitMessageProvider,
                                     public std::enable_shared_from_this<ZYNRemoteMessageDataProvider> {
  public:
    ZYNRemoteMessageDataProvider(ImSession session, int limit)
        : session_(std::move(session)), limit_(limit) {}

    void pullDown_handler(const std::shared_ptr<ImMessage>& firstMessage, Handler handler) override;
    void remoteFetchMessage_handler(const std::shared_ptr<ImMessage>& message, Handler handler);

    const ImSession& session() const { return session_; }
    int limit() const { return limit_; }
    void setDelegate(std::weak_ptr<KOVARemoteSessionDelegate> delegate) { delegate_ = std::move(delegate); }

  private:
    ImSession session_;
    int limit_;
    std::weak_ptr<KOVARemoteSessionDelegate> delegate_;
};

}  // namespace parlivo
