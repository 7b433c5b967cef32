#pragma once

#include <memory>
#include <string>
#include <vector>

#include "messaging/history/KOVARemoteSessionConfig.h"
#include "messaging/history/KOVARemoteSessionDelegate.h"
#include "messaging/session/KOVASessionViewController.h"

namespace parlivo {

// "云消息记录": a conversation's messages as the service keeps them, 20 a page from the newest,
// in the chat screen made read-only: no input, no bar buttons, no menu, no receipts, no typing
// notices and no live messages; taps on messages open what they open in the chat.
class KOVASessionRemoteHistoryViewController : public KOVASessionViewController,
                                               public KOVARemoteSessionDelegate {
  public:
    explicit KOVASessionRemoteHistoryViewController(const ImSession& session);
    static std::shared_ptr<KOVASessionRemoteHistoryViewController> initWithSession(const ImSession& session) {
        return std::make_shared<KOVASessionRemoteHistoryViewController>(session);
    }

    void viewDidLoad() override;
    std::string sessionTitle() override { return "云消息记录"; }
    std::shared_ptr<ChatKitSessionConfig> sessionConfig() override { return config_; }
    std::vector<std::shared_ptr<PopupMenuItem>> menusItems(
        const std::shared_ptr<ImMessage>& message) override;
    // Messages sent or received elsewhere are not part of the cloud's pages.
    void uiAddMessages(const std::vector<std::shared_ptr<ImMessage>>& messages) override;
    void messageDataIsReady() override;

    void fetchRemoteDataError(const std::optional<ImError>& error) override;

  private:
    std::shared_ptr<KOVARemoteSessionConfig> config_;
    std::shared_ptr<CallHud> firstPageHud_;
};

}  // namespace parlivo
