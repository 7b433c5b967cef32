/*
 * Checks how JSON from a peer becomes one of four kinds of attachment, how each kind is written
 * back, and how pictures and stickers are turned into file paths. Most decoder tests pass JSON to
 * decodeAttachment() and compare the one-line text that describe() makes of the result, so a
 * refusal reads "none". The picture tests follow a digest from the written bytes to the file name,
 * and need a signed-in account first. The last tests cover the helpers beneath: the MD5 text and
 * the getters that coerce JSON values.
 */
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "fixtures/TinyMedia.h"
#include "messaging/custom/KOVAChartletAttachment.h"
#include "messaging/custom/KOVACustomAttachmentDecoder.h"
#include "messaging/custom/KOVAJanKenPonAttachment.h"
#include "messaging/custom/KOVASnapchatAttachment.h"
#include "messaging/custom/KOVAWhiteboardAttachment.h"
#include "messaging/util/KOVAFileLocationHelper.h"
#include "messaging/util/NSDataKOVA.h"
#include "messaging/util/NSDictionaryKOVAJson.h"
#include "messaging/util/UIImageKOVA.h"
#include "platform/core/FileIo.h"
#include "platform/core/JsonNesting.h"
#include "platform/im/ImClient.h"
#include "tests/support/SandboxTest.h"

