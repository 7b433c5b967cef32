/*
 * Checks the messages built from text, media, files and custom attachments. One table reduces each
 * message to a line with its type, push text, display name and switched-off settings; the other
 * tests follow file data and a picture to the files written for them. Image and video names carry
 * the minute of creation, so the table holds only while the test clock reads 2026-03-02 10:00
 * local time.
 */
#include "messaging/chat/KOVASessionMsgConverter.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <functional>
#include <string>

#include <gtest/gtest.h>

#include "messaging/custom/KOVAChartletAttachment.h"
#include "messaging/custom/KOVAJanKenPonAttachment.h"
#include "messaging/custom/KOVASnapchatAttachment.h"
#include "messaging/custom/KOVAWhiteboardAttachment.h"
#include "platform/core/FileIo.h"
#include "platform/im/ImClient.h"
#include "platform/ui/JpegData.h"
#include "tests/support/SandboxTest.h"

namespace parlivo {
namespace {

class KOVASessionMsgConverterTest : public testing::SandboxTest {
  protected:
    void SetUp() override {
        SandboxTest::SetUp();
        ImClient::instance()->loginService()->autoLogin("alice", "token");
    }
};

// type, push text, display name and which setting flags are off, as one line.
std::string summary(const ImMessage& message) {
    // An object that is not file-backed casts to null and prints an empty name. A file-backed one
    // without a display name prints the same, so empty brackets do not tell the two apart.
    const auto file = std::dynamic_pointer_cast<ImFileBackedObject>(message.messageObject);
    std::string off;
    // A flag adds its word only when it is off, so a bare "off:" at the end of a line means that
    // all four are on.
    off += message.setting.historyEnabled ? "" : " history";
    off += message.setting.roamingEnabled ? "" : " roaming";
    off += message.setting.syncEnabled ? "" : " sync";
    off += message.setting.apnsEnabled ? "" : " push";
    return std::to_string(message.messageType()) + " [" + message.apnsContent + "] [" +
           (file ? file->displayName : "") + "] off:" + off;
}

TEST_F(KOVASessionMsgConverterTest, EachMessageHasItsPushTextNameAndSetting) {
    // An empty push text is not the same as push switched off: a plain text message has no push
    // text but keeps push on, while the whiteboard and the tip have none and turn it off.
    const std::pair<std::function<std::shared_ptr<ImMessage>()>, const char*> cases[] = {
        {[] { return KOVASessionMsgConverter::msgWithText("hi"); }, "0 [] [] off:"},
        {[] {
             return KOVASessionMsgConverter::msgWithImage(ui::Image::imageWithSize({4, 3}, "photo"));
         },
         "1 [发来了一张图片] [图片发送于2026-03-02 10:00] off:"},
        {[] { return KOVASessionMsgConverter::msgWithAudio("/x/a.aac"); }, "2 [发来了一段语音] [] off:"},
        {[] { return KOVASessionMsgConverter::msgWithVideo("/x/v.mp4"); },
         "3 [发来了一段视频] [视频发送于2026-03-02 10:00] off:"},
        {[] {
             return KOVASessionMsgConverter::msgWithLocation({31.2, 121.5, "外滩"});
         },
         "4 [发来了一条位置信息] [] off:"},
        {[] { return KOVASessionMsgConverter::msgWithFilePath("/x/notes.pdf"); },
         "6 [发来了一个文件] [notes.pdf] off:"},
        {[] {
             return KOVASessionMsgConverter::msgWithJenKenPon(std::make_shared<KOVAJanKenPonAttachment>());
         },
         "100 [发来了猜拳信息] [] off:"},
        {[] {
             // The one row that leaves history, roaming and sync, yet it still pushes its notice.
             return KOVASessionMsgConverter::msgWithSnapchatAttachment(
                 std::make_shared<KOVASnapchatAttachment>());
         },
         "100 [发来了阅后即焚] [] off: history roaming sync"},
        {[] {
             return KOVASessionMsgConverter::msgWithChartletAttachment(
                 std::make_shared<KOVAChartletAttachment>());
         },
         "100 [[贴图]] [] off:"},
        {[] {
             return KOVASessionMsgConverter::msgWithWhiteboardAttachment(
                 std::make_shared<KOVAWhiteboardAttachment>());
         },
         "100 [] [] off: push"},
        {[] { return KOVASessionMsgConverter::msgWithTip("已撤回"); }, "10 [] [] off: push"},
    };
    for (const auto& [make, expected] : cases) {
        EXPECT_EQ(summary(*make()), expected);
    }
    EXPECT_EQ(KOVASessionMsgConverter::msgWithTip("已撤回")->text, "已撤回");
}

TEST_F(KOVASessionMsgConverterTest, DataBecomesAFileNamedByARandomDigest) {
    const Data bytes{'%', 'P', 'D', 'F'};
    // The empty extension checks that no dot is left hanging: the name is 36 characters with
    // ".pdf" and exactly 32 without an extension.
    for (const char* extension : {"pdf", ""}) {
        const auto message = KOVASessionMsgConverter::msgWithFileData_extension(bytes, extension);
        const auto file = std::dynamic_pointer_cast<ImFileObject>(message->messageObject);
        ASSERT_TRUE(file);
        const std::string suffix = *extension ? ".pdf" : "";
        const std::string& name = file->displayName;
        // The size is tested first because begin() + 32 would run past the end of a shorter name;
        // && stops before that.
        EXPECT_TRUE(name.size() == 32 + suffix.size() && name.ends_with(suffix) &&
                    std::all_of(name.begin(), name.begin() + 32,
                                [](char c) {
                                    // isdigit is undefined for negative values other than EOF, and
                                    // a plain char above 127 may be negative, hence the cast.
                                    return std::isdigit(static_cast<unsigned char>(c)) ||
                                           (c >= 'a' && c <= 'f');
                                }))
            << name;
        // The name shown to the receiver and the name on disk are the same digest, so a change to
        // one must be made to the other.
        EXPECT_EQ(std::filesystem::path(file->path).filename(), file->displayName);
        EXPECT_EQ(fileio::readFile(file->path), std::string("%PDF"));
    }
}

TEST_F(KOVASessionMsgConverterTest, APictureIsWrittenAsJpegForTheUpload) {
    const auto message = KOVASessionMsgConverter::msgWithImage(ui::Image::imageWithSize({4, 3}, "photo"));
    const auto image = std::dynamic_pointer_cast<ImImageObject>(message->messageObject);
    ASSERT_TRUE(image);
    // The file must exist as soon as the message is built, since nothing has been sent at this
    // point.
    const auto bytes = fileio::readFile(image->path);
    ASSERT_TRUE(bytes);
    // Only that the bytes decode as JPEG is asserted; the pixels are not compared with the
    // picture.
    const auto pixels = ui::decodeJpeg(Data(bytes->begin(), bytes->end()));
    ASSERT_TRUE(pixels);
    EXPECT_EQ(image->url, "") << "uploaded when sent";
}

}  // namespace
}  // namespace parlivo
