#pragma once

#include <memory>

#include "messaging/chat/KOVASessionConfig.h"
#include "messaging/history/KOVARemoteSessionDelegate.h"
#include "messaging/history/ZYNRemoteMessageDataProvider.h"

namespace parlivo {

// The cloud history's answers to the kit: the chat's, with its messages from the cloud, 20 a
// page, and no input bar, unplayed marks or read receipts.
class KOVARemoteSessionConfig : public KOVASessionConfig {
  public:
    // The chat's configuration without a session of its own: it has no input panel to hide
    // items of.
    explicit KOVARemoteSessionConfig(const ImSession& session);

    const std::shared_ptr<ZYNRemoteMessageDataProvider>& provider() const { return provider_; }
    // Passed on to the provider.
    void setDelegate(std::weak_ptr<KOVARemoteSessionDelegate> delegate);

    std::shared_ptr<ChatKitMessageProvider> messageDataProvider() override { return provider_; }
    bool disableAudioPlayedStatusIcon() override { return true; }
    bool disableInputView() override { return true; }
    bool shouldHandleReceipt() override { return false; }

  private:
    std::shared_ptr<ZYNRemoteMessageDataProvider> provider_;
};

}  // namespace parlivo
