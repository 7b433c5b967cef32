/*
 * Turns text, media, files and custom attachments into messages ready for sending. Most builders
 * fill a message object of the right kind and pass it with a push text to messageWith, custom
 * attachments going through customMessage first. Picture and raw data builders also write a file,
 * under a path from KOVAFileLocationHelper; the others that deal with files keep the path they are
 * given. No message is sent here.
 */
#include "messaging/chat/KOVASessionMsgConverter.h"

#include <filesystem>

#include <spdlog/spdlog.h>

#include "foundation/text/NSStringKOVA.h"
#include "messaging/custom/KOVAChartletAttachment.h"
#include "messaging/custom/KOVAJanKenPonAttachment.h"
#include "messaging/custom/KOVASnapchatAttachment.h"
#include "messaging/custom/KOVAWhiteboardAttachment.h"
#include "messaging/util/KOVAFileLocationHelper.h"
#include "platform/core/Clock.h"
#include "platform/core/DateFormatter.h"
#include "platform/core/Device.h"
#include "platform/core/FileIo.h"
#include "platform/core/Text.h"
#include "platform/im/ImCustomObject.h"
#include "platform/ui/JpegData.h"

namespace parlivo {

namespace {

std::shared_ptr<ImMessage> messageWith(std::shared_ptr<ImMessageObject> object, std::string apnsContent) {
    auto message = std::make_shared<ImMessage>();
    message->messageObject = std::move(object);
    message->apnsContent = std::move(apnsContent);
    return message;
}

// Wraps the attachment in an ImCustomObject, the type that customAttachmentOf and the layout code
// look for when they read the message back.
std::shared_ptr<ImMessage> customMessage(std::shared_ptr<ImCustomAttachment> attachment,
                                         std::string apnsContent) {
    auto custom = std::make_shared<ImCustomObject>();
    custom->attachment = std::move(attachment);
    return messageWith(custom, std::move(apnsContent));
}

// "<prefix>yyyy-MM-dd HH:mm" of now, in the device's locale and zone.
std::string sentAt(const char* prefix) {
    DateFormatter formatter;
    formatter.setDateFormat("yyyy-MM-dd HH:mm");
    return prefix + formatter.stringFromDate(Clock::currentTime());
}

// The message's file; what the disk does not take waits in the message, to be written when it is
// sent again.
void write(ImFileBackedObject& object, const Data& bytes) {
    // Copied into a shared constant string so that, if writing fails, the message can take over
    // these same bytes without another copy.
    auto contents = std::make_shared<const std::string>(bytes.begin(), bytes.end());
    try {
        // Written atomically, so a failure does not leave half a file at the path; mode 0600 lets
        // just the owning user read and write it.
        fileio::writeFileAtomically(object.path, *contents, 0600);
    } catch (const std::exception& error) {
        // The error ends here: the caller still gets a message, and the bytes stay with it in
        // unwrittenContents.
        spdlog::error("message file not written: {}", error.what());
        object.unwrittenContents = std::move(contents);
    }
}

}  // namespace

// Plain text needs no message object and gets no push text of its own, so this does not go through
// messageWith.
std::shared_ptr<ImMessage> KOVASessionMsgConverter::msgWithText(const std::string& text) {
    auto message = std::make_shared<ImMessage>();
    message->text = text;
    return message;
}

std::shared_ptr<ImMessage> KOVASessionMsgConverter::msgWithImage(const ui::ImagePtr& image) {
    auto object = std::make_shared<ImImageObject>();
    // The same value is used below to encode the file, so the option and the stored JPEG agree.
    object->option.compressQuality = 0.8F;
    object->displayName = sentAt("图片发送于");
    // Without an image the width and height keep their defaults.
    if (image) {
        object->width = image->size().width;
        object->height = image->size().height;
    }
    object->path =
        KOVAFileLocationHelper::filepathForImage(KOVAFileLocationHelper::genFilenameWithExt("jpg"));
    // An empty path means there is nowhere to write; the message is still returned, without a
    // file.
    if (!object->path.empty()) {
        write(*object, ui::UIImageJPEGRepresentation(image, object->option.compressQuality));
    }
    return messageWith(object, "发来了一张图片");
}

std::shared_ptr<ImMessage> KOVASessionMsgConverter::msgWithAudio(const std::string& filePath) {
    auto object = std::make_shared<ImAudioObject>();
    // The recording is referred to where it lies, not copied, so it has to stay there for as long
    // as the message needs it.
    object->path = filePath;
    return messageWith(object, "发来了一段语音");
}

std::shared_ptr<ImMessage> KOVASessionMsgConverter::msgWithVideo(const std::string& filePath) {
    auto object = std::make_shared<ImVideoObject>();
    object->path = filePath;
    // The name carries the minute of building the message, not that of filming, and two videos
    // built within one minute share it.
    object->displayName = sentAt("视频发送于");
    return messageWith(object, "发来了一段视频");
}

std::shared_ptr<ImMessage> KOVASessionMsgConverter::msgWithLocation(const KOVALocationPoint& locationPoint) {
    auto object = std::make_shared<ImLocationObject>();
    object->latitude = locationPoint.coordinate().latitude;
    object->longitude = locationPoint.coordinate().longitude;
    object->title = locationPoint.title();
    return messageWith(object, "发来了一条位置信息");
}

std::shared_ptr<ImMessage> KOVASessionMsgConverter::msgWithJenKenPon(
    const std::shared_ptr<KOVAJanKenPonAttachment>& attachment) {
    return customMessage(attachment, "发来了猜拳信息");
}

std::shared_ptr<ImMessage> KOVASessionMsgConverter::msgWithSnapchatAttachment(
    const std::shared_ptr<KOVASnapchatAttachment>& attachment) {
    auto message = customMessage(attachment, "发来了阅后即焚");
    // The setting is assigned first so that the three switches below have an object to change; its
    // other values, push among them, stay at their defaults.
    message->setting = ImMessageSetting{};
    message->setting.historyEnabled = false;
    message->setting.roamingEnabled = false;
    message->setting.syncEnabled = false;
    return message;
}

std::shared_ptr<ImMessage> KOVASessionMsgConverter::msgWithFilePath(const std::string& path) {
    auto object = std::make_shared<ImFileObject>();
    object->path = path;
    // The last path component: "/tmp/report.pdf" is shown as "report.pdf". A path ending in a
    // slash gives an empty name.
    object->displayName = std::filesystem::path(path).filename().string();
    return messageWith(object, "发来了一个文件");
}

std::shared_ptr<ImMessage> KOVASessionMsgConverter::msgWithFileData_extension(const Data& data,
                                                                              const std::string& extension) {
    // The digest is of a new UUID, not of the data, so sending the same bytes twice makes two
    // separate files.
    const auto digits = NSStringKOVA::MD5String(Device::makeUuid());
    // The dot is added here, so the extension comes without one: "pdf" gives "<digest>.pdf".
    const auto name = extension.empty() ? digits : text::format("%s.%s", digits.c_str(), extension.c_str());
    auto object = std::make_shared<ImFileObject>();
    object->displayName = name;
    object->path = KOVAFileLocationHelper::filepathForDir_filename("file", name);
    if (!object->path.empty()) {
        write(*object, data);
    }
    // Taken from the bytes in memory, so the length is right even when the file could not be
    // written.
    object->fileLength = static_cast<std::int64_t>(data.size());
    return messageWith(object, "发来了一个文件");
}

std::shared_ptr<ImMessage> KOVASessionMsgConverter::msgWithChartletAttachment(
    const std::shared_ptr<KOVAChartletAttachment>& attachment) {
    return customMessage(attachment, "[贴图]");
}

std::shared_ptr<ImMessage> KOVASessionMsgConverter::msgWithWhiteboardAttachment(
    const std::shared_ptr<KOVAWhiteboardAttachment>& attachment) {
    // The push text is empty to match the push switched off below.
    auto message = customMessage(attachment, "");
    message->setting = ImMessageSetting{};
    message->setting.apnsEnabled = false;
    return message;
}

std::shared_ptr<ImMessage> KOVASessionMsgConverter::msgWithTip(const std::string& tip) {
    // The empty ImTipObject marks the kind of message; the words themselves go into text on the
    // next line.
    auto message = messageWith(std::make_shared<ImTipObject>(), "");
    message->text = tip;
    message->setting = ImMessageSetting{};
    message->setting.apnsEnabled = false;
    return message;
}

}  // namespace parlivo
