/*
 * Checks the arithmetic behind the chart's vertical axis: how a largest time in milliseconds
 * becomes a step in minutes and a number of steps, how a value is brought to one digit before the
 * point, and how minutes are written.
 */
#include "records/RecordChartScale.h"

#include <cmath>
#include <limits>

#include <gtest/gtest.h>

namespace parlivo {
namespace {

using namespace RecordChartScaleMath;

TEST(RecordChartScaleTest, StepsCoverTheLargestTime) {
    struct Case {
        std::int64_t maxMs;
        float step;
        int steps;
    };
    // For example, 756'000 ms are 12.6 minutes, and six steps of 2.2 reach 13.2. No time at all
    // still gets a scale, four steps of 0.2.
    const Case cases[] = {
        {0, 0.2f, 4},       {90'000, 0.25f, 6},  // rounding of the single-precision scale factor matters here
        {600'000, 2, 5},                         // a whole multiple of five minutes
        {648'000, 2, 6},                         // ends a whole ten apart: the coarser power of ten
        {756'000, 2.2f, 6}, {65'000'000, 200, 6}, {30'000, 0.09f, 6},  // half a minute: 6 × 0.09 reaches 0.5
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.maxMs);
        const RecordChartScale scale = reInitYRelationData(c.maxMs);
        EXPECT_FLOAT_EQ(scale.calibration, c.step);
        EXPECT_EQ(scale.calibrationTotal, c.steps);
        // The small allowance is for single-precision rounding where the scale ends exactly on the
        // largest time, as 5 × 2 does for ten minutes.
        EXPECT_GE(scale.calibration * static_cast<float>(scale.calibrationTotal) + 1e-4f,
                  static_cast<float>(c.maxMs) / 60000.0f);
    }
}

// Powers of ten bring the value between 1 and 10: 0.05 becomes 5 and 36.1 becomes 3.61. Zero,
// negatives and infinities come back unchanged. NaN needs its own check because it does not equal
// itself.
TEST(RecordChartScaleTest, OnlyFinitePositiveValuesAreScaled) {
    EXPECT_FLOAT_EQ(postiverOfNum(0.05f), 5.0f);
    EXPECT_FLOAT_EQ(postiverOfNum(36.1f), 3.61f);
    EXPECT_FLOAT_EQ(postiverOfNum(7), 7);
    const float inf = std::numeric_limits<float>::infinity();
    for (const float odd : {0.0f, -3.0f, inf, -inf}) {
        EXPECT_EQ(postiverOfNum(odd), odd);
    }
    EXPECT_TRUE(std::isnan(postiverOfNum(std::numeric_limits<float>::quiet_NaN())));
}

TEST(RecordChartScaleTest, ValueTexts) {
    // 300 ms are 0.005 minutes, which two decimals could not show, so small values get four.
    EXPECT_EQ(showTimeStr(300 / 1000.0f / 60.0f), "0.0050");
    EXPECT_EQ(showTimeStr(30'000 / 1000.0f / 60.0f), "0.50");
    EXPECT_EQ(showTimeStr(0), "0.0");
    EXPECT_EQ(showTimeStr(13.2f), "13.20");
}

}  // namespace
}  // namespace parlivo
