#pragma once

#include <cstdint>
#include <string>

namespace parlivo {

// The vertical scale of the learning-record bar chart: a step in minutes and 4, 5 or 6 steps,
// whose top always reaches the largest time.
struct RecordChartScale {
    float calibration = 0;
    std::int32_t calibrationTotal = 0;
};

namespace RecordChartScaleMath {

// The scale for the largest column time, in milliseconds. Single precision where the chart
// has always computed in it: the steps shown depend on its rounding.
RecordChartScale reInitYRelationData(std::int64_t maxNumOfTime);

// The value scaled by a power of ten into 1 … 10. Zero, negatives, NaN and infinities never
// get there and come back unchanged.
float postiverOfNum(float value);

// A value in minutes: "0.0" when about zero, four decimals below 0.01, else two.
std::string showTimeStr(float minutes);

}  // namespace RecordChartScaleMath

}  // namespace parlivo
