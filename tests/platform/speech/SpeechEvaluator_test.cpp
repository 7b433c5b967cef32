#include "platform/speech/SpeechEvaluator.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "tests/support/SandboxTest.h"

namespace parlivo {
namespace {

using ::testing::ElementsAre;

using SpeechEvaluatorTest = testing::SandboxTest;

TEST_F(SpeechEvaluatorTest, ParametersAreKeptUntilSetAgainAndEveryCallIsLogged) {
    auto& evaluator = SpeechEvaluator::sharedInstance();
    EXPECT_EQ(evaluator.parameterForKey(SpeechEvaluator::kVadBos), "");

    evaluator.setParameter(SpeechEvaluator::kVadBos, "5000");
    evaluator.setParameter(SpeechEvaluator::kTextEncoding, "utf-8");
    evaluator.setParameter(SpeechEvaluator::kVadBos, "3000");
    EXPECT_EQ(evaluator.parameterForKey("vad_bos"), "3000");
    EXPECT_EQ(evaluator.parameterForKey("text_encoding"), "utf-8");
    EXPECT_EQ(evaluator.parameterForKey("result_encoding"), "");

    evaluator.setParameter(SpeechEvaluator::kTextEncoding, "");
    EXPECT_EQ(evaluator.parameterForKey("text_encoding"), "");
    EXPECT_EQ(evaluator.parameterForKey("vad_bos"), "3000");

    EXPECT_THAT(evaluator.callLog().calls(), ElementsAre("SpeechEvaluator.setParameter(vad_bos, 5000)",
                                                         "SpeechEvaluator.setParameter(text_encoding, utf-8)",
                                                         "SpeechEvaluator.setParameter(vad_bos, 3000)",
                                                         "SpeechEvaluator.setParameter(text_encoding, )"));
}

}  // namespace
}  // namespace parlivo
