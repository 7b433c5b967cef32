#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "fixtures/FixtureServer.h"
#include "platform/core/Value.h"

// The API server's learning-record lists ("leaningRecord/getLeaningRecords.do") made from a
// compact list of students.
namespace parlivo::testing::LearningRecordReplies {

constexpr const char* kLearningRecordsPath = "leaningRecord/getLeaningRecords.do";

// One student's row: every key the server sends, but those named in `nullKeys` sent as null
// and those in `missingKeys` left out.
struct Student {
    // Not explicit: the tests write students as brace lists.
    Student(std::int32_t userId = 0, std::string studentName = "", std::string studentNo = "",
            std::int32_t audio = 0, std::int32_t mov = 0, std::int32_t spch = 0, std::int32_t tr = 0,
            std::int32_t word = 0)
        : userId(userId),
          studentName(std::move(studentName)),
          studentNo(std::move(studentNo)),
          audio(audio),
          mov(mov),
          spch(spch),
          tr(tr),
          word(word) {}

    std::int32_t userId = 0;
    std::string studentName;
    std::string studentNo;
    std::int32_t audio = 0;
    std::int32_t mov = 0;
    std::int32_t spch = 0;
    std::int32_t tr = 0;
    std::int32_t word = 0;
    std::vector<std::string> nullKeys;
    std::vector<std::string> missingKeys;
};

Value recordObject(const Student& student);
// `count` students "<prefix>1".., user ids 2001.., numbers "S001".., a minute of audio each.
std::vector<Student> numberedStudents(int count, const std::string& prefix = "学生");
// The page of a list of students, `rows` a page, with the list's size as "total".
Reply recordPage(const std::vector<Student>& students, int page, int rows = 10);
// The page a record request asks for ("page", 1 when absent).
int pageOf(const ReceivedRequest& request);

}  // namespace parlivo::testing::LearningRecordReplies
