#include "messaging/custom/KOVASnapchatAttachment.h"

#include <algorithm>
#include <cctype>

#include <spdlog/spdlog.h>

#include "messaging/custom/KOVACustomMessageKind.h"
#include "messaging/util/KOVAFileLocationHelper.h"
#include "messaging/util/NSDataKOVA.h"
#include "platform/core/FileIo.h"
#include "platform/im/ImMessage.h"
#include "platform/ui/BundleImageName.h"
#include "platform/ui/JpegData.h"

namespace parlivo {

namespace {

bool isDigest(const std::string& text) {
    return text.size() == 32 &&
           std::all_of(text.begin(), text.end(), [](unsigned char c) { return std::isxdigit(c) != 0; });
}

}  // namespace

void KOVASnapchatAttachment::setIsFired(bool fired) {
    if (fired != isFired_) {
        isFired_ = fired;
        updateCover();
    }
}

void KOVASnapchatAttachment::setIsFromMe(bool fromMe) {
    if (fromMe != isFromMe_) {
        isFromMe_ = fromMe;
        updateCover();
    }
}

std::string KOVASnapchatAttachment::filepath() const {
    return isDigest(md5) ? KOVAFileLocationHelper::filepathForImage(md5 + ".jpg") : std::string();
}

void KOVASnapchatAttachment::setImage(const ui::ImagePtr& image) {
    const auto jpeg = ui::UIImageJPEGRepresentation(image, 0.75);
    md5 = NSDataKOVA::MD5String(jpeg);
    const auto path = filepath();
    if (path.empty()) {
        return;
    }
    try {
        fileio::writeFileAtomically(path, std::string(jpeg.begin(), jpeg.end()), 0600);
    } catch (const std::exception& error) {
        spdlog::error("snapchat picture not written: {}", error.what());
    }
}

void KOVASnapchatAttachment::updateCover() {
    const char* name = isFromMe_ ? (isFired_ ? ui::bundleImageName("session_snapchat_self_readed")
                                             : ui::bundleImageName("session_snapchat_self_unread"))
                                 : (isFired_ ? ui::bundleImageName("session_snapchat_other_readed")
                                             : ui::bundleImageName("session_snapchat_other_unread"));
    showCoverImage_ = ui::Image::imageNamed(name);
}

ui::ImagePtr KOVASnapchatAttachment::showCoverImage() {
    if (!showCoverImage_) {
        updateCover();
    }
    return showCoverImage_;
}

std::string KOVASnapchatAttachment::encodeAttachment() const {
    Value data{{"md5", md5}, {"fired", isFired_}};
    if (!url.empty()) {
        data["url"] = url;
    }
    return encodeCustomMessage(kKOVACustomMessageSnapchat, data);
}

std::string KOVASnapchatAttachment::cellContent(const ImMessage& message) {
    (void)message;
    return "KOVASessionSnapchatContentView";
}

ui::Size KOVASnapchatAttachment::contentSize_cellWidth(const ImMessage& message, double cellWidth) {
    (void)cellWidth;
    setIsFromMe(message.isOutgoingMsg());
    const auto cover = sizeOf(showCoverImage());
    return {cover.width + 5, cover.height};
}

ui::EdgeInsets KOVASnapchatAttachment::contentViewInsets(const ImMessage& message) {
    return pictureInsets(message);
}

}  // namespace parlivo
