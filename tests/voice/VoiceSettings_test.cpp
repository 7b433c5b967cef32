/*
 * Checks how the shared voice settings and their dictionary in the user defaults follow each
 * other: on a first run, when reading stored values of several types, and after saving. A relaunch
 * is imitated by dropping both shared instances and reading again, so expected values have to come
 * from the stored file. Changes made in memory reach the dictionary only through save.
 */
#include "voice/VoiceSettings.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/core/SingleInstance.h"
#include "platform/core/UserDefaults.h"
#include "tests/support/SandboxTest.h"

namespace parlivo {
namespace {

class VoiceSettingsTest : public testing::SandboxTest {
  protected:
    // Fetched on every use, since a relaunch replaces the instance and a reference kept from
    // before it would be stale.
    static UserDefaults& userDefaults() { return UserDefaults::standardUserDefaults(); }
    // What a new run reads: the shared state and the user defaults made again from the file.
    static ModelVoiceSettings relaunchedSettings() {
        // Dropping the settings alone would not do: the new ones would read the old user defaults
        // still in memory, not the file.
        SingleInstance<VoiceSettings>::reset();
        SingleInstance<UserDefaults>::reset();
        return VoiceSettings::sharedSettings()->settings();
    }
};

TEST_F(VoiceSettingsTest, TheFirstRunStoresTheInitialTextsWordColoursAndAutoRecordingOnAndHalfASecond) {
    // Must come before the first use of the shared settings, as that use writes the initial
    // dictionary.
    ASSERT_FALSE(userDefaults().hasKey("VoiceSettings"));
    const ModelVoiceSettings settings = VoiceSettings::sharedSettings()->settings();
    EXPECT_EQ(
        userDefaults().objectForKey("VoiceSettings"),
        (Value{
            {"WordColor", "1"}, {"AutoRecord", "1"}, {"AutoRecordInterval", "0"}, {"ContextInterval", "0"}}));
    EXPECT_TRUE(settings.wordColor);
    EXPECT_TRUE(settings.autoRecord);
    EXPECT_EQ(settings.recordDelay(), 0.5f);
    EXPECT_EQ(settings.contextDelay(), 0.5f);
    // The stored texts survive until something is saved.
    EXPECT_EQ(relaunchedSettings(), settings);
    EXPECT_EQ(userDefaults().objectForKey("VoiceSettings")["WordColor"], "1");
}

TEST_F(VoiceSettingsTest, StoredNumbersAndTextsReadAlikeAndAnIndexOutsideTheDelaysReadsAsTheFirst) {
    struct Case {
        const char* name;
        Value stored;
        ModelVoiceSettings expected;
    };
    // Fractions are cut, so "1.9" reads as index 1, and the number 7 counts as true. Indices 3 and
    // "-1" fall back to 0. A missing key reads as false or 0, which differs from a first run,
    // where both switches start on.
    const std::vector<Case> cases{
        {"saved numbers",
         {{"WordColor", true}, {"AutoRecord", false}, {"AutoRecordInterval", 2}, {"ContextInterval", 1}},
         {true, false, 2, 1}},
        {"texts",
         {{"WordColor", "1"}, {"AutoRecord", "0"}, {"AutoRecordInterval", "2"}, {"ContextInterval", "1"}},
         {true, false, 2, 1}},
        {"integers and a fraction",
         {{"WordColor", 7}, {"AutoRecord", 0}, {"AutoRecordInterval", 2.0}, {"ContextInterval", "1.9"}},
         {true, false, 2, 1}},
        {"indices outside 0 to 2",
         {{"WordColor", "0"}, {"AutoRecord", "1"}, {"AutoRecordInterval", 3}, {"ContextInterval", "-1"}},
         {false, true, 0, 0}},
        {"missing keys", Value::object(), {false, false, 0, 0}},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        userDefaults().setObject("VoiceSettings", test.stored);
        EXPECT_EQ(relaunchedSettings(), test.expected);
        EXPECT_EQ(userDefaults().objectForKey("VoiceSettings"), test.stored);  // read, never rewritten
    }
    // The struct keeps the index 7 as given; the delay lookup itself falls back to the first
    // delay, 0.5, while 2 gives 1.5.
    EXPECT_EQ((ModelVoiceSettings{false, false, 2, 7}.recordDelay()), 1.5f);
    EXPECT_EQ((ModelVoiceSettings{false, false, 2, 7}.contextDelay()), 0.5f);

    // Anything but a dictionary counts as nothing stored.
    userDefaults().setObject("VoiceSettings", "WordColor=0");
    // The text is replaced by the initial dictionary, so both switches are on again.
    EXPECT_EQ(relaunchedSettings(), (ModelVoiceSettings{true, true, 0, 0}));
    EXPECT_TRUE(userDefaults().objectForKey("VoiceSettings").is_object());
}

TEST_F(VoiceSettingsTest, SavingStoresNumbersThatTheNextRunReads) {
    const auto shared = VoiceSettings::sharedSettings();
    shared->settings().wordColor = false;
    shared->settings().contextInterval = 2;
    shared->save();
    // Saving writes all four keys, so the untouched ones also change from the texts "1" and "0" to
    // true and 0.
    EXPECT_EQ(
        userDefaults().objectForKey("VoiceSettings"),
        (Value{
            {"WordColor", false}, {"AutoRecord", true}, {"AutoRecordInterval", 0}, {"ContextInterval", 2}}));
    const ModelVoiceSettings next = relaunchedSettings();
    EXPECT_EQ(next, (ModelVoiceSettings{false, true, 0, 2}));
    EXPECT_EQ(next.contextDelay(), 1.5f);
}

}  // namespace
}  // namespace parlivo
