#pragma once

#include <memory>
#include <string>

#include "messaging/custom/KOVALocationPoint.h"
#include "platform/core/Data.h"
#include "platform/im/ImMessage.h"
#include "platform/ui/Image.h"

namespace parlivo {

class KOVAJanKenPonAttachment;
class KOVASnapchatAttachment;
class KOVAChartletAttachment;
class KOVAWhiteboardAttachment;

// Builds the messages the application makes itself, each with its push text and setting.
// Arguments are not checked: a missing file gives a message the client refuses to send.
class KOVASessionMsgConverter {
  public:
    static std::shared_ptr<ImMessage> msgWithText(const std::string& text);
    // The picture as JPEG (quality 0.8) in the account's "image" folder.
    static std::shared_ptr<ImMessage> msgWithImage(const ui::ImagePtr& image);
    static std::shared_ptr<ImMessage> msgWithAudio(const std::string& filePath);
    static std::shared_ptr<ImMessage> msgWithVideo(const std::string& filePath);
    static std::shared_ptr<ImMessage> msgWithLocation(const KOVALocationPoint& locationPoint);
    static std::shared_ptr<ImMessage> msgWithJenKenPon(
        const std::shared_ptr<KOVAJanKenPonAttachment>& attachment);
    // History, roaming and sync off.
    static std::shared_ptr<ImMessage> msgWithSnapchatAttachment(
        const std::shared_ptr<KOVASnapchatAttachment>& attachment);
    static std::shared_ptr<ImMessage> msgWithFilePath(const std::string& path);
    // Named by a new random digest, with the extension when there is one; written to the
    // account's "file" folder.
    static std::shared_ptr<ImMessage> msgWithFileData_extension(const Data& data,
                                                                const std::string& extension);
    static std::shared_ptr<ImMessage> msgWithChartletAttachment(
        const std::shared_ptr<KOVAChartletAttachment>& attachment);
    // Push off.
    static std::shared_ptr<ImMessage> msgWithWhiteboardAttachment(
        const std::shared_ptr<KOVAWhiteboardAttachment>& attachment);
    // Push off; the message's text is the tip.
    static std::shared_ptr<ImMessage> msgWithTip(const std::string& tip);
};

}  // namespace parlivo