namespace parlivo {
namespace {

// What a decoded attachment holds, as one line ("none" for no attachment).
std::string describe(const std::shared_ptr<ImCustomAttachment>& attachment) {
    // Tries one class after another; a null pointer fails every cast and reaches the last line as
    // "none". "unknown" would mean that the decoder returned a class not listed here, which no
    // case expects.
    if (const auto hand = std::dynamic_pointer_cast<KOVAJanKenPonAttachment>(attachment)) {
        return "janken " + std::to_string(hand->value);
    }
    if (const auto snap = std::dynamic_pointer_cast<KOVASnapchatAttachment>(attachment)) {
        return "snap md5=" + snap->md5 + " url=" + snap->url + (snap->isFired() ? " fired" : " unfired");
    }
    if (const auto sticker = std::dynamic_pointer_cast<KOVAChartletAttachment>(attachment)) {
        return "sticker " + sticker->chartletCatalog + "/" + sticker->chartletId;
    }
    if (const auto board = std::dynamic_pointer_cast<KOVAWhiteboardAttachment>(attachment)) {
        return "whiteboard " + std::to_string(board->flag);
    }
    return attachment ? "unknown" : "none";
}

TEST(KOVACustomAttachmentDecoderTest, DecodesEachKindAndRefusesWhatFailsItsCheck) {
    // Values are coerced before they are checked: "2" in quotes counts as 2, and 3.9 is cut to 3,
    // which is within 1 to 3, while 4 and 0 are refused. Without any data, a picture and a
    // whiteboard still decode, because an empty digest and flag 0 are allowed; a hand would get 0
    // and a sticker two empty names, so those are refused. An array around a valid object is
    // refused as well.
    const std::pair<const char*, const char*> cases[] = {
        {R"({"type":"1","data":{"value":"2"}})", "janken 2"},
        {R"({"type":1,"data":{"value":3.9}})", "janken 3"},
        {R"({"type":1,"data":{"value":4}})", "none"},
        {R"({"type":1,"data":{"value":0}})", "none"},
        {R"({"type":1})", "none"},
        {R"({"type":2,"data":{"md5":"AB","url":"http://x/y.jpg","fired":1}})",
         "snap md5=AB url=http://x/y.jpg fired"},
        {R"({"type":2,"data":{"fired":"true"}})", "snap md5= url= fired"},
        {R"({"type":2,"data":{"fired":0}})", "snap md5= url= unfired"},
        {R"({"type":2,"data":{"fired":{}}})", "snap md5= url= unfired"},
        {R"({"type":2})", "snap md5= url= unfired"},
        {R"({"type":3,"data":{"catalog":"cat","chartlet":"01"}})", "sticker cat/01"},
        {R"({"type":3,"data":{"catalog":"","chartlet":"01"}})", "none"},
        {R"({"type":3,"data":{"catalog":"cat"}})", "none"},
        {R"({"type":4,"data":{"flag":1}})", "whiteboard 1"},
        {R"({"type":4})", "whiteboard 0"},
        {R"({"type":4,"data":{"flag":-1}})", "none"},
        {R"({"type":4,"data":{"flag":2}})", "none"},
        {R"({"type":5,"data":{}})", "none"},
        {R"([{"type":1,"data":{"value":1}}])", "none"},
        {"not json", "none"},
    };
    KOVACustomAttachmentDecoder decoder;
    for (const auto& [json, expected] : cases) {
        EXPECT_EQ(describe(decoder.decodeAttachment(json)), expected) << json;
    }
    EXPECT_FALSE(KOVACustomAttachmentDecoder::checkAttachment(nullptr));
}

// A peer's content is parsed only when it nests no deeper than the limit: copying a deeper one
// recursed once per level and overflowed the stack at every launch once it was stored.
TEST(KOVACustomAttachmentDecoderTest, ContentNestedDeeperThanTheLimitIsRefused) {
    // A hand (two levels), then lists down to `depth` levels in all.
    const auto handNestedTo = [](int depth) {
        // The two objects count as levels, so a depth of 5 gives three lists, "[[[]]]". The depth
        // must be at least 2: a smaller one would turn negative and become a huge size in the
        // cast.
        const auto lists = static_cast<std::size_t>(depth - 2);
        return R"({"type":1,"data":{"value":1,"deep":)" + std::string(lists, '[') + std::string(lists, ']') +
               "}}";
    };
    KOVACustomAttachmentDecoder decoder;
    // The limit itself is still accepted, and one level more is refused. Apart from their depth
    // the three texts are the same hand, so nothing else can explain the difference.
    EXPECT_EQ(describe(decoder.decodeAttachment(handNestedTo(kMaxJsonNesting))), "janken 1");
    EXPECT_EQ(describe(decoder.decodeAttachment(handNestedTo(kMaxJsonNesting + 1))), "none");
    EXPECT_EQ(describe(decoder.decodeAttachment(handNestedTo(20000))), "none");
}

TEST(KOVACustomAttachmentDecoderTest, EachKindEncodesToWhatItDecodesFrom) {
    auto hand = std::make_shared<KOVAJanKenPonAttachment>();
    hand->value = 2;
    auto sticker = std::make_shared<KOVAChartletAttachment>();
    sticker->chartletCatalog = "cat";
    sticker->chartletId = "01";
    auto board = std::make_shared<KOVAWhiteboardAttachment>();
    board->flag = 1;
    auto snap = std::make_shared<KOVASnapchatAttachment>();
    snap->setIsFired(true);

    // The texts are compared exactly, so the order of the keys counts too. The picture has no
    // address, and its "url" key is left out rather than written empty; decoding gives an empty
    // address again, which makes the round trip equal.
    const std::pair<std::shared_ptr<ImCustomAttachment>, const char*> cases[] = {
        {hand, R"({"type":1,"data":{"value":2}})"},
        {sticker, R"({"type":3,"data":{"catalog":"cat","chartlet":"01"}})"},
        {board, R"({"type":4,"data":{"flag":1}})"},
        {snap, R"({"type":2,"data":{"md5":"","fired":true}})"},
    };
    for (const auto& [attachment, json] : cases) {
        EXPECT_EQ(attachment->encodeAttachment(), json);
        EXPECT_EQ(describe(KOVACustomAttachmentDecoder().decodeAttachment(json)), describe(attachment));
    }
    EXPECT_EQ(board->formatedMessage(), "白板演示已结束");
}

TEST(KOVACustomAttachmentDecoderTest, APictureWithoutAddressAsksForTheUploadThenCarriesTheAddress) {
    KOVASnapchatAttachment snap;
    snap.md5 = "0123456789ABCDEF0123456789ABCDEF";
    // The empty address alone asks for the upload: the digest is already set. Once the upload's
    // address is stored the question is answered with no, and the encoded text gains its "url"
    // key.
    EXPECT_TRUE(snap.attachmentNeedsUpload());
    EXPECT_EQ(snap.encodeAttachment(),
              R"({"type":2,"data":{"md5":"0123456789ABCDEF0123456789ABCDEF","fired":false}})");
    snap.updateAttachmentURL("http://127.0.0.1/files/1.jpg");
    EXPECT_FALSE(snap.attachmentNeedsUpload());
    EXPECT_EQ(
        snap.encodeAttachment(),
        R"({"type":2,"data":{"md5":"0123456789ABCDEF0123456789ABCDEF","fired":false,"url":"http://127.0.0.1/files/1.jpg"}})");
}

TEST(KOVACustomAttachmentDecoderTest, TheCoverChangesOnlyWithTheState) {
    KOVASnapchatAttachment snap;
    const auto unread = snap.showCoverImage();
    snap.setIsFired(true);
    const auto fired = snap.showCoverImage();
    EXPECT_NE(fired, unread);
    // Setting the state it already has must not bring a different cover, so the result is compared
    // with the one taken just before.
    snap.setIsFired(true);
    EXPECT_EQ(snap.showCoverImage(), fired) << "the same state keeps its cover";
}

class SnapchatFileTest : public testing::SandboxTest {
  protected:
    void SetUp() override {
        SandboxTest::SetUp();
        // Comes after the sandbox is set up, and before any path is asked for, since pictures are
        // kept in a folder of the signed-in account.
        ImClient::instance()->loginService()->autoLogin("alice", "token");
    }
};

TEST_F(SnapchatFileTest, OnlyADigestNamesAFileInTheAccountsImageFolder) {
    // The folder is taken from the path of an arbitrary name, so the test does not repeat how the
    // helper lays out its folders.
    const auto folder = std::filesystem::path(KOVAFileLocationHelper::filepathForImage("x")).parent_path();
    // A digest is 32 hexadecimal digits in either case, and the file name keeps the case it was
    // given. One digit too few is refused like any other text, with an empty path as the answer.
    const std::pair<std::string, bool> cases[] = {
        {"0123456789ABCDEF0123456789ABCDEF", true},
        {"0123456789abcdef0123456789abcdef", true},
        {"../../x", false},
        {"../../../../../../../../tmp/evil.x", false},  // 32 characters, not digits
        {"0123456789ABCDEF0123456789ABCDE", false},
        {"", false},
    };
    for (const auto& [md5, named] : cases) {
        KOVASnapchatAttachment snap;
        snap.md5 = md5;
        const auto path = snap.filepath();
        if (named) {
            EXPECT_EQ(std::filesystem::path(path), folder / (md5 + ".jpg")) << md5;
        } else {
            EXPECT_EQ(path, "") << md5;
        }
    }
}

TEST_F(SnapchatFileTest, APickedPictureIsWrittenAsJpegUnderItsDigest) {
    KOVASnapchatAttachment snap;
    snap.setImage(ui::Image::imageWithSize({8, 6}, "photo"));
    ASSERT_EQ(snap.md5.size(), 32U);
    const auto bytes = fileio::readFile(snap.filepath());
    ASSERT_TRUE(bytes);
    // The digest is that of the JPEG bytes on disk, not of the picture before encoding. The file's
    // name derives from it, so the picture has to be encoded and hashed before its path is known.
    EXPECT_EQ(NSDataKOVA::MD5String(Data(bytes->begin(), bytes->end())), snap.md5);
    EXPECT_EQ(snap.attachmentPathForUploading(), snap.filepath());
}

TEST_F(SnapchatFileTest, AStickerLoadsOnlyByPlainNames) {
    const auto png = testing::tinyPng(4, 4, 255, 0, 0);
    std::filesystem::create_directories(home() + "/images");
    fileio::writeFileAtomically(home() + "/images/smile.png", std::string(png.begin(), png.end()), 0644);
    // A real picture one level above the images folder: "../secret" would find it if the name were
    // simply joined to the folder, so a null result shows that the name was refused and not just
    // missing.
    fileio::writeFileAtomically(home() + "/secret.png", std::string(png.begin(), png.end()), 0644);
    ui::Image::setImagesFolderForTesting(home() + "/images");

    EXPECT_NE(UIImageKOVA::fetchChartlet_chartletId("smile", "default"), nullptr);
    // Both names are checked, the sticker's and the catalog's. "smile" does exist, so the three
    // pairs that use it fail because of their catalog alone, the empty one included.
    const std::pair<const char*, const char*> refused[] = {{"../secret", "default"},
                                                           {"smile", "../../images"},
                                                           {"a/b", "cat"},
                                                           {"smile", "cat/.."},
                                                           {"smile", ""}};
    for (const auto& [sticker, catalog] : refused) {
        EXPECT_EQ(UIImageKOVA::fetchChartlet_chartletId(sticker, catalog), nullptr)
            << sticker << " in " << catalog;
    }
}

TEST(NSDataKOVATest, MD5StringIsUpperCaseHex) {
    // Empty input has a digest of its own and is not an error.
    EXPECT_EQ(NSDataKOVA::MD5String({}), "D41D8CD98F00B204E9800998ECF8427E");
    const std::string text = "abc";
    EXPECT_EQ(NSDataKOVA::MD5String(Data(text.begin(), text.end())), "900150983CD24FB0D6963F7D28E17F72");
}

TEST(NSDictionaryKOVAJsonTest, GettersCoerceAsTheTableSays) {
    using namespace NSDictionaryKOVAJson;
    const auto json = Value::parse(R"({
        "int": 42, "negative": -7.9, "float": 2.5, "true": true, "big": 18446744073709551615,
        "text": "  -0012abc", "yes": " +00Yes", "zeros": "000", "t": "t", "no": "no", "float text": " 3.25e1x",
        "inf": "inf", "huge": "99999999999999999999", "object": {"a": 1}, "strings": ["a", "b"],
        "mixed": ["a", 1], "empty": [], "null": null})");
    struct Case {
        const char* key;
        // Empty when the value has no text form, as for an object, null or a missing key; that
        // differs from an empty string.
        std::optional<std::string> string;
        bool boolean;
        std::int64_t integer;
        double number;
    };
    // In text, leading blanks, a sign and zeros are skipped before the yes-or-no answer: "
    // -0012abc" comes to the 1 and is true, while "000" has nothing left and is false. The integer
    // stops at the first character that is no digit, so " 3.25e1x" gives 3, but as a double it
    // reads the exponent and gives 32.5. Fractions are cut toward zero, -7.9 to -7. "inf" gives 0,
    // not infinity, and "huge" is held at INT64_MAX.
    const Case cases[] = {
        {"int", "42", true, 42, 42},
        {"negative", "-7.9", true, -7, -7.9},
        {"float", "2.5", true, 2, 2.5},
        {"true", "1", true, 1, 1},
        {"text", "  -0012abc", true, -12, -12},
        {"yes", " +00Yes", true, 0, 0},
        {"zeros", "000", false, 0, 0},
        {"t", "t", true, 0, 0},
        {"no", "no", false, 0, 0},
        {"float text", " 3.25e1x", true, 3, 32.5},
        {"inf", "inf", false, 0, 0},
        {"huge", "99999999999999999999", true, INT64_MAX, 1e20},
        {"object", std::nullopt, false, 0, 0},
        {"null", std::nullopt, false, 0, 0},
        {"missing", std::nullopt, false, 0, 0},
    };
    for (const auto& each : cases) {
        SCOPED_TRACE(each.key);
        EXPECT_EQ(jsonString(json, each.key), each.string);
        EXPECT_EQ(jsonBool(json, each.key), each.boolean);
        EXPECT_EQ(jsonInteger(json, each.key), each.integer);
        EXPECT_EQ(jsonLongLong(json, each.key), each.integer);
        EXPECT_DOUBLE_EQ(jsonDouble(json, each.key), each.number);
    }
    // This value is above INT64_MAX, so only the unsigned getter can return it whole.
    EXPECT_EQ(jsonUnsignedLongLong(json, "big"), UINT64_MAX);
    EXPECT_EQ(jsonUnsignedLongLong(json, "int"), 42U);
    // Addresses are compared, not contents: the getters for objects and arrays point into `json`,
    // so a result is usable only while that value lives and is not changed.
    EXPECT_EQ(jsonDict(json, "object"), &json["object"]) << "read in place";
    EXPECT_EQ(jsonDict(json, "strings"), nullptr);
    EXPECT_EQ(jsonArray(json, "mixed"), &json["mixed"]);
    EXPECT_EQ(jsonStringArray(json, "strings"), &json["strings"]);
    EXPECT_EQ(jsonStringArray(json, "empty"), &json["empty"]);
    // One element that is not a string refuses the whole array, though jsonArray() accepts it; an
    // empty array has no such element and passes.
    EXPECT_EQ(jsonStringArray(json, "mixed"), nullptr);
    EXPECT_EQ(jsonString(Value::array(), "int"), std::nullopt) << "not a dictionary";
}

}  // namespace
}  // namespace parlivo
