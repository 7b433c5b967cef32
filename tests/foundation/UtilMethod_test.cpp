/*
 * Checks date texts, the device identifier, keychain items and text measuring. The identifier is
 * tied to the keychain: a read stores the vendor identifier when no usable one is there, and later
 * reads answer the stored one until its item is deleted or spoiled. The tests on dates, device and
 * keychain therefore run in the sandbox fixture, while the measuring tests need only a font and a
 * text.
 */
#include "foundation/text/UtilMethod.h"

#include <gtest/gtest.h>

#include "platform/core/Device.h"
#include "platform/core/Keychain.h"
#include "platform/core/SingleInstance.h"
#include "tests/support/SandboxTest.h"

namespace parlivo {
namespace {

// The tests plant and read the stored item themselves, so both strings must match the ones used by
// the tested code letter for letter. The item is a dictionary under the first key, and its entry
// under the second holds the identifier.
constexpr const char* kAppInfoKey = "com.parlivo.app.appinfo";
constexpr const char* kOriginalUuidKey = "com.parlivo.app.orginalUUID";

class UtilMethodTest : public testing::SandboxTest {};

TEST_F(UtilMethodTest, DateTextsUseTheDefaultFormatWhenNoneIsGiven) {
    // The test clock starts at 2026-03-02 10:00 in Shanghai.
    const double now = testing::kTestStartTime;
    for (const char* blank : {"", "  ", "\n"}) {
        EXPECT_EQ(UtilMethod::getTimeStrWithFormatter_withDate(blank, now), "2026-03-02");
    }
    EXPECT_EQ(UtilMethod::getTimeStrWithFormatter_withDate("HH:mm", now), "10:00");
    // Eleven hours before 10:00 is 23:00 on the day before, so the date has to change along with
    // the hour.
    EXPECT_EQ(UtilMethod::getTimeStrWithFormatter_withTime("yyyy/MM/dd HH", now - 11 * 3600),
              "2026/03/01 23");
}

TEST_F(UtilMethodTest, DeviceIdentifierIsKeptUntilTheKeychainItemGoes) {
    const std::string first = UtilMethod::deviceUUId();
    EXPECT_EQ(first, Device::current().identifierForVendor());
    // The usual text form of a UUID: 32 hex digits and 4 hyphens.
    EXPECT_EQ(first.size(), 36u);

    // A later vendor identifier does not replace the stored one.
    Device::current().setIdentifierForVendor(Device::makeUuid());
    EXPECT_EQ(UtilMethod::deviceUUId(), first);
    EXPECT_EQ(UtilMethod::deviceOnlyOriginalUUId(), first);
    // The keychain item survives the process (a fresh keychain reads the same file).
    SingleInstance<Keychain>::reset();
    EXPECT_EQ(UtilMethod::deviceUUId(), first);

    UtilMethod::delete_(kAppInfoKey);
    EXPECT_EQ(UtilMethod::load(kAppInfoKey), std::nullopt);
    // With the item gone, this read takes the vendor identifier that was set above and stores it,
    // which is why it differs from the first.
    const std::string second = UtilMethod::deviceUUId();
    EXPECT_NE(second, first);
    EXPECT_EQ(second, Device::current().identifierForVendor());
    EXPECT_EQ(UtilMethod::load(kAppInfoKey), (Value{{kOriginalUuidKey, second}}));
}

TEST_F(UtilMethodTest, UnusableStoredIdentifiersAreReplaced) {
    const Value unusable[] = {
        Value{{kOriginalUuidKey, "null"}},  Value{{kOriginalUuidKey, " \n"}},
        Value{{kOriginalUuidKey, nullptr}}, Value{{"other", "x"}},
        Value("not a dictionary"),
    };
    for (const auto& stored : unusable) {
        SCOPED_TRACE(stored.dump());
        // Overwrites the identifier that the previous round put back, so each bad value is really
        // met. The read must answer the vendor identifier and also repair the stored item.
        UtilMethod::save_data(kAppInfoKey, stored);
        EXPECT_EQ(UtilMethod::deviceOnlyOriginalUUId(), Device::current().identifierForVendor());
        EXPECT_EQ(UtilMethod::load(kAppInfoKey),
                  (Value{{kOriginalUuidKey, Device::current().identifierForVendor()}}));
    }
}

TEST_F(UtilMethodTest, KeychainItemsByKey) {
    // The key goes into both svce and acct, so different keys give different queries.
    EXPECT_EQ(UtilMethod::getKeychainQuery("k"),
              (Value{{"class", "genp"}, {"svce", "k"}, {"acct", "k"}, {"pdmn", "ck"}}));
    EXPECT_EQ(UtilMethod::load("k"), std::nullopt);
    UtilMethod::save_data("k", Value{{"a", 1}});
    UtilMethod::save_data("k", Value{{"a", 2}});  // replaces, no duplicate item
    // Shows further down that deleting "k" leaves items under other keys alone.
    UtilMethod::save_data("other", "kept");
    EXPECT_EQ(UtilMethod::load("k"), (Value{{"a", 2}}));
    UtilMethod::delete_("k");
    EXPECT_EQ(UtilMethod::load("k"), std::nullopt);
    EXPECT_EQ(UtilMethod::load("other"), Value("kept"));
}

TEST_F(UtilMethodTest, DeviceTypeIsTheModelName) {
    // The simulator's model counts as a phone too, so the check cannot be plain equality with
    // "iPhone".
    const std::pair<std::string, bool> cases[] = {
        {"iPhone", true}, {"iPhone Simulator", true}, {"iPad", false}};
    for (const auto& [model, isPhone] : cases) {
        Device::current().setModel(model);
        EXPECT_EQ(UtilMethod::deviceType(), model);
        EXPECT_EQ(UtilMethod::deviceIsIphone(), isPhone) << model;
    }
}

TEST(UtilMethodTextTest, MeasuresWithTheFontModel) {
    // At 10 points lines are 12 high; lower-case letters are 5.5 wide, upper-case 6.5, wide
    // characters 10, a space 3.
    const ui::Font font = ui::Font::systemFontOfSize(10);
    struct Case {
        const char* text;
        double width;  // the limit for the height
        double height;
        double oneLineWidth;  // the width at one line's height
    };
    // "hello world" is ten letters of 5.5 and a space of 3, which makes 58; at a limit of 40 each
    // word takes its own line, 2 × 12 = 24. "Hello" is 6.5 + 4 × 5.5 = 28.5. With a line break in
    // the text the width is that of the widest line, and an empty text has no height, not one
    // line's.
    const Case cases[] = {
        {"hello world", 40, 24, 58},  // wraps between the words
        {"hello world", 200, 12, 58}, {"Hello", 100, 12, 28.5},
        {"中文字符测试", 25, 36, 60},                          // two wide characters a line
        {"中文字符测试", 60, 12, 60}, {"Hi你好", 25, 24, 32},  // "Hi你" (22) and "好"
        {"a\nb", 100, 24, 5.5},       {"", 100, 0, 0},
    };
    for (const auto& c : cases) {
        EXPECT_DOUBLE_EQ(UtilMethod::getHeightWithWidth_text_font(c.width, c.text, font), c.height) << c.text;
        EXPECT_DOUBLE_EQ(UtilMethod::getWidthWithHeight_text_font(12, c.text, font), c.oneLineWidth)
            << c.text;
    }
}

TEST(UtilMethodTextTest, KeepsTheFractionAndTheFontsWeight) {
    // 3 × 0.55 × 15, not rounded up to whole points; lines of 18 at 15 points.
    EXPECT_DOUBLE_EQ(UtilMethod::getWidthWithHeight_text_font(18, "abc", ui::Font::systemFontOfSize(15)),
                     24.75);
    EXPECT_DOUBLE_EQ(UtilMethod::getHeightWithWidth_text_font(100, "abc", ui::Font::systemFontOfSize(15)),
                     18);
    // Bold is measured wider: 21 for these two characters, against 20 in the regular weight below.
    EXPECT_DOUBLE_EQ(UtilMethod::getWidthWithHeight_text_font(12, "学习", ui::Font::boldSystemFontOfSize(10)),
                     21);
    // A height below one line still measures the one line.
    EXPECT_DOUBLE_EQ(UtilMethod::getWidthWithHeight_text_font(5, "学习", ui::Font::systemFontOfSize(10)), 20);
}

}  // namespace
}  // namespace parlivo
