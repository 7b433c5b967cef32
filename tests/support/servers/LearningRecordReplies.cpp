/*
 * Turns a list of students into paged record replies: a page is a slice of the list, and each
 * student in it becomes one row, whose keys can be nulled or dropped to imitate incomplete data.
 */
#include "tests/support/servers/LearningRecordReplies.h"

#include <algorithm>
#include <cstdio>

namespace parlivo::testing::LearningRecordReplies {

Value recordObject(const Student& student) {
    Value object = {{"audio", student.audio},
                    {"mov", student.mov},
                    {"spch", student.spch},
                    {"tr", student.tr},
                    {"word", student.word},
                    {"know", 0},
                    {"userId", student.userId},
                    {"classId", 4},
                    {"studentNo", student.studentNo},
                    {"headUrl", "http://127.0.0.1:9/head" + std::to_string(student.userId) + ".png"},
                    {"studentName", student.studentName},
                    {"loginName", "u" + std::to_string(student.userId)}};
    // Nulls go in before the removals, so a key named in both lists ends up missing.
    for (const auto& key : student.nullKeys) {
        object[key] = nullptr;
    }
    for (const auto& key : student.missingKeys) {
        object.erase(key);
    }
    return object;
}

std::vector<Student> numberedStudents(int count, const std::string& prefix) {
    std::vector<Student> students;
    for (int n = 1; n <= count; ++n) {
        char number[16];
        // Pads to three digits: 7 gives "S007", while 1000 widens to "S1000"; the buffer has room
        // for any int.
        std::snprintf(number, sizeof number, "S%03d", n);
        students.emplace_back(2000 + n, prefix + std::to_string(n), number, 60000);
    }
    return students;
}

Reply recordPage(const std::vector<Student>& students, int page, int rows) {
    Value list = Value::array();
    // Page 0 or below counts as page 1; without the max, a negative start would become a huge
    // index when cast. Page 3 of 25 students, ten a page, covers indexes 20 to 24.
    const auto first = static_cast<std::size_t>(std::max(page - 1, 0) * rows);
    for (std::size_t n = first; n < std::min(first + static_cast<std::size_t>(rows), students.size()); ++n) {
        list.push_back(recordObject(students[n]));
    }
    return Reply::envelope(true, {{"records", list}, {"total", static_cast<int>(students.size())}});
}

int pageOf(const ReceivedRequest& request) {
    return std::stoi(request.formValue("page").value_or("1"));
}

}  // namespace parlivo::testing::LearningRecordReplies
