/*
 * Builds notice-list replies in layers: a responder reads the page number from the request, the
 * page makes its notices, and each notice takes its id from its place in the whole list.
 */
#include "tests/support/servers/ClassNoticeReplies.h"

#include <algorithm>
#include <utility>

namespace parlivo::testing::ClassNoticeReplies {

Value noticeObject(int id, const std::string& content) {
    return {{"id", id},
            {"userId", 2001},
            {"classId", 4},
            {"content", content},
            {"createdTime", "2026-03-02 09:30:00"}};
}

Reply noticePage(int page, int total, const std::string& prefix) {
    Value records = Value::array();
    // Page 2 of 13 notices gives ids 11 to 13; a page past the end adds none and still succeeds
    // with the full total.
    for (int n = (page - 1) * 10 + 1; n <= std::min(page * 10, total); ++n) {
        records.push_back(noticeObject(n, prefix + std::to_string(n)));
    }
    return Reply::envelope(true, {{"records", records}, {"total", total}});
}

FixtureServer::Responder noticeList(int total, std::map<int, Reply> failing) {
    return [total, failing = std::move(failing)](const ReceivedRequest& request) {
        const int page = std::stoi(request.formValue("page").value_or("1"));
        const auto found = failing.find(page);
        return found != failing.end() ? found->second : noticePage(page, total);
    };
}

}  // namespace parlivo::testing::ClassNoticeReplies
