/*
 * Checks how evaluation parameters turn into the evaluator's text and how they travel through the
 * user defaults. An empty field counts as absent both ways: it is left out of the text and out of
 * the stored dictionary. Reading falls back on the defaults, and a stored dictionary overrides
 * them as a whole, not key by key.
 */
#include "voice/EvalParams.h"

#include <gtest/gtest.h>

#include "platform/core/UserDefaults.h"
#include "tests/support/SandboxTest.h"

namespace parlivo {
namespace {

class EvalParamsTest : public testing::SandboxTest {
  protected:
    static EvalParams defaults() {
        EvalParams params;
        params.setDefaultParams();
        return params;
    }
    static UserDefaults& userDefaults() { return UserDefaults::standardUserDefaults(); }
};

TEST_F(EvalParamsTest, ParameterTextListsTheSixEvaluatorFieldsThatArePresent) {
    // Each present field brings its own leading comma, so a text with no fields is empty.
    EXPECT_EQ(EvalParams().toString(), "");
    EXPECT_EQ(defaults().toString(),
              ",language=en_us,category=read_sentence,result_level=complete,vad_bos=5000,vad_eos=2200,"
              "speech_timeout=-1");

    EvalParams partial;
    // The display name is set but must not reach the text.
    partial.languageShow = "英语";
    partial.eos = "1800";
    partial.category = "read_word";
    EXPECT_EQ(partial.toString(), ",category=read_word,vad_eos=1800");
}

TEST_F(EvalParamsTest, UserDefaultsRoundTripKeepsOnlyPresentFields) {
    EXPECT_EQ(EvalParams::fromUserDefaults(), defaults());

    EvalParams changed = defaults();
    changed.bos = "3000";
    changed.categoryShow.clear();
    changed.toUserDefaults();

    const Value stored = userDefaults().objectForKey("EvalParams");
    EXPECT_EQ(stored["bos"], "3000");
    EXPECT_EQ(stored["languageShow"], "英语");
    EXPECT_FALSE(stored.contains("categoryShow"));
    // Eight default fields less the cleared one.
    EXPECT_EQ(stored.size(), 7u);

    EXPECT_EQ(EvalParams::fromUserDefaults(), changed);
}

TEST_F(EvalParamsTest, StoredDictionaryReplacesEveryFieldEvenWhenItLacksTheKey) {
    // A number is read as its text, and null the same as a missing key.
    userDefaults().setObject("EvalParams", Value{{"language", "en_gb"}, {"eos", 1500}, {"timeout", nullptr}});
    const EvalParams read = EvalParams::fromUserDefaults();
    EXPECT_EQ(read.language, "en_gb");
    EXPECT_EQ(read.eos, "1500");
    EXPECT_EQ(read.bos, "");  // not "5000"
    EXPECT_EQ(read.timeout, "");
    EXPECT_EQ(read.toString(), ",language=en_gb,vad_eos=1500");

    // Anything but a dictionary under the key leaves the defaults.
    userDefaults().setObject("EvalParams", "language=en_gb");
    EXPECT_EQ(EvalParams::fromUserDefaults(), defaults());
}

}  // namespace
}  // namespace parlivo
