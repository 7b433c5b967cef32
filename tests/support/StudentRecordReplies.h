#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "fixtures/FixtureServer.h"
#include "platform/core/Value.h"

// The server's learning records as the student's chart screen asks for them.
namespace parlivo::testing::StudentRecordReplies {

constexpr const char* kLearningRecordsPath = "leaningRecord/getLeaningRecords.do";

// Milliseconds per kind, in the chart's order: audio, video, voice evaluation, translation,
// key words.
struct StudyTimes {
    std::int32_t audio = 0;
    std::int32_t mov = 0;
    std::int32_t spch = 0;
    std::int32_t tr = 0;
    std::int32_t word = 0;
};

// One student's row with every key the server sends.
Value studentRow(std::int32_t userId, const std::string& name, const std::string& studentNo,
                 StudyTimes times);
// A page of "leaningRecord/getLeaningRecords.do" holding the rows (none: an empty list).
Reply recordsPage(const std::vector<Value>& rows);

}  // namespace parlivo::testing::StudentRecordReplies
