/*
 * Decides which custom messages the application lays out itself and answers the kit's layout
 * questions for them. Each question first loads the model's message into the one shared content
 * configuration and then asks that, so an answer belongs to the message just passed.
 */
#include "messaging/cells/KOVASessionCustomLayoutConfig.h"

#include <algorithm>

#include "messaging/cells/KOVASessionContentViews.h"
#include "platform/im/ImCustomObject.h"

namespace parlivo {

KOVASessionCustomLayoutConfig::KOVASessionCustomLayoutConfig() {
    // The kit's registry is per process run and tests start it afresh; registering again
    // only replaces the same factories.
    registerKOVASessionContentViews();
}

const std::vector<std::string>& KOVASessionCustomLayoutConfig::supportAttachmentType() {
    static const std::vector<std::string> types{"KOVAJanKenPonAttachment", "KOVASnapchatAttachment",
                                                "KOVAChartletAttachment", "KOVAWhiteboardAttachment"};
    return types;
}

// Two conditions must hold: the attachment can describe its layout, and its class name is in the
// list. A new attachment kind that meets just the first is refused until its name is added.
bool KOVASessionCustomLayoutConfig::supportMessage(const ImMessage& message) {
    const auto custom = std::dynamic_pointer_cast<ImCustomObject>(message.messageObject);
    const auto info =
        custom ? std::dynamic_pointer_cast<KOVACustomAttachmentInfo>(custom->attachment) : nullptr;
    if (!info) {
        return false;
    }
    const auto& types = supportAttachmentType();
    return std::find(types.begin(), types.end(), info->className()) != types.end();
}

std::shared_ptr<KOVASessionCustomContentConfig> KOVASessionCustomLayoutConfig::sessionContentConfig(
    std::shared_ptr<ImMessage> message) {
    // The same object is returned each time, so a caller that keeps the pointer sees it change
    // with the next message.
    contentConfig_->setMessage(std::move(message));
    return contentConfig_;
}

std::string KOVASessionCustomLayoutConfig::cellContent(const ChatKitMessageModel& model) {
    return sessionContentConfig(model.message)->cellContent();
}

ui::Size KOVASessionCustomLayoutConfig::contentSize(const ChatKitMessageModel& model, double cellWidth) {
    return sessionContentConfig(model.message)->contentSize(cellWidth);
}

ui::EdgeInsets KOVASessionCustomLayoutConfig::contentViewInsets(const ChatKitMessageModel& model) {
    return sessionContentConfig(model.message)->contentViewInsets();
}

}  // namespace parlivo
