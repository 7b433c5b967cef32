/*
 * Works out a chart's vertical axis from its largest time and formats minutes for display. In the
 * general case the step is a short decimal between a sixth and a fifth of the maximum, found by
 * scaling with postiverOfNum, so six steps reach past it.
 */
#include "records/RecordChartScale.h"

#include <cmath>
#include <cstdio>

namespace parlivo::RecordChartScaleMath {

float postiverOfNum(float value) {
    // Written as a negation to catch NaN too; infinity would stay above 10 however often it was
    // divided.
    if (!(value > 0) || std::isinf(value)) {
        return value;
    }
    while (value < 1) {
        value *= 10;
    }
    while (value > 10) {
        value /= 10;
    }
    return value;
}

RecordChartScale reInitYRelationData(std::int64_t maxNumOfTime) {
    const float b = static_cast<float>(maxNumOfTime) / 1000.0f / 60.0f;
    // Without this case f would be 0 and k = g / f would be NaN.
    if (b == 0) {
        return {0.2f, 4};
    }
    if (b > 1 && std::floor(b) == b && std::fmod(b, 5.0f) == 0) {
        return {b / 5, 5};
    }
    const float fifth = b / 5;
    const float sixth = b / 6;
    const float f = fifth - sixth;
    const float g = postiverOfNum(f);
    // k is the power of ten that brought f into range. For 8 minutes f is about 0.27, k 10 and l
    // 13, so the step is 14 / 10 = 1.4 and the top 8.4.
    float k = g / f;
    const auto e = static_cast<std::int64_t>(static_cast<double>(fifth) * static_cast<double>(k));
    const auto l = static_cast<std::int64_t>(static_cast<double>(sixth) * static_cast<double>(k));
    std::int64_t m = l;
    // Both ends a whole ten apart: a step of the coarser power of ten still covers b.
    if (e % 10 != 0 && l >= 10 && e / 10 > l / 10) {
        // For 11 minutes l is 18 and the scaled fifth about 22, so m and k both become 1: steps of
        // 2, top 12.
        m = l / 10;
        k = k / 10;
    }
    return {static_cast<float>(static_cast<double>(m + 1) / static_cast<double>(k)), 6};
}

std::string showTimeStr(float minutes) {
    const float size = std::fabs(minutes);
    if (size < 0.00001f) {
        return "0.0";
    }
    char text[64];
    // The sign is printed too; the longest finite float takes 43 characters, which the buffer
    // holds.
    std::snprintf(text, sizeof text, size < 0.01f ? "%.4f" : "%.2f", static_cast<double>(minutes));
    return text;
}

}  // namespace parlivo::RecordChartScaleMath
