/*
 * Builds canned learning-record replies: `studentRow` makes one row, and `recordsPage` wraps
 * finished rows in a success envelope.
 */
#include "tests/support/StudentRecordReplies.h"

namespace parlivo::testing::StudentRecordReplies {

Value studentRow(std::int32_t userId, const std::string& name, const std::string& studentNo,
                 StudyTimes times) {
    // Address and login name derive from `userId`: 12 gives "head12.png" and "s12".
    return {{"audio", times.audio},   {"mov", times.mov},
            {"spch", times.spch},     {"tr", times.tr},
            {"word", times.word},     {"know", 0},
            {"userId", userId},       {"classId", 7},
            {"studentNo", studentNo}, {"headUrl", "http://127.0.0.1/head" + std::to_string(userId) + ".png"},
            {"studentName", name},    {"loginName", "s" + std::to_string(userId)}};
}

Reply recordsPage(const std::vector<Value>& rows) {
    Value records = Value::array();
    for (const Value& row : rows) {
        records.push_back(row);
    }
    // `total` counts this page's rows, so two rows report 2, as if no further page existed.
    return Reply::envelope(true, {{"records", records}, {"total", static_cast<int>(rows.size())}});
}

}  // namespace parlivo::testing::StudentRecordReplies
