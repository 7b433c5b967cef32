#pragma once

#include <memory>
#include <string>
#include <vector>

#include "messaging/cells/KOVASessionCustomContentConfig.h"
#include "platform/chatkit/ChatKitCellLayoutConfig.h"
#include "platform/im/ImMessage.h"

namespace parlivo {

// The layout of the application's four custom message kinds: each answer is the message's
// attachment's, through the content configuration. Made anew for each message the kit lays
// out; it keeps the last message it was given.
class KOVASessionCustomLayoutConfig : public ChatKitCellLayoutConfig {
  public:
    // Makes the content views known to the kit by their class names.
    KOVASessionCustomLayoutConfig();

    // The class names of the attachments drawn here.
    static const std::vector<std::string>& supportAttachmentType();
    // Whether the message's custom attachment is of one of those classes; false without one.
    static bool supportMessage(const ImMessage& message);

    const std::shared_ptr<KOVASessionCustomContentConfig>& contentConfig() const { return contentConfig_; }
    std::shared_ptr<KOVASessionCustomContentConfig> sessionContentConfig(std::shared_ptr<ImMessage> message);

    std::string cellContent(const ChatKitMessageModel& model) override;
    ui::Size contentSize(const ChatKitMessageModel& model, double cellWidth) override;
    ui::EdgeInsets contentViewInsets(const ChatKitMessageModel& model) override;

  private:
    std::shared_ptr<KOVASessionCustomContentConfig> contentConfig_ =
        std::make_shared<KOVASessionCustomContentConfig>();
};

}  // namespace parlivo
